// kvhost demo [OUTDIR]: the embedded sample. Generates a few short media
// files (AVI with video and sound, WAV, still images), writes a sample
// library of them with folders and comments, opens it in a library window
// and saves the window at two picture sizes as PNG. When the ffmpeg program
// is on the machine the sample gains an MP4 movie made by its encoders.
// Everything goes into OUTDIR (./demo-out by default); each file written is
// printed.
#include "jobs.h"
#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Builds a small sample on disk and then photographs it through the host. RunDemoJob writes the
// generated media first and collects their paths, tries for a movie, and passes both to
// SampleLibrary, whose description becomes the library file. Only then does a session start, open
// that library in a window and save the window once for each picture size. The media list and the
// path list run in parallel: the same index must mean the same file in both, because file ids are
// made from it.
constexpr int kClientWidth = 720;
constexpr int kClientHeight = 480;
constexpr int16_t kFirstViewSize = 2;
constexpr int16_t kSecondViewSize = 4;
// Clip markers count in these ticks, so half a second is 300 and three seconds are 1800.
constexpr int32_t kTicksPerSecond = 600;

// One media file to generate. The kind decides which of the three specs WriteMedia reads; the
// other two keep their defaults and are ignored.
struct SampleMedia {
    const char* name;
    TypeCode type;
    enum { Avi, Wave, Still } kind;
    kv::AviSpec avi;
    kv::WaveSpec wave;
    kv::StillSpec still;
};

// The order here is part of the library: SampleLibrary numbers the files by position and its clips
// name those numbers by hand. Inserting or reordering an entry shifts the ids under the clips, and
// an eighth entry would collide with the id kept for the movie.
std::vector<SampleMedia> SampleMediaFiles() {
    std::vector<SampleMedia> media;
    SampleMedia night{"city-night.avi", kTypeAVIV, SampleMedia::Avi, {}, {}, {}};
    night.avi.width = 160;
    night.avi.height = 120;
    night.avi.rate = 15;
    // 45 frames at 15 a second last 3 seconds, or 1800 ticks; clip 1 ends at 1760 and clip 7 at
    // 1200, both inside. Shortening the video means moving those markers too.
    night.avi.frameCount = 45;
    night.avi.withSound = true;
    night.avi.sound.sampleRate = 22050;
    night.avi.sound.channels = 2;
    night.avi.sound.signal = kv::WaveSignal::Bursts;
    media.push_back(night);

    SampleMedia titles{"titles.avi", kTypeAVIV, SampleMedia::Avi, {}, {}, {}};
    titles.avi.width = 96;
    titles.avi.height = 72;
    titles.avi.rate = 30;
    // 20 frames at 30 a second are 400 ticks, enough for clip 2, which ends at 300.
    titles.avi.frameCount = 20;
    titles.avi.bitsPerPixel = 8;
    media.push_back(titles);

    SampleMedia interview{"interview.wav", kTypeWAVE, SampleMedia::Wave, {}, {}, {}};
    interview.wave.sampleRate = 44100;
    interview.wave.seconds = 4.0;
    interview.wave.frequency = 220.0;
    interview.wave.amplitude = 0.8;
    media.push_back(interview);

    SampleMedia ambience{"ambience.wav", kTypeWAVE, SampleMedia::Wave, {}, {}, {}};
    ambience.wave.sampleRate = 11025;
    ambience.wave.channels = 2;
    ambience.wave.bitsPerSample = 8;
    ambience.wave.seconds = 6.0;
    ambience.wave.signal = kv::WaveSignal::Bursts;
    ambience.wave.burstSeconds = 0.5;
    media.push_back(ambience);

    SampleMedia poster{"poster.bmp", kTypeDIBF, SampleMedia::Still, {}, {}, {}};
    poster.still.width = 120;
    poster.still.height = 90;
    media.push_back(poster);

    SampleMedia logo{"logo.bmp", kTypeDIBF, SampleMedia::Still, {}, {}, {}};
    logo.still.width = 64;
    logo.still.height = 64;
    logo.still.bitsPerPixel = 8;
    media.push_back(logo);
    return media;
}

bool WriteMedia(const SampleMedia& media, const std::string& path) {
    std::string error;
    // Stays false for a kind without a case, so a new kind that was forgotten below is reported as
    // a failure.
    bool ok = false;
    switch (media.kind) {
    case SampleMedia::Avi: ok = kv::WriteAviFile(path, media.avi, &error); break;
    case SampleMedia::Wave: ok = kv::WriteWaveFile(path, media.wave, &error); break;
    case SampleMedia::Still: ok = kv::WriteStillFile(path, media.still, &error); break;
    }
    if (!ok) std::fprintf(stderr, "kvhost: could not write %s: %s\n", path.c_str(), error.c_str());
    return ok;
}

// Three seconds of a test picture with a tone, H.264 and AAC; false when there is no ffmpeg program.
bool MakeMovie(const std::string& path) {
    // With -y a second run into the same directory replaces the earlier movie without asking, and
    // -nostdin keeps ffmpeg from reading the terminal.
    std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y "
                          "-f lavfi -i testsrc2=size=160x120:rate=15:duration=3 "
                          "-f lavfi -i sine=frequency=330:sample_rate=22050:duration=3 "
                          "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" + path + "' >/dev/null 2>&1";
    // A shell that can't find the program returns a nonzero status, so a missing ffmpeg and a
    // failed encode both end up as false.
    return std::system(command.c_str()) == 0 && std::filesystem::is_regular_file(path);
}

// Sets only the first two markers, the in and out points in ticks; the rest of the clip keeps its
// defaults.
kv::LibraryClip Clip(uint16_t id, uint16_t file, int32_t in, int32_t out, uint16_t number = 0) {
    kv::LibraryClip clip;
    clip.clipId = id;
    clip.fileId = file;
    clip.markers[0] = in;
    clip.markers[1] = out;
    clip.clipNumber = number;
    return clip;
}

// Files 1 to 6 are the sample media in their order; clip 7 is a second take
// of the night scene; file and clip 8 the movie, when there is one.
kv::LibraryDescription SampleLibrary(const std::vector<std::string>& paths, const std::vector<SampleMedia>& media,
                                     const std::string& movie) {
    kv::LibraryDescription library;
    for (size_t i = 0; i < paths.size(); ++i) {
        kv::LibraryMediaFile file;
        file.fileId = static_cast<uint16_t>(i + 1);
        file.path = paths[i];
        file.type = media[i].type;
        kv::MakeFileStamp(paths[i], &file.stamp);
        library.files.push_back(file);
    }
    const int32_t s = kTicksPerSecond;
    // Clip 3 runs from 300 to 1800 ticks of the 2400 in its file. The stills have no running time
    // and get -1 for both markers. Clip 7 uses file 1 again, from 600 to 1200, and its number 1
    // sets it apart from clip 1.
    library.clips = {Clip(1, 1, 0, 3 * s - 40), Clip(2, 2, 0, s / 2), Clip(3, 3, s / 2, 3 * s),
                     Clip(4, 4, 0, 6 * s - 20), Clip(5, 5, -1, -1), Clip(6, 6, -1, -1), Clip(7, 1, s, 2 * s, 1)};
    // Items refer to clips by clip id, so one clip can stand in several places: clip 1 is both at
    // the top level and in the Scenes folder, each time with its own comments.
    library.items = {
        kv::ClipItem(1, kv::CommentBlock("Opening shot", "night", "keep")),
        kv::ClipItem(2, kv::CommentBlock("Title card", "", "8-bit")),
        kv::ClipItem(3, kv::CommentBlock("Voice over", "take 3", "")),
        kv::ClipItem(4, kv::CommentBlock("Room tone", "stereo", "")),
        kv::ClipItem(5, kv::CommentBlock("Poster frame", "still", "")),
        kv::FolderItem("Scenes", {kv::ClipItem(7, kv::CommentBlock("Alternate take", "night", "")),
                                  kv::ClipItem(1, kv::CommentBlock("Whole night scene", "", ""))},
                       kv::CommentBlock("Picture", "", "")),
        kv::FolderItem("Graphics", {kv::ClipItem(6, kv::CommentBlock("Logo", "", "")), kv::FolderItem("Old versions")},
                       kv::CommentBlock("Stills", "", "")),
    };
    if (!movie.empty()) {
        kv::LibraryMediaFile file;
        file.fileId = 8;
        file.path = movie;
        file.type = HostDetectFileType(movie.c_str());
        kv::MakeFileStamp(movie, &file.stamp);
        library.files.push_back(file);
        library.clips.push_back(Clip(8, 8, 0, 3 * s - 40));
        // Goes in second, right after the opening shot, so the item list must not be empty here.
        library.items.insert(library.items.begin() + 1, kv::ClipItem(8, kv::CommentBlock("Harbour", "MP4", "")));
    }
    std::vector<uint8_t> view(34, 0);
    // The picture size sits above the lowest bit of this byte: size 2 is stored as 4.
    view[2] = static_cast<uint8_t>(kFirstViewSize << 1);
    view[4] = 30;
    library.viewSettings = view;
    library.placement = kv::LibraryPlacement{0, 0, kClientWidth, kClientHeight, 1, 0};
    return library;
}

// Steps the picture size with the window's keys, as a person would, and saves the window.
bool SaveAtViewSize(HWND window, int16_t viewSize, const std::string& path) {
    // The result is kept until the queue has been pumped, so that messages still waiting are
    // handled before the window is saved. A failed step then skips the saving, and no picture is
    // written under the name of a size it doesn't show.
    bool stepped = StepToViewSize(window, viewSize);
    w16::PumpMessages();
    if (!stepped || !w16::SaveWindowPng(window, path)) {
        std::fprintf(stderr, "kvhost: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (picture size %d)\n", path.c_str(), viewSize);
    return true;
}

}  // namespace

// Returns 2 for wrong usage or a failure up to the start of the session, 1 when the window or one
// of its pictures fails, and 0 otherwise.
int RunDemoJob(const JobArgs& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: kvhost demo [OUTDIR]\n");
        return 2;
    }
    std::filesystem::path out = args.empty() ? "demo-out" : args[0];
    std::filesystem::path mediaDir = out / "media";
    std::error_code ec;
    std::filesystem::create_directories(mediaDir, ec);
    if (ec) {
        std::fprintf(stderr, "kvhost: could not make %s: %s\n", mediaDir.c_str(), ec.message().c_str());
        return 2;
    }
    // The library stores these paths, so they are made absolute to keep it independent of the
    // current directory. The media directory was derived from the relative path and has to be
    // built again.
    out = std::filesystem::absolute(out, ec);
    mediaDir = out / "media";

    std::vector<SampleMedia> media = SampleMediaFiles();
    std::vector<std::string> paths;
    for (const SampleMedia& m : media) {
        std::string path = (mediaDir / m.name).string();
        // Stopping at the first failure keeps the paths in step with the media; skipping one would
        // give later files the wrong type and id.
        if (!WriteMedia(m, path)) return 2;
        std::printf("wrote %s\n", path.c_str());
        paths.push_back(path);
    }
    std::string movie = (mediaDir / "harbour.mp4").string();
    if (MakeMovie(movie)) std::printf("wrote %s\n", movie.c_str());
    else movie.clear();
    std::string library = (out / "sample.lib").string();
    std::string error;
    if (!kv::WriteLibraryFile(library, SampleLibrary(paths, media, movie), &error)) {
        std::fprintf(stderr, "kvhost: could not write %s: %s\n", library.c_str(), error.c_str());
        return 2;
    }
    std::printf("wrote %s\n", library.c_str());

    SessionOptions options;
    options.mediaDirectory = mediaDir.string();
    if (!StartSession(options)) return 2;
    int status = 0;
    if (HWND window = OpenLibraryWindow(library.c_str())) {
        ShowWindow(window, SW_SHOWNORMAL);
        HostMoveWindow(window, 0, 0, 1);
        HostExtent frame = HostGetFrameExtra(window);
        // The size set is that of the whole window, so the frame's extra is added to leave a
        // client area of 720 by 480. An extra width of 8, for example, asks for 728.
        HostSetWindowSize(window, static_cast<int16_t>(frame.width + kClientWidth),
                          static_cast<int16_t>(frame.height + kClientHeight));
        for (int16_t size : {kFirstViewSize, kSecondViewSize}) {
            std::string png = (out / ("library-size" + std::to_string(size) + ".png")).string();
            // A failed picture only marks the status; the other size is still tried and the
            // session still ends below.
            if (!SaveAtViewSize(window, size, png)) status = 1;
        }
    } else {
        status = 1;
    }
    EndSession();
    return status;
}
