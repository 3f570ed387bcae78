// Still pictures: a device-independent bitmap file. The 14-byte file header
// ("BM", file size, two reserved words, offset of the pixels), the info
// header and colour table, then the rows.
#include "media/media_file.h"
#include "media/media_layout.h"

#include <algorithm>
#include <vector>

namespace kv {

namespace {
constexpr uint32_t kFileHeaderSize = 14;
constexpr size_t kMaxHeaderArea = 124 + 256 * 4;  // the largest info header and a full colour table
}  // namespace

HostErr ReadDibLayout(const MediaFile& file, MediaLayout* layout) {
    uint8_t head[kFileHeaderSize];
    if (!file.readAt(0, sizeof head, head) || head[0] != 'B' || head[1] != 'M') return kErrBadMedia;
    uint32_t pixels = Le32(head + 10);
    if (pixels < kFileHeaderSize + 40 || pixels > file.size()) return kErrBadMedia;
    std::vector<uint8_t> area(std::min<size_t>(pixels - kFileHeaderSize, kMaxHeaderArea));
    if (!file.readAt(kFileHeaderSize, area.size(), area.data())) return kErrBadMedia;
    if (HostErr err = ReadPictureFormat(area.data(), area.size(), &layout->picture); err != kErrNone) return err;
    uint64_t imageBytes = layout->picture.imageBytes();
    if (imageBytes > file.size() - pixels) return kErrBadMedia;
    layout->format = kTypeDIBF;
    layout->hasVideo = true;
    layout->frames.push_back({pixels, static_cast<uint32_t>(imageBytes)});
    return kErrNone;
}

}  // namespace kv
