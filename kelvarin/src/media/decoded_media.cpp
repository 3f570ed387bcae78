#include "media/decoded_media.h"

#include "core/file_looks.h"
#include "media/disk_cache.h"
#include "media/ffmpeg_reader.h"
#include "media/file_probe.h"
#include "media/lru_cache.h"
#include "media/media_file.h"
#include "media/media_stats.h"
#include "media/probe_pool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

namespace kv {

namespace {

constexpr size_t kSoundReadBytes = 64u << 10;

// Keys of what is kept per file carry its stamp, so a changed file is never
// answered from what was made of its old contents.
struct FileKey {
    std::string path;
    FileIdentity identity;
    bool operator==(const FileKey&) const = default;
};
struct TimeKey {
    FileKey file;
    int64_t at = 0;  // a time, or the offset of a built-in frame
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TimeKey&) const = default;
};

size_t Mixed(size_t h, uint64_t v) { return h ^ (std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
struct FileKeyHash {
    size_t operator()(const FileKey& k) const {
        return Mixed(Mixed(std::hash<std::string>{}(k.path), k.identity.size), static_cast<uint64_t>(k.identity.mtime));
    }
};
struct TimeKeyHash {
    size_t operator()(const TimeKey& k) const {
        const uint64_t size = (static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32) | static_cast<uint32_t>(k.height);
        return Mixed(Mixed(FileKeyHash{}(k.file), static_cast<uint64_t>(k.at)), size);
    }
};

struct Caches {
    LruCache<std::string, std::pair<FileIdentity, std::shared_ptr<const ProbedMedia>>> probed{kProbeCacheBytes};
    LruCache<TimeKey, DecodedFrame, TimeKeyHash> frames{kFrameCacheBytes};    // built-in frames and thumbnails
    LruCache<TimeKey, RgbPicture, TimeKeyHash> pictures{kPictureCacheBytes};  // FFmpeg's pictures before scaling
    LruCache<FileKey, PeakTable, FileKeyHash> peaks{kPeakCacheBytes};
};
Caches& TheCaches() {
    static Caches caches;
    return caches;
}

// The pixels are used as they lie in the file; only the header is built anew. Null when the bytes
// cannot be read.
std::shared_ptr<const DecodedFrame> DecodeFrame(const std::string& path, const MediaLayout& layout, ByteSpan span) {
    auto frame = std::make_shared<DecodedFrame>();
    const PictureFormat& p = layout.picture;
    frame->width = p.width;
    frame->height = p.height;
    frame->bits.resize(span.size);
    MediaFile file(path);
    if (!file.readAt(span.offset, span.size, frame->bits.data())) return nullptr;
    // Zero for other depths, so that info then holds the header alone. With 256 colours it is 40 +
    // 256 * 4 = 1064 bytes.
    uint32_t colours = p.bitsPerPixel == 8 ? p.paletteCount : 0;
    frame->info.resize(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = p.width;
    // A negative biHeight tells Windows that the rows run from the top; frame->height stays
    // positive.
    h.biHeight = p.topDown ? -p.height : p.height;
    h.biPlanes = 1;
    h.biBitCount = p.bitsPerPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = span.size;
    h.biClrUsed = colours;
    std::memcpy(frame->info.data(), &h, sizeof h);
    std::memcpy(frame->info.data() + sizeof h, p.palette.data(), colours * sizeof(RGBQUAD));
    return frame;
}

// The mean of the channels of one sample block. It stays within 16 bits, which the cast in
// ComputePeaks relies on.
int MonoSample(const uint8_t* frame, const SoundFormat& s) {
    int sum = 0;
    for (uint16_t c = 0; c < s.channels; ++c) {
        // Unsigned 8-bit samples scale so that 1 and 255 are full scale (-32767 and +32767), as 16-bit ones are.
        if (s.bitsPerSample == 8)
            sum += std::max(-32768, (frame[c] - 128) * 32767 / 127);
        else
            sum += static_cast<int16_t>(Le16(frame + 2 * c));
    }
    return sum / s.channels;
}

std::shared_ptr<const PeakTable> ComputePeaks(const std::string& path, const MediaLayout& layout) {
    const SoundFormat& s = layout.sound;
    const uint16_t align = s.blockAlign();
    const uint64_t frames = layout.soundBytes / align;
    const uint64_t ticks = std::min<uint64_t>((frames * 600 + s.sampleRate - 1) / s.sampleRate, kMaxPeakTicks);
    PeakBuilder peaks(TicksPerPeakFor(ticks));
    MediaFile file(path);
    std::vector<uint8_t> buffer(kSoundReadBytes - kSoundReadBytes % align);
    uint64_t i = 0;
    bool reading = true;
    for (const ByteSpan& span : layout.soundData) {
        for (uint64_t done = 0; done < span.size && reading;) {
            auto n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), span.size - done));
            if (!file.readAt(span.offset + done, n, buffer.data())) return nullptr;
            for (size_t at = 0; at < n; at += align, ++i) {
                uint64_t t0 = i * 600 / s.sampleRate;
                if (t0 >= ticks) {
                    reading = false;
                    break;
                }
                uint64_t t1 = std::min<uint64_t>(std::max<uint64_t>(t0 + 1, (i + 1) * 600 / s.sampleRate), ticks);
                peaks.add(t0, t1, static_cast<int16_t>(MonoSample(&buffer[at], s)));
            }
            done += n;
        }
    }
    PeakTable table = peaks.take();
    // Every tick the sound declares is in the table; those no sample reached show silence.
    const size_t declared = static_cast<size_t>((ticks + table.ticksPerPeak - 1) / table.ticksPerPeak);
    if (table.peaks.size() < declared) table.peaks.resize(declared, Peak{0, 0});
    return std::make_shared<PeakTable>(std::move(table));
}

size_t FrameBytes(const DecodedFrame& f) { return f.bits.size() + f.info.size() + sizeof f; }
size_t PeakBytes(const PeakTable& p) { return p.peaks.size() * sizeof(Peak) + sizeof p; }

size_t ProbedBytes(const ProbedMedia& m) {
    size_t n = sizeof m + 64;
    // The span lists grow with the length of the file and so are charged too.
    if (m.layout) n += (m.layout->frames.size() + m.layout->soundData.size()) * sizeof(ByteSpan) + sizeof(MediaLayout);
    return n;
}

void PutPeaksAndThumbnails(const FileKey& key, const std::shared_ptr<const PeakTable>& peaks,
                           const std::vector<CachedThumbnail>& thumbnails) {
    Caches& c = TheCaches();
    if (peaks) c.peaks.put(key, peaks, PeakBytes(*peaks));
    for (const CachedThumbnail& t : thumbnails)
        c.frames.put(TimeKey{key, t.time, t.frame->width, t.frame->height}, t.frame, FrameBytes(*t.frame));
}

// What the disk cache has of a file goes back into memory when memory has let
// it go; false when the disk has nothing for the file.
bool RefillFromDisk(const FileKey& key) {
    CacheRecord record;
    if (!LoadCacheRecord(key.path, key.identity, &record)) return false;
    ++Stats().cacheLoads;
    PutPeaksAndThumbnails(key, record.peaks, record.thumbnails);
    return true;
}

// The disk cache's record of the file as memory knows it: what is on disk
// (when still valid) with the facts and the peaks of now.
CacheRecord RecordToStore(const FileKey& key, const ProbedMedia& media) {
    CacheRecord record;
    LoadCacheRecord(key.path, key.identity, &record);
    record.hasFacts = true;
    record.error = media.error;
    record.info = media.info;
    record.still = media.still;
    if (auto peaks = TheCaches().peaks.find(key); peaks && !peaks->peaks.empty()) record.peaks = peaks;
    return record;
}

// An outcome of probing goes into the caches, on the main thread only; so
// does the look at an announced path made with it.
std::shared_ptr<const ProbedMedia> TakeOutcome(const ProbeOutcome& outcome) {
    Caches& c = TheCaches();
    if (outcome.look) RememberLook(outcome.announced, *outcome.look, outcome.batch);
    if (outcome.path.empty()) return nullptr;  // an announced path with nothing there as written
    if (!outcome.found) {
        c.probed.erase(outcome.path);
        return nullptr;
    }
    const FileKey key{outcome.path, outcome.identity};
    if (outcome.picture)
        c.pictures.put(TimeKey{key, 0, 0, 0}, outcome.picture, outcome.picture->bgr.size() + sizeof(RgbPicture));
    PutPeaksAndThumbnails(key, outcome.peaks, outcome.thumbnails);
    c.probed.put(outcome.path,
                 std::make_shared<std::pair<FileIdentity, std::shared_ptr<const ProbedMedia>>>(outcome.identity,
                                                                                               outcome.media),
                 ProbedBytes(*outcome.media));
    return outcome.media;
}

// What the workers finished goes into the caches first; a file they have in
// hand is waited for. A file among the finished ones is not asked for again:
// that would only take the pool's lock from the workers.
void TakeProbesAhead(const std::string& path) {
    bool taken = false;
    TakeFinishedProbes([&](const ProbeOutcome& outcome) {
        TakeOutcome(outcome);
        taken = taken || outcome.path == path || outcome.announced == path;
    });
    if (taken) return;
    if (std::optional<ProbeOutcome> ahead = TakeProbeAhead(path)) TakeOutcome(*ahead);
}

// The probed media and the key of a file whose identity was just found
// (null: no regular file is there).
std::shared_ptr<const ProbedMedia> ProbedAs(const std::string& path, const FileIdentity* identity, FileKey* key) {
    Caches& c = TheCaches();
    key->path = path;
    if (!identity) {
        c.probed.erase(path);
        return nullptr;
    }
    key->identity = *identity;
    if (auto entry = c.probed.find(path); entry && entry->first == key->identity) return entry->second;
    const ProbeOutcome outcome = ProbeIdentifiedFile(path, key->identity);
    key->identity = outcome.identity;
    return TakeOutcome(outcome);
}

// The probed media and the key of the file as it is now.
std::shared_ptr<const ProbedMedia> Probed(const std::string& path, FileKey* key) {
    TakeProbesAhead(path);
    FileIdentity identity;
    return ProbedAs(path, Identify(path, &identity) ? &identity : nullptr, key);
}

std::shared_ptr<const DecodedFrame> BuiltInFrame(const FileKey& key, const MediaLayout& layout, int32_t time) {
    if (!layout.hasVideo || layout.frames.empty()) return nullptr;
    ByteSpan span = layout.frames[FrameIndexAt(layout, time)];
    Caches& c = TheCaches();
    // Keyed by offset, not time: all times within one frame, and frames that repeat an earlier
    // one, share a single decoded copy.
    TimeKey frameKey{key, static_cast<int64_t>(span.offset), -1, -1};
    if (auto frame = c.frames.find(frameKey)) return frame;
    auto frame = DecodeFrame(key.path, layout, span);
    // A failed read is not remembered, so the next request tries again.
    if (frame) c.frames.put(frameKey, frame, FrameBytes(*frame));
    return frame;
}

// FFmpeg's picture of the file at a time; an empty picture remembers that there is none.
std::shared_ptr<const RgbPicture> PictureOfTime(const FileKey& key, int32_t time) {
    // Never returns null; callers recognise a missing picture by its width of 0.
    Caches& c = TheCaches();
    TimeKey pictureKey{key, time, 0, 0};
    if (auto picture = c.pictures.find(pictureKey)) return picture;
    FfmpegWants wants;
    wants.picture = true;
    wants.time = time;
    FfmpegResult result;
    ++Stats().ffmpegReads;
    std::shared_ptr<const RgbPicture> picture = std::make_shared<RgbPicture>();
    if (ReadWithFfmpeg(key.path, wants, &result) == kErrNone && result.picture) picture = result.picture;
    c.pictures.put(pictureKey, picture, picture->bgr.size() + sizeof(RgbPicture));
    return picture;
}

}  // namespace

std::shared_ptr<DecodedFrame> NewTopDownDib(int width, int height) {
    auto frame = std::make_shared<DecodedFrame>();
    frame->width = width;
    frame->height = height;
    // Three bytes a pixel, rounded up to a multiple of four: a width of 5 takes 15 bytes and gets
    // a row of 16.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    frame->bits.assign(rowBytes * static_cast<size_t>(height), 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<uint32_t>(frame->bits.size());
    frame->info.resize(sizeof h);
    std::memcpy(frame->info.data(), &h, sizeof h);
    return frame;
}

std::shared_ptr<const ProbedMedia> ProbeOf(const std::string& path) {
    FileKey key;
    return Probed(path, &key);
}

std::shared_ptr<const ProbedMedia> ProbeOfLooked(const std::string& path, const FileIdentity* identity) {
    TakeProbesAhead(path);
    FileKey key;
    return ProbedAs(path, identity, &key);
}

void ProbeMediaAhead(const std::string& path, AheadKind kind) {
    if (TheCaches().probed.find(path) || ProbeWorkerCount() == 0) return;
    if (kind == AheadKind::Media) {
        FileIdentity identity;
        ProbeLookedMediaAhead(path, Identify(path, &identity) ? &identity : nullptr);
        return;
    }
    ProbeAhead(path, kind);
}

void ProbeLookedMediaAhead(const std::string& path, const FileIdentity* identity) {
    if (TheCaches().probed.find(path) || ProbeWorkerCount() == 0) return;
    if (!identity) {
        TakeOutcome(*ProbeWithoutReading(path, nullptr));
        return;
    }
    // Even a file whose disk cache entry matches goes to the workers: the
    // entry's reading is most of what a warm opening costs.
    ProbeAhead(path, AheadKind::Media, CacheEntry::Unlooked, identity);
}

bool ProbeAnnouncedAhead(const std::string& path, uint64_t batch) {
    if (TheCaches().probed.find(path) || ProbeWorkerCount() == 0) return false;
    ProbeAhead(path, AheadKind::Announced, CacheEntry::Unlooked, nullptr, batch);
    return true;
}

std::optional<LookAhead> TakeLookAhead(const std::string& path) {
    std::optional<ProbeOutcome> outcome = TakeProbeAhead(path);
    if (!outcome) return std::nullopt;
    TakeOutcome(*outcome);
    if (!outcome->look) return std::nullopt;
    return LookAhead{std::move(*outcome->look), outcome->batch};
}

uint32_t FrameIndexAt(const MediaLayout& layout, int32_t time) {
    if (layout.frames.empty()) return 0;
    const auto last = static_cast<uint32_t>(layout.frames.size() - 1);
    // Besides answering for stills, this keeps the division below from a layout that has no frame
    // rate.
    if (time <= 0 || layout.rate == 0) return 0;
    // Multiplied in 64 bits before dividing, and rounded down: time 600 at 30000 / 1001 gives
    // frame 29. Times past the end get the last frame.
    uint64_t index = static_cast<uint64_t>(time) * layout.rate / (600ull * layout.scale);
    return static_cast<uint32_t>(std::min<uint64_t>(index, last));
}

std::shared_ptr<const DecodedFrame> PictureAt(const std::string& path, int32_t time, int width, int height) {
    FileKey key;
    auto media = Probed(path, &key);
    if (!media || media->error != kErrNone || !(media->info.mediaFlags & kClipHasVideo)) return nullptr;
    // The size asked for does not matter here: the caller gets the full frame and stretches it.
    if (media->layout) return BuiltInFrame(key, *media->layout, time);
    // Brings all times of a still to one key, so it is read and scaled once per size.
    if (media->still || time < 0) time = 0;
    // Done before the key is made, so that sizes beyond the limits share one thumbnail and the key
    // matches the size produced.
    width = std::clamp(width, 1, kMaxThumbnailSide);
    height = std::clamp(height, 1, kMaxThumbnailSide);
    Caches& c = TheCaches();
    TimeKey thumbnailKey{key, time, width, height};
    if (auto thumbnail = c.frames.find(thumbnailKey)) return thumbnail;
    // The disk is asked only when the unscaled picture is not in memory either; with it at hand,
    // scaling needs no reading. An incomplete file has nothing on disk.
    if (media->complete && !c.pictures.find(TimeKey{key, time, 0, 0}) && RefillFromDisk(key)) {
        if (auto thumbnail = c.frames.find(thumbnailKey)) return thumbnail;
    }
    auto picture = PictureOfTime(key, time);
    if (picture->width == 0) return nullptr;
    auto thumbnail = ScalePicture(*picture, width, height);
    if (!thumbnail) return nullptr;
    c.frames.put(thumbnailKey, thumbnail, FrameBytes(*thumbnail));
    if (media->complete) {
        // The stored record is read, changed and written back whole, so thumbnails of other times
        // and sizes survive.
        CacheRecord record = RecordToStore(key, *media);
        auto same = [&](const CachedThumbnail& t) {
            return t.time == time && t.frame->width == width && t.frame->height == height;
        };
        // The disk may already hold this thumbnail, since the search there is skipped when the
        // picture is in memory.
        std::erase_if(record.thumbnails, same);
        // The newest thumbnails are kept when a file has been shown at too many sizes.
        if (record.thumbnails.size() >= kMaxCachedThumbnails) record.thumbnails.erase(record.thumbnails.begin());
        record.thumbnails.push_back(CachedThumbnail{time, thumbnail});
        StoreCacheRecord(key.path, key.identity, record);
    }
    return thumbnail;
}

std::shared_ptr<const PeakTable> PeaksOf(const std::string& path) {
    FileKey key;
    auto media = Probed(path, &key);
    if (!media || media->error != kErrNone || !(media->info.mediaFlags & kClipHasAudio)) return nullptr;
    Caches& c = TheCaches();
    if (auto peaks = c.peaks.find(key)) return peaks->peaks.empty() ? nullptr : peaks;
    if (!media->layout && media->complete && RefillFromDisk(key)) {
        if (auto peaks = c.peaks.find(key)) return peaks->peaks.empty() ? nullptr : peaks;
    }
    std::shared_ptr<const PeakTable> peaks;
    bool complete = true;
    if (media->layout) {
        peaks = ComputePeaks(path, *media->layout);
    } else {
        FfmpegWants wants;
        wants.peaks = true;
        FfmpegResult result;
        ++Stats().ffmpegReads;
        if (ReadWithFfmpeg(path, wants, &result) == kErrNone) peaks = result.peaks;
        complete = result.complete;
    }
    // An empty table remembers that the sound cannot be read.
    auto kept = peaks ? peaks : std::make_shared<const PeakTable>();
    c.peaks.put(key, kept, PeakBytes(*kept));
    if (!media->layout && peaks && complete && media->complete)
        StoreCacheRecord(path, key.identity, RecordToStore(key, *media));
    return peaks;
}

void ForgetDecodedMedia() {
    StopProbing();
    Caches& c = TheCaches();
    c.probed.clear();
    c.frames.clear();
    c.pictures.clear();
    c.peaks.clear();
}

MediaCounters& Stats() {
    static MediaCounters counters;
    return counters;
}

MediaStats GetMediaStats() {
    const MediaCounters& c = Stats();
    MediaStats stats;
    stats.ffmpegReads = c.ffmpegReads;
    stats.cacheLoads = c.cacheLoads;
    stats.cacheRejects = c.cacheRejects;
    stats.cacheStores = c.cacheStores;
    stats.cacheEvictions = c.cacheEvictions;
    stats.cacheScans = c.cacheScans;
    return stats;
}

void ResetMediaStats() {
    MediaCounters& c = Stats();
    for (std::atomic<int>* counter : {&c.ffmpegReads, &c.cacheLoads, &c.cacheRejects, &c.cacheStores,
                                      &c.cacheEvictions, &c.cacheScans})
        *counter = 0;
}

}  // namespace kv
