// Fuzzes the host's media probing the way the library reader and the rows
// use it: each input is written as a media file, its type detected, its media
// information read (which sends anything the built-in readers refuse through
// FFmpeg: probe, a picture and the peaks), and a clip of it drawn as a
// thumbnail and a waveform. Each reading is bounded: FFmpeg's deadlines are
// cut to two and four seconds, pictures to a million pixels, FFmpeg's blocks
// to 64 MiB, and the bytes read and packets have the host's own limits.
// Afterwards nothing may be alive.
//
// Seeds: fuzz/corpus-media_probe (tiny files the ffmpeg program made; see
// fuzz/make-media-seeds).
#include <kelvarin/host.h>
#include <kelvarin/media_cache.h>
#include <win16/headless.h>

#if defined(__SANITIZE_ADDRESS__)
#define MEDIA_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEDIA_FUZZ_LSAN 1
#endif
#endif
#ifdef MEDIA_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct FuzzSession {
    std::string mediaPath;
    std::string cacheDirectory;
    kv::Census baseline;
    HDC dc = 0;
    uint16_t context = 0;
};

FuzzSession& Session() {
    static FuzzSession* session = [] {
        auto* s = new FuzzSession;
        std::string tmpl = (std::filesystem::temp_directory_path() / "media-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        s->mediaPath = tmpl + "/input.media";
        s->cacheDirectory = tmpl + "/cache";
        setenv("XDG_CACHE_HOME", s->cacheDirectory.c_str(), 1);
        // Pictures of up to a million pixels and FFmpeg's blocks of up to
        // 64 MiB keep each input's memory small, so the resident size stays
        // flat over a long run.
        kv::SetMediaReadBounds(kv::MediaReadBounds{2, 4, 1 << 20, 64u << 20});
#ifdef MEDIA_FUZZ_LSAN
        __lsan_disable();
#endif
        // The FFmpeg layer loads before the first input, so that its code
        // counts for the fuzzer from the start; without it the run stops
        // rather than fuzz the built-in readers alone.
        if (std::string why = kv::FfmpegLayerError(); !why.empty()) {
            std::fprintf(stderr, "media_probe_fuzz: %s\n", why.c_str());
            std::abort();
        }
        kv::HostOptions options;
        options.screenWidth = 200;
        options.screenHeight = 150;
        if (!kv::StartHost(options)) std::abort();
        s->dc = GetDC(0);
        s->context = HostNewPictureContext(0);
        HostBindPictureContext(s->context, s->dc);
#ifdef MEDIA_FUZZ_LSAN
        __lsan_enable();
#endif
        s->baseline = kv::TakeCensus();
        return s;
    }();
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSession& s = Session();
    {
        std::ofstream out(s.mediaPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TypeCode type = HostDetectFileType(s.mediaPath.c_str());
    FileRef file = HostOpenFileRef(s.mediaPath.c_str(), 0, 0, type);
    if (file != 0) {
        MediaInfo info;
        HostGetMediaInfo(file, &info, 1);
        int32_t markers[12];
        for (int32_t& m : markers) m = -1;
        markers[0] = 0;
        markers[1] = 600;
        ClipId clip = HostCreateClip(file, markers);
        if (clip != 0) {
            const RECT picture = {0, 0, 64, 48};
            HostDrawClipFrame(0, clip, s.context, &picture, 0xC018);
            HostDrawClipFrame(300, clip, s.context, &picture, 0xC018);
            const int32_t origin[2] = {60, 0};
            HostDrawClipAudio(s.dc, 0, clip, 20, 64, 9, origin);
            HostDisposeClip(clip);  // the clip took the file reference and gives it back
        } else {
            HostReleaseFileRef(file);
        }
    }
    // Each input starts afresh: its stamp may equal the last one's.
    kv::ForgetDecodedMedia();
    std::error_code error;
    std::filesystem::remove_all(s.cacheDirectory, error);
    kv::ClearJournal();
    std::string leaks = kv::LeakReport(s.baseline);
    if (!leaks.empty()) {
        std::fprintf(stderr, "media_probe_fuzz: left alive after the reading:\n%s\n", leaks.c_str());
        std::abort();
    }
    return 0;
}
