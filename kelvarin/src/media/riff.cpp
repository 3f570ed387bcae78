/*
 * Steps through the sibling chunks of a byte range, reading their headers and leaving the data to
 * the caller. The position moves on after a chunk has passed its checks; a failed check sets bad_,
 * which ends the walk for good.
 */
#include "media/riff.h"

namespace kv {

bool RiffWalker::next(RiffChunk* chunk) {
    if (bad_ || at_ >= end_ || end_ - at_ < 8) {
        // Fewer bytes than a header left over: trailing padding, not a chunk.
        return false;
    }
    uint8_t head[12];
    if (!file_.readAt(at_, 8, head)) {
        bad_ = true;
        return false;
    }
    RiffChunk c;
    c.id = Le32(head);
    uint32_t size = Le32(head + 4);
    uint64_t data = at_ + 8;
    if (size > end_ - data) {
        bad_ = true;
        return false;
    }
    c.dataOffset = data;
    c.size = size;
    if (c.id == kTagRIFF || c.id == kTagLIST) {
        if (size < 4 || !file_.readAt(data, 4, head + 8)) {
            bad_ = true;
            return false;
        }
        c.listType = Le32(head + 8);
        c.dataOffset = data + 4;
        c.size = size - 4;
    }
    // The pad byte can put at_ one past end_, so next() tests at_ >= end_ before it subtracts.
    at_ = data + size + (size & 1);
    *chunk = c;
    return true;
}

}  // namespace kv
