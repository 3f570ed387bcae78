// Uncompressed AVI files: a header list with the video stream (and a PCM
// sound stream), the frames and their sound interleaved in 'movi', and an
// idx1 index whose offsets count from the 'movi' tag.
#include "writer/pcm.h"
#include "writer/pictures.h"

#include <kelvarin/library_writer.h>

#include <algorithm>

namespace kv {

namespace {

// Goes into the flags of the main header; kIndexKeyFrame has the same value but belongs to the
// flags of an index entry.
constexpr uint32_t kAviHasIndex = 0x10;
constexpr uint32_t kAviInterleaved = 0x100;
constexpr uint32_t kIndexKeyFrame = 0x10;
constexpr uint32_t kHandlerDib = 0x20424944;  // the bytes "DIB " in file order

struct IndexEntry {
    char tag[4];
    uint32_t flags;
    uint32_t offset;
    uint32_t size;
};

// Starts a chunk; returns where its size goes.
size_t BeginChunk(ByteWriter& out, const char (&tag)[5]) {
    out.tag(tag);
    out.u32(0);
    return out.size() - 4;
}
// Fills the size slot with the number of bytes written after it, then pads to an even length; the
// pad byte is not counted. With sizeAt 16 and five data bytes the buffer is 25 long, so the size
// becomes 25 - 16 - 4 = 5 and one zero follows. Inner chunks must be ended before the list around
// them, or its size would miss their bytes.
void EndChunk(ByteWriter& out, size_t sizeAt) {
    out.putU32At(sizeAt, static_cast<uint32_t>(out.size() - sizeAt - 4));
    if (out.size() & 1) out.u8(0);
}
// The type comes after the size slot, so EndChunk counts it as the first four bytes of the list's
// data.
size_t BeginList(ByteWriter& out, const char (&tag)[5], const char (&type)[5]) {
    size_t at = BeginChunk(out, tag);
    out.tag(type);
    return at;
}

// For both kinds of stream rate / scale is units per second and length counts those units:
// pictures for video, sample frames for sound.
void WriteStreamHeader(ByteWriter& out, const char (&type)[5], uint32_t handler, uint32_t scale, uint32_t rate,
                       uint32_t length, uint32_t bufferSize, uint32_t sampleSize, int16_t width, int16_t height) {
    size_t at = BeginChunk(out, "strh");
    out.tag(type);
    out.u32(handler);
    out.u32(0);   // flags
    out.u16(0);   // priority
    out.u16(0);   // language
    out.u32(0);   // initial frames
    out.u32(scale);
    out.u32(rate);
    out.u32(0);   // start
    out.u32(length);
    out.u32(bufferSize);
    out.u32(0xFFFFFFFF);  // quality: default
    out.u32(sampleSize);
    out.i16(0);
    out.i16(0);
    out.i16(width);
    out.i16(height);
    EndChunk(out, at);
}

}  // namespace

std::vector<uint8_t> BuildAviFile(const AviSpec& spec) {
    const int bits = spec.bitsPerPixel == 8 ? 8 : 24;
    const uint32_t rate = std::max<uint32_t>(1, spec.rate);
    const uint32_t scale = std::max<uint32_t>(1, spec.scale);
    const auto frameBytes = static_cast<uint32_t>(DibRowBytes(spec.width, bits) * spec.height);
    const WaveSpec& sound = spec.sound;
    const uint16_t blockAlign = PcmBlockAlign(sound);
    // Sample frames that last as long as the pictures: 60 pictures at 30 / 1 with 22050 Hz sound
    // give 60 * 1 * 22050 / 30 = 44100.
    const uint64_t totalSamples =
        spec.withSound ? static_cast<uint64_t>(spec.frameCount) * scale * sound.sampleRate / rate : 0;
    // Sample frames due before a picture, computed from the total so that rounding does not add
    // up. Ten over three pictures start at 0, 3 and 6 and end at 10, which gives counts of 3, 3
    // and 4.
    auto samplesBefore = [&](uint64_t frame) { return spec.frameCount ? totalSamples * frame / spec.frameCount : 0; };
    // Rounding can give a later picture one sample frame more than the first, hence the + 1.
    const auto soundBuffer = static_cast<uint32_t>((samplesBefore(1) + 1) * blockAlign);

    ByteWriter out;
    size_t riff = BeginList(out, "RIFF", "AVI ");

    size_t hdrl = BeginList(out, "LIST", "hdrl");
    size_t avih = BeginChunk(out, "avih");
    // Microseconds per picture: 33333 for 30 / 1.
    out.u32(static_cast<uint32_t>(1000000ull * scale / rate));
    // Bytes per second, with the truncated picture rate raised by one: 30000 / 1001 gives 29 + 1 =
    // 30.
    out.u32(static_cast<uint32_t>((frameBytes + soundBuffer) * (rate / scale + 1)));
    out.u32(0);
    out.u32((spec.writeIndex ? kAviHasIndex : 0) | (spec.withSound ? kAviInterleaved : 0));
    out.u32(spec.frameCount);
    out.u32(0);
    out.u32(spec.withSound ? 2 : 1);
    out.u32(frameBytes + soundBuffer);
    out.u32(static_cast<uint32_t>(spec.width));
    out.u32(static_cast<uint32_t>(spec.height));
    out.zeros(16);
    EndChunk(out, avih);

    size_t strl = BeginList(out, "LIST", "strl");
    WriteStreamHeader(out, "vids", kHandlerDib, scale, rate, spec.frameCount,
                      frameBytes, 0, spec.width, spec.height);
    size_t strf = BeginChunk(out, "strf");
    WriteDibHeader(out, spec.width, spec.height, bits, false);
    EndChunk(out, strf);
    EndChunk(out, strl);

    if (spec.withSound) {
        size_t astrl = BeginList(out, "LIST", "strl");
        // With blockAlign as scale and bytes per second as rate, the quotient is the sample rate.
        WriteStreamHeader(out, "auds", 0, blockAlign, sound.sampleRate * blockAlign, static_cast<uint32_t>(totalSamples),
                          soundBuffer, blockAlign, 0, 0);
        size_t astrf = BeginChunk(out, "strf");
        WritePcmFormat(out, sound);
        EndChunk(out, astrf);
        EndChunk(out, astrl);
    }
    EndChunk(out, hdrl);

    std::vector<IndexEntry> index;
    size_t movi = BeginList(out, "LIST", "movi");
    // movi is the place of the list's size, so the 'movi' type lies four bytes on. The first
    // picture's index offset is therefore 4, or 16 when a 'rec ' list header of 12 bytes comes
    // before it.
    const size_t moviTag = movi + 4;
    const char* frameTag = spec.compressedTag ? "00dc" : "00db";
    for (uint32_t n = 0; n < spec.frameCount; ++n) {
        size_t rec = spec.recordLists ? BeginList(out, "LIST", "rec ") : 0;
        // Made before the chunk header is written, while out.size() is still the position of the
        // chunk's tag.
        IndexEntry video{{frameTag[0], frameTag[1], frameTag[2], frameTag[3]}, kIndexKeyFrame,
                         static_cast<uint32_t>(out.size() - moviTag), frameBytes};
        out.raw({reinterpret_cast<const uint8_t*>(frameTag), 4});
        // This size is written up front and not corrected later, so WriteDibPixels has to produce
        // exactly frameBytes bytes.
        out.u32(frameBytes);
        WriteDibPixels(out, FramePicture(spec.width, spec.height, n), bits, false);
        if (out.size() & 1) out.u8(0);
        index.push_back(video);
        if (spec.withSound) {
            uint64_t first = samplesBefore(n);
            uint64_t count = samplesBefore(n + 1) - first;
            IndexEntry audio{{'0', '1', 'w', 'b'}, kIndexKeyFrame, static_cast<uint32_t>(out.size() - moviTag),
                             static_cast<uint32_t>(count * blockAlign)};
            size_t wb = BeginChunk(out, "01wb");
            WritePcmFrames(out, sound, first, count);
            EndChunk(out, wb);
            index.push_back(audio);
        }
        if (spec.recordLists) EndChunk(out, rec);
    }
    EndChunk(out, movi);

    if (spec.writeIndex) {
        size_t idx1 = BeginChunk(out, "idx1");
        for (const IndexEntry& e : index) {
            out.raw({reinterpret_cast<const uint8_t*>(e.tag), 4});
            out.u32(e.flags);
            out.u32(e.offset);
            out.u32(e.size);
        }
        EndChunk(out, idx1);
    }
    EndChunk(out, riff);
    return out.take();
}

bool WriteAviFile(const std::string& path, const AviSpec& spec, std::string* error) {
    return WriteBytesToFile(path, BuildAviFile(spec), error);
}

}  // namespace kv
