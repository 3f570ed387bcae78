// What the host reads of a media file: its kind from the first bytes, its
// layout, and the media information made from that layout; files the
// built-in readers do not take go to FFmpeg (media/decoded_media.h).
#include "media/probe.h"

#include "media/decoded_media.h"
#include "media/disk_cache.h"
#include "media/ffmpeg_reader.h"
#include "media/media_file.h"
#include "media/media_layout.h"

#include <kelvarin/media_cache.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kv {

namespace {

TypeCode DetectFromBytes(const uint8_t* b, size_t n) {
    if (n >= 12 && Le32(b) == Tag("RIFF")) {
        if (Le32(b + 8) == Tag("WAVE")) return kTypeWAVE;
        if (Le32(b + 8) == Tag("AVI ")) return kTypeAVIV;
        return 0;
    }
    // "BM" alone is too weak a sign: the info header's size must be one of the known ones.
    if (n >= 18 && b[0] == 'B' && b[1] == 'M') {
        uint32_t headerSize = Le32(b + 14);
        if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124)
            return kTypeDIBF;
    }
    return 0;
}

TypeCode DetectFile(const MediaFile& file) {
    uint8_t head[18];
    size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof head, file.size()));
    if (!file.readAt(0, n, head)) return 0;
    return DetectFromBytes(head, n);
}

constexpr uint16_t kMediaClasses = 0x3FF;  // class bits 0 to 9: the media kinds

int32_t TicksClamped(uint64_t ticks) { return static_cast<int32_t>(std::min<uint64_t>(ticks, INT32_MAX)); }

}  // namespace

HostErr ReadMediaLayout(const std::string& path, MediaLayout* layout) {
    *layout = MediaLayout{};
    MediaFile file(path);
    if (!file.isOpen()) return kErrFileNotFound;
    HostErr err = kErrBadMedia;
    switch (DetectFile(file)) {
    case kTypeWAVE:
        err = ReadWaveLayout(file, layout);
        break;
    case kTypeAVIV:
        err = ReadAviLayout(file, layout);
        break;
    case kTypeDIBF:
        err = ReadDibLayout(file, layout);
        break;
    default:
        break;
    }
    if (err != kErrNone) *layout = MediaLayout{};
    return err;
}

void FillMediaInfo(const MediaLayout& layout, MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    info->format = layout.format;
    if (layout.hasVideo) {
        info->mediaFlags |= kClipHasVideo;
        info->colourDepth = layout.picture.bitsPerPixel;
        info->frameRect[2] = static_cast<int16_t>(layout.picture.width);
        info->frameRect[3] = static_cast<int16_t>(layout.picture.height);
        info->frameCount = static_cast<uint32_t>(layout.frames.size());
        if (layout.rate != 0) {
            // A still has no rate and no length: it takes the host's default duration.
            info->length = TicksClamped(layout.frames.size() * 600ull * layout.scale / layout.rate);
            info->videoRate100 = static_cast<uint16_t>(std::min<uint64_t>(100ull * layout.rate / layout.scale, 0xFFFF));
        }
    }
    if (layout.hasSound) {
        info->mediaFlags |= kClipHasAudio;
        const SoundFormat& s = layout.sound;
        info->sampleRate = s.sampleRate << 16;
        if (s.channels == 2) info->audioFlags |= kAudioStereo;
        if (s.bitsPerSample == 16) info->audioFlags |= kAudio16Bit;
        info->sampleFrames = static_cast<uint32_t>(std::min<uint64_t>(layout.soundBytes / s.blockAlign(), UINT32_MAX));
        if (!layout.hasVideo) info->length = TicksClamped(info->sampleFrames * 600ull / s.sampleRate);
    }
}

namespace {

// A PNG or bitmap file whose header names a picture larger than the host
// decodes; FFmpeg refuses such a picture before it says how large it is.
bool HeaderNamesTooLargePicture(const std::string& path) {
    MediaFile file(path);
    uint8_t head[26];
    if (!file.isOpen() || !file.readAt(0, sizeof head, head)) return false;
    int64_t width = 0, height = 0;
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        auto be32 = [](const uint8_t* p) { return (int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; };
        width = be32(head + 16);
        height = be32(head + 20);
    } else if (DetectFromBytes(head, sizeof head) == kTypeDIBF) {
        width = LeI32(head + 18);
        height = std::abs(static_cast<int64_t>(LeI32(head + 22)));
    } else {
        return false;
    }
    const int64_t most = std::min<int64_t>(kFfmpegMaxPixels, GetMediaReadBounds().maxPixels);
    return width > kMaxPictureDimension || height > kMaxPictureDimension || width * height > most;
}

// Why a file could not be read, for the user: a file there but not to be
// read, an empty file, or one whose name says it is a kind the host reads
// but whose contents are not (damaged, most likely).
HostErr Explained(HostErr error, const std::string& path, TypeCode type) {
    if (error == kErrNone) return error;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return error;
    if (::access(path.c_str(), R_OK) != 0 && errno == EACCES) return kErrAccessDenied;
    if (error == kErrFileNotFound) return error;
    if (S_ISREG(st.st_mode) && st.st_size == 0) return kErrEmptyMedia;
    if (error == kErrBadMedia && HeaderNamesTooLargePicture(path)) return kErrMediaTooLarge;
    if (error == kErrUnknownMedia && (HostGetTypeClass(type) & kMediaClasses)) return kErrBadMedia;
    return error;
}

// What the reading gave, as the host reports it.
HostErr Reported(const std::shared_ptr<const ProbedMedia>& media, const std::string& path, TypeCode type,
                 MediaInfo* info) {
    if (!media) return Explained(kErrFileNotFound, path, type);
    if (media->error == kErrNone) *info = media->info;
    // Cut short by a time bound, not for want of the FFmpeg layer: the file may well be sound.
    if (media->error != kErrNone && !media->complete && FfmpegLayerError().empty()) return kErrMediaTimedOut;
    return Explained(media->error, path, type);
}

}  // namespace

HostErr ProbeMediaFile(const char* path, TypeCode type, MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    std::string linuxPath = path ? path : "";
    return Reported(ProbeOf(linuxPath), linuxPath, type, info);
}

HostErr ProbeMediaFile(const char* path, TypeCode type, const struct stat* status, MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    std::string linuxPath = path ? path : "";
    const FileIdentity identity = status ? IdentityOf(*status) : FileIdentity{};
    return Reported(ProbeOfLooked(linuxPath, status ? &identity : nullptr), linuxPath, type, info);
}

TypeCode DetectMediaType(const char* path) {
    MediaFile file(path);
    if (!file.isOpen()) return 0;
    if (TypeCode type = DetectFile(file)) return type;
    return DetectWithFfmpeg(path);
}

}  // namespace kv
