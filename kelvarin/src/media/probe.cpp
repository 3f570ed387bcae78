// What the host reads of a media file: its kind from the first bytes, its
// layout, and the media information made from that layout; files the
// built-in readers do not take go to FFmpeg (media/decoded_media.h).
#include "media/probe.h"

#include "media/decoded_media.h"
#include "media/disk_cache.h"
#include "media/ffmpeg_reader.h"
#include "media/media_file.h"
#include "media/media_layout.h"

#include <algorithm>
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

int32_t TicksClamped(uint64_t ticks) { return static_cast<int32_t>(std::min<uint64_t>(ticks, INT32_MAX)); }

HostErr InfoOf(const std::shared_ptr<const ProbedMedia>& media, MediaInfo* info) {
    if (!media) return kErrFileNotFound;
    if (media->error == kErrNone) *info = media->info;
    return media->error;
}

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

HostErr ProbeMediaFile(const char* path, TypeCode, MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    return InfoOf(ProbeOf(path ? path : ""), info);
}

HostErr ProbeMediaFile(const char* path, const struct stat* status, MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    const FileIdentity identity = status ? IdentityOf(*status) : FileIdentity{};
    return InfoOf(ProbeOfLooked(path ? path : "", status ? &identity : nullptr), info);
}

TypeCode DetectMediaType(const char* path) {
    MediaFile file(path);
    if (!file.isOpen()) return 0;
    if (TypeCode type = DetectFile(file)) return type;
    return DetectWithFfmpeg(path);
}

}  // namespace kv
