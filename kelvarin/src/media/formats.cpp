// The two records that several containers share: the bitmap info header
// with its colour table, and the PCM wave format.
#include "media/media_file.h"
#include "media/media_layout.h"

#include <cstdlib>

namespace kv {

// Accepts only uncompressed 8-bit or 24-bit pictures. The caller's picture is assigned once every
// check has passed, so a failure leaves it untouched.
HostErr ReadPictureFormat(const uint8_t* header, size_t available, PictureFormat* picture) {
    if (available < 40) return kErrBadMedia;
    uint32_t headerSize = Le32(header);
    int32_t width = LeI32(header + 4);
    int32_t height = LeI32(header + 8);
    uint16_t planes = Le16(header + 12);
    uint16_t bits = Le16(header + 14);
    uint32_t compression = Le32(header + 16);
    uint32_t coloursUsed = Le32(header + 32);
    if (headerSize < 40 || headerSize > available) return kErrBadMedia;
    if (width < 1 || width > kMaxPictureDimension) return kErrBadMedia;
    // A negative height means rows from the top. Bounding it here also keeps the most negative
    // integer away from abs below.
    if (height == 0 || height < -kMaxPictureDimension || height > kMaxPictureDimension) return kErrBadMedia;
    if (planes != 1 || (bits != 8 && bits != 24) || compression != BI_RGB) return kErrBadMedia;
    PictureFormat p;
    p.width = width;
    p.height = std::abs(height);
    p.topDown = height < 0;
    p.bitsPerPixel = bits;
    // Rows are padded to whole 32-bit units: width 5 at 24 bits gives (120 + 31) / 32 = 4 units,
    // 16 bytes.
    p.rowBytes = static_cast<uint32_t>(((static_cast<uint64_t>(width) * bits + 31) / 32) * 4);
    if (bits == 8) {
        uint32_t count = coloursUsed == 0 ? 256 : coloursUsed;
        // Zero stands for a full table of 256. Testing count first keeps count * 4 from wrapping,
        // and headerSize was already held to available.
        if (count > 256 || count * 4 > available - headerSize) return kErrBadMedia;
        p.paletteCount = count;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* q = header + headerSize + 4 * i;
            p.palette[i] = RGBQUAD{q[0], q[1], q[2], 0};
        }
    }
    *picture = p;
    return kErrNone;
}

HostErr ReadPcmFormat(const uint8_t* record, size_t available, SoundFormat* sound) {
    if (available < 16) return kErrBadMedia;
    uint16_t tag = Le16(record);
    SoundFormat s;
    s.channels = Le16(record + 2);
    s.sampleRate = Le32(record + 4);
    uint16_t blockAlign = Le16(record + 12);
    s.bitsPerSample = Le16(record + 14);
    if (tag != 1) return kErrBadMedia;  // only PCM
    if (s.channels < 1 || s.channels > 2 || (s.bitsPerSample != 8 && s.bitsPerSample != 16)) return kErrBadMedia;
    // The stored block size must agree with the one computed from channels and sample width, so
    // contradictory records are refused.
    if (s.sampleRate < 1 || s.sampleRate > kMaxSampleRate || blockAlign != s.blockAlign()) return kErrBadMedia;
    *sound = s;
    return kErrNone;
}

}  // namespace kv
