// Uncompressed AVI: LIST 'hdrl' with 'avih' and one LIST 'strl' per stream
// ('strh' and 'strf'), then LIST 'movi' with the stream chunks ("NNdb" or
// "NNdc" frames, "NNwb" sound, NN the stream's number), possibly grouped in
// LIST 'rec '. The frames are found by walking 'movi'; idx1 is not needed.
#include "media/media_layout.h"
#include "media/riff.h"

#include <algorithm>
#include <vector>

namespace kv {

namespace {

constexpr uint32_t kAviHeaderSize = 56;
// The fields taken end at byte 28, yet a 'strh' shorter than 48 bytes is refused; a longer one is
// read only up to 48.
constexpr uint32_t kStreamHeaderMin = 48;
// A longer 'strf' is cut to this size, not refused, so a file cannot dictate how much memory a
// stream's format takes.
constexpr uint32_t kMaxFormatRecord = 4096;

struct StreamInfo {
    uint32_t type = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    std::vector<uint8_t> format;
};

// The number NN of a stream chunk id "NNxx", or -1.
int StreamNumber(uint32_t id) {
    // The first character of an id is in its lowest byte: "01wb" gives a = '0' and b = '1', hence
    // stream 1.
    char a = static_cast<char>(id & 0xFF), b = static_cast<char>((id >> 8) & 0xFF);
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}
// The last two characters of the id, in the byte order that Kind builds: for "01wb" both give
// 0x6277.
uint16_t StreamKind(uint32_t id) { return static_cast<uint16_t>(id >> 16); }
constexpr uint16_t Kind(char a, char b) { return static_cast<uint16_t>(static_cast<uint8_t>(a) | (static_cast<uint8_t>(b) << 8)); }

// Takes the first 'strh' and the first 'strf' of the list and passes over repeats. A list without
// 'strh' fails; one without 'strf' returns with an empty format, which ReadAviLayout hands to the
// format readers if it picks the stream.
HostErr ReadStreamList(const MediaFile& file, const RiffChunk& list, StreamInfo* stream) {
    RiffWalker walker(file, list);
    RiffChunk chunk;
    bool header = false;
    while (walker.next(&chunk)) {
        if (chunk.id == Tag("strh") && !header) {
            uint8_t h[kStreamHeaderMin];
            if (chunk.size < kStreamHeaderMin || !file.readAt(chunk.dataOffset, sizeof h, h)) return kErrBadMedia;
            stream->type = Le32(h);
            stream->scale = Le32(h + 20);
            stream->rate = Le32(h + 24);
            header = true;
        } else if (chunk.id == Tag("strf") && stream->format.empty()) {
            // An empty format means "not seen yet" in the test above, so an empty 'strf' must not
            // pass as one that was read.
            if (chunk.size == 0) return kErrBadMedia;
            stream->format.resize(std::min(chunk.size, kMaxFormatRecord));
            if (!file.readAt(chunk.dataOffset, stream->format.size(), stream->format.data())) return kErrBadMedia;
        }
    }
    return walker.bad() || !header ? kErrBadMedia : kErrNone;
}

// What ReadAviLayout has settled before 'movi' is scanned. A stream number of -1 means that none
// was chosen; imageBytes and blockAlign belong to the chosen streams and decide how much of a
// chunk counts.
struct MoviScan {
    int videoStream = -1;
    int soundStream = -1;
    uint32_t imageBytes = 0;
    uint16_t blockAlign = 1;
    MediaLayout* layout = nullptr;
};

// One chunk of 'movi': a frame, sound, or something passed over.
HostErr TakeMoviChunk(MoviScan& scan, const RiffChunk& chunk) {
    int stream = StreamNumber(chunk.id);
    uint16_t kind = StreamKind(chunk.id);
    MediaLayout& layout = *scan.layout;
    if (stream == scan.videoStream && (kind == Kind('d', 'b') || kind == Kind('d', 'c'))) {
        // Repeated frames count towards this limit too, as each adds an entry to the list.
        if (layout.frames.size() >= kMaxVideoFrames) return kErrBadMedia;
        if (chunk.size == 0) {
            // An empty frame repeats the one before it.
            if (layout.frames.empty()) return kErrBadMedia;
            // The same span is listed again, so the position in frames stays the frame number that
            // FrameIndexAt works out from a time.
            layout.frames.push_back(layout.frames.back());
        } else {
            // Every frame is exactly one uncompressed image. A short chunk fails the whole file;
            // bytes beyond the image are left out of the span.
            if (chunk.size < scan.imageBytes) return kErrBadMedia;
            layout.frames.push_back({chunk.dataOffset, scan.imageBytes});
        }
    } else if (stream == scan.soundStream && kind == Kind('w', 'b')) {
        // Cuts off a partial sample block at the end: 1003 bytes with a block of 4 leave 1000.
        // ComputePeaks steps through each span block by block and depends on this.
        uint32_t usable = chunk.size - chunk.size % scan.blockAlign;
        if (usable == 0) return kErrNone;
        if (layout.soundData.size() >= kMaxSoundChunks) return kErrBadMedia;
        layout.soundData.push_back({chunk.dataOffset, usable});
        layout.soundBytes += usable;
    }
    return kErrNone;
}

// Chunks are taken in file order, which is also playing order. A 'rec ' list is opened one level
// deep and its chunks count as if they stood directly in 'movi'; other lists are skipped. Each
// walk ends with a look at bad(), because next() returning false does not tell the end from
// damage.
HostErr ScanMovi(const MediaFile& file, const RiffChunk& movi, MoviScan& scan) {
    RiffWalker walker(file, movi);
    RiffChunk chunk;
    while (walker.next(&chunk)) {
        if (chunk.id == kTagLIST) {
            if (chunk.listType != Tag("rec ")) continue;
            RiffWalker record(file, chunk);
            RiffChunk inner;
            while (record.next(&inner))
                if (HostErr err = TakeMoviChunk(scan, inner); err != kErrNone) return err;
            if (record.bad()) return kErrBadMedia;
            continue;
        }
        if (HostErr err = TakeMoviChunk(scan, chunk); err != kErrNone) return err;
    }
    return walker.bad() ? kErrBadMedia : kErrNone;
}

}  // namespace

// Works in two steps: the walk over the file collects the stream headers and notes where 'movi'
// is, then the streams are chosen and 'movi' is scanned. The scan needs the image size and the
// sample block, so it cannot run during the walk; this also lets 'movi' stand before 'hdrl'. On
// failure the layout may be partly filled.
HostErr ReadAviLayout(const MediaFile& file, MediaLayout* layout) {
    RiffChunk riff;
    if (!ReadOuterRiff(file, Tag("AVI "), &riff)) return kErrBadMedia;

    bool haveHeader = false;
    uint32_t microSecondsPerFrame = 0;
    std::vector<StreamInfo> streams;
    RiffChunk movi;
    bool haveMovi = false;
    RiffWalker walker(file, riff);
    RiffChunk chunk;
    while (walker.next(&chunk)) {
        if (chunk.id == kTagLIST && chunk.listType == Tag("hdrl") && !haveHeader) {
            RiffWalker inner(file, chunk);
            RiffChunk h;
            while (inner.next(&h)) {
                if (h.id == Tag("avih") && !haveHeader) {
                    uint8_t avih[kAviHeaderSize];
                    if (h.size < kAviHeaderSize || !file.readAt(h.dataOffset, sizeof avih, avih)) return kErrBadMedia;
                    microSecondsPerFrame = Le32(avih);
                    haveHeader = true;
                } else if (h.id == kTagLIST && h.listType == Tag("strl")) {
                    if (streams.size() >= kMaxStreams) return kErrBadMedia;
                    // Every 'strl' gets an entry, whatever its type, because its position in this
                    // list is the NN of its chunks.
                    streams.emplace_back();
                    if (HostErr err = ReadStreamList(file, h, &streams.back()); err != kErrNone) return err;
                }
            }
            if (inner.bad() || !haveHeader) return kErrBadMedia;
        } else if (chunk.id == kTagLIST && chunk.listType == Tag("movi") && !haveMovi) {
            movi = chunk;
            haveMovi = true;
        }
    }
    if (walker.bad() || !haveHeader || !haveMovi) return kErrBadMedia;

    MoviScan scan;
    scan.layout = layout;
    // The first video stream and the first PCM sound stream are used. An unreadable picture format
    // fails the file, while an unreadable sound format leaves the search open for a later sound
    // stream.
    for (size_t i = 0; i < streams.size(); ++i) {
        const StreamInfo& s = streams[i];
        if (s.type == Tag("vids") && scan.videoStream < 0) {
            if (HostErr err = ReadPictureFormat(s.format.data(), s.format.size(), &layout->picture); err != kErrNone)
                return err;
            scan.videoStream = static_cast<int>(i);
            scan.imageBytes = layout->picture.imageBytes();
            // The stream's own rate comes first: 30000 over 1001 is 29.97 frames a second. Without
            // it the main header's frame duration serves: 40000 microseconds give 1000000 / 40000,
            // or 25 frames a second.
            if (s.rate != 0 && s.scale != 0) {
                layout->rate = s.rate;
                layout->scale = s.scale;
            } else if (microSecondsPerFrame != 0) {
                layout->rate = 1000000;
                layout->scale = microSecondsPerFrame;
            } else {
                return kErrBadMedia;
            }
        } else if (s.type == Tag("auds") && scan.soundStream < 0) {
            // Sound that is not PCM is left out; the pictures still play.
            if (ReadPcmFormat(s.format.data(), s.format.size(), &layout->sound) == kErrNone) {
                scan.soundStream = static_cast<int>(i);
                scan.blockAlign = layout->sound.blockAlign();
            }
        }
    }
    if (scan.videoStream < 0) return kErrBadMedia;
    if (HostErr err = ScanMovi(file, movi, scan); err != kErrNone) return err;
    // Headers alone do not make a playable file; with this check, frames is never empty when the
    // call succeeds.
    if (layout->frames.empty()) return kErrBadMedia;
    layout->format = kTypeAVIV;
    layout->hasVideo = true;
    // A PCM stream without a single whole block in 'movi' counts as no sound.
    layout->hasSound = layout->soundBytes > 0;
    return kErrNone;
}

}  // namespace kv
