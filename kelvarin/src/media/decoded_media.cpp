#include "media/decoded_media.h"

#include "media/lru_cache.h"
#include "media/media_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kv {

namespace {

constexpr size_t kSoundReadBytes = 64u << 10;

struct FileIdentity {
    uint64_t size = 0;
    int64_t mtime = 0;
    bool operator==(const FileIdentity&) const = default;
};

bool Identify(const std::string& path, FileIdentity* id) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    id->size = static_cast<uint64_t>(st.st_size);
    id->mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

struct LayoutEntry {
    FileIdentity identity;
    std::shared_ptr<const MediaLayout> layout;  // null: the file cannot be read
};
using FrameKey = std::pair<std::string, uint64_t>;  // the file and the frame's offset

struct Caches {
    LruCache<std::string, LayoutEntry> layouts{kLayoutCacheFiles};
    LruCache<FrameKey, DecodedFrame> frames{kFrameCacheBytes};
    LruCache<std::string, PeakTable> peaks{kPeakCacheBytes};
};
Caches& TheCaches() {
    static Caches caches;
    return caches;
}

void ForgetFile(const std::string& path) {
    Caches& c = TheCaches();
    c.layouts.erase(path);
    c.frames.eraseIf([&](const FrameKey& k) { return k.first == path; });
    c.peaks.erase(path);
}

std::shared_ptr<const DecodedFrame> DecodeFrame(const std::string& path, const MediaLayout& layout, ByteSpan span) {
    auto frame = std::make_shared<DecodedFrame>();
    const PictureFormat& p = layout.picture;
    frame->width = p.width;
    frame->height = p.height;
    frame->bits.resize(span.size);
    MediaFile file(path);
    if (!file.readAt(span.offset, span.size, frame->bits.data())) return nullptr;
    uint32_t colours = p.bitsPerPixel == 8 ? p.paletteCount : 0;
    frame->info.resize(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = p.width;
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

int MonoSample(const uint8_t* frame, const SoundFormat& s) {
    int sum = 0;
    for (uint16_t c = 0; c < s.channels; ++c) {
        // Unsigned 8-bit samples scale so that 1 and 255 are full scale (-32767 and +32767), as 16-bit ones are.
        if (s.bitsPerSample == 8) sum += std::max(-32768, (frame[c] - 128) * 32767 / 127);
        else sum += static_cast<int16_t>(Le16(frame + 2 * c));
    }
    return sum / s.channels;
}

std::shared_ptr<const PeakTable> ComputePeaks(const std::string& path, const MediaLayout& layout) {
    const SoundFormat& s = layout.sound;
    const uint16_t align = s.blockAlign();
    const uint64_t frames = layout.soundBytes / align;
    const uint64_t ticks = std::min<uint64_t>((frames * 600 + s.sampleRate - 1) / s.sampleRate, kMaxPeakTicks);
    auto table = std::make_shared<PeakTable>();
    table->ticks.assign(ticks, Peak{std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::min()});
    MediaFile file(path);
    std::vector<uint8_t> buffer(kSoundReadBytes - kSoundReadBytes % align);
    uint64_t i = 0;
    for (const ByteSpan& span : layout.soundData) {
        for (uint64_t done = 0; done < span.size;) {
            auto n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), span.size - done));
            if (!file.readAt(span.offset + done, n, buffer.data())) return nullptr;
            for (size_t at = 0; at < n; at += align, ++i) {
                uint64_t t0 = i * 600 / s.sampleRate;
                if (t0 >= ticks) return table;
                uint64_t t1 = std::min<uint64_t>(std::max<uint64_t>(t0 + 1, (i + 1) * 600 / s.sampleRate), ticks);
                auto v = static_cast<int16_t>(MonoSample(&buffer[at], s));
                for (uint64_t t = t0; t < t1; ++t) {
                    Peak& p = table->ticks[t];
                    p.low = std::min(p.low, v);
                    p.high = std::max(p.high, v);
                }
            }
            done += n;
        }
    }
    for (Peak& p : table->ticks)
        if (p.low > p.high) p = Peak{0, 0};
    return table;
}

}  // namespace

std::shared_ptr<const MediaLayout> LayoutOf(const std::string& path) {
    Caches& c = TheCaches();
    FileIdentity identity;
    if (path.empty() || !Identify(path, &identity)) {
        ForgetFile(path);
        return nullptr;
    }
    if (auto entry = c.layouts.find(path); entry && entry->identity == identity) return entry->layout;
    ForgetFile(path);
    auto layout = std::make_shared<MediaLayout>();
    auto entry = std::make_shared<LayoutEntry>();
    entry->identity = identity;
    if (ReadMediaLayout(path, layout.get()) == kErrNone) entry->layout = layout;
    c.layouts.put(path, entry, 1);
    return entry->layout;
}

uint32_t FrameIndexAt(const MediaLayout& layout, int32_t time) {
    if (layout.frames.empty()) return 0;
    const auto last = static_cast<uint32_t>(layout.frames.size() - 1);
    if (time <= 0 || layout.rate == 0) return 0;
    uint64_t index = static_cast<uint64_t>(time) * layout.rate / (600ull * layout.scale);
    return static_cast<uint32_t>(std::min<uint64_t>(index, last));
}

std::shared_ptr<const DecodedFrame> FrameAt(const std::string& path, int32_t time) {
    auto layout = LayoutOf(path);
    if (!layout || !layout->hasVideo || layout->frames.empty()) return nullptr;
    ByteSpan span = layout->frames[FrameIndexAt(*layout, time)];
    Caches& c = TheCaches();
    FrameKey key{path, span.offset};
    if (auto frame = c.frames.find(key)) return frame;
    auto frame = DecodeFrame(path, *layout, span);
    if (frame) c.frames.put(key, frame, frame->bits.size() + frame->info.size());
    return frame;
}

std::shared_ptr<const PeakTable> PeaksOf(const std::string& path) {
    auto layout = LayoutOf(path);
    if (!layout || !layout->hasSound) return nullptr;
    Caches& c = TheCaches();
    if (auto peaks = c.peaks.find(path)) return peaks;
    auto peaks = ComputePeaks(path, *layout);
    if (peaks) c.peaks.put(path, peaks, peaks->ticks.size() * sizeof(Peak));
    return peaks;
}

void ForgetDecodedMedia() {
    Caches& c = TheCaches();
    c.layouts.clear();
    c.frames.clear();
    c.peaks.clear();
}

}  // namespace kv
