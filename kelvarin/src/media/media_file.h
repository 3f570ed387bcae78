// A media file opened for bounded reading: every read names its offset and
// length, and a read that would pass the end of the file fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kv {

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) { return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }
inline int32_t LeI32(const uint8_t* p) { return static_cast<int32_t>(Le32(p)); }
// A four-character tag as it appears in the file ("RIFF" reads 'R' first).
constexpr uint32_t Tag(const char (&s)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) | (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

class MediaFile {
public:
    explicit MediaFile(const std::string& path);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    uint64_t size() const { return size_; }
    // Exactly count bytes at offset; false when they are not all in the file or cannot be read.
    bool readAt(uint64_t offset, size_t count, void* out) const;
    // The file's identity for caches: size and modification time.
    int64_t modificationTime() const { return mtime_; }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    int64_t mtime_ = 0;
};

}  // namespace kv
