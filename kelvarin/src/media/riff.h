// Walking the chunks of a RIFF file: an id, a 32-bit little-endian size, the
// data, and a pad byte after odd sizes. LIST and RIFF chunks begin with a
// four-character type.
#pragma once

#include "media/media_file.h"

#include <cstdint>

namespace kv {

struct RiffChunk {
    uint32_t id = 0;
    uint32_t listType = 0;    // RIFF and LIST chunks: their type; else 0
    uint64_t dataOffset = 0;  // the first byte after the header (after the type of a list)
    uint32_t size = 0;        // of the data (a list: without its type)
};

// The chunks inside [begin, end) of a file, in order. A chunk that does not
// fit inside the range makes Next fail and sets bad().
class RiffWalker {
public:
    RiffWalker(const MediaFile& file, uint64_t begin, uint64_t end) : file_(file), at_(begin), end_(end) {}
    RiffWalker(const MediaFile& file, const RiffChunk& list) : RiffWalker(file, list.dataOffset, list.dataOffset + list.size) {}
    bool next(RiffChunk* chunk);
    bool bad() const { return bad_; }

private:
    const MediaFile& file_;
    uint64_t at_;
    uint64_t end_;
    bool bad_ = false;
};

constexpr uint32_t kTagRIFF = Tag("RIFF");
constexpr uint32_t kTagLIST = Tag("LIST");

// The file's outer RIFF chunk, of the given type, with a size that lies in
// the file (a missing final pad byte is forgiven); false otherwise.
bool ReadOuterRiff(const MediaFile& file, uint32_t type, RiffChunk* riff);

}  // namespace kv
