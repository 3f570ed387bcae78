// A growing little-endian byte buffer for the file writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

// Appending calls grow the buffer at its end; the put calls overwrite bytes already there. A
// caller can thus reserve a size or directory entry and fill it in once the value is known.
class ByteWriter {
public:
    size_t size() const { return bytes_.size(); }
    std::vector<uint8_t>& bytes() { return bytes_; }
    // Moves the buffer out instead of copying it, so this is the last call on a finished writer.
    std::vector<uint8_t> take() { return std::move(bytes_); }

    void u8(uint8_t v) { bytes_.push_back(v); }
    // Low byte first: 0x1234 becomes 34 12. The wider and signed writes all come down to this.
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void raw(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void text(std::string_view s) { raw({reinterpret_cast<const uint8_t*>(s.data()), s.size()}); }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // A four-character code, the four bytes in the order the tag reads ("RIFF").
    void tag(const char (&s)[5]) { raw({reinterpret_cast<const uint8_t*>(s), 4}); }

    // The four bytes from offset must already exist, since indexing neither grows the vector nor
    // checks the range.
    void putU32At(size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void putI32At(size_t offset, int32_t v) { putU32At(offset, static_cast<uint32_t>(v)); }
    void putU16At(size_t offset, uint16_t v) {
        bytes_[offset] = static_cast<uint8_t>(v);
        bytes_[offset + 1] = static_cast<uint8_t>(v >> 8);
    }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace kv
