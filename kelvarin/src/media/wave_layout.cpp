// RIFF WAVE: a 'fmt ' chunk with a PCM format and a 'data' chunk with the
// samples; other chunks are passed over.
#include "media/media_layout.h"
#include "media/riff.h"

#include <algorithm>

namespace kv {

// The outer RIFF chunk of the file, of the wanted type; its size must lie in
// the file (a missing final pad byte is forgiven).
bool ReadOuterRiff(const MediaFile& file, uint32_t type, RiffChunk* riff) {
    uint8_t head[12];
    if (!file.readAt(0, 12, head) || Le32(head) != kTagRIFF || Le32(head + 8) != type) return false;
    uint64_t size = Le32(head + 4);
    if (size < 4 || size + 8 > file.size() + 1) return false;
    riff->id = kTagRIFF;
    riff->listType = type;
    riff->dataOffset = 12;
    riff->size = static_cast<uint32_t>(std::min<uint64_t>(size, file.size() - 8) - 4);
    return true;
}

HostErr ReadWaveLayout(const MediaFile& file, MediaLayout* layout) {
    RiffChunk riff;
    if (!ReadOuterRiff(file, Tag("WAVE"), &riff)) return kErrBadMedia;
    RiffWalker walker(file, riff);
    RiffChunk chunk;
    bool haveFormat = false;
    RiffChunk data;
    bool haveData = false;
    while (walker.next(&chunk)) {
        if (chunk.id == Tag("fmt ") && !haveFormat) {
            uint8_t record[16];
            if (chunk.size < 16 || !file.readAt(chunk.dataOffset, 16, record)) return kErrBadMedia;
            if (HostErr err = ReadPcmFormat(record, 16, &layout->sound); err != kErrNone) return err;
            haveFormat = true;
        } else if (chunk.id == Tag("data") && !haveData) {
            data = chunk;
            haveData = true;
        }
    }
    if (walker.bad() || !haveFormat || !haveData) return kErrBadMedia;
    uint32_t usable = data.size - data.size % layout->sound.blockAlign();
    if (usable == 0) return kErrBadMedia;
    layout->format = kTypeWAVE;
    layout->hasSound = true;
    layout->soundData.push_back({data.dataOffset, usable});
    layout->soundBytes = usable;
    return kErrNone;
}

}  // namespace kv
