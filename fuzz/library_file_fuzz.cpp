// Fuzzes the library file reader the way the host uses it: each input is
// written as a library file and opened in a library window (XNEW reads it),
// which is then closed. Afterwards nothing of the reading may be alive: the
// host's census must be back where it started, or the run aborts.
//
// The host runs headless with no scripts: alerts and the locate dialog are
// cancelled. Its default media directory holds one small WAV file,
// "take.wav", that seeds name as a moved file.
#include "core/entry_points.h"
#include "support/linked_module.h"
#include "resources/module_resources.h"

#include <kelvarin/host.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#if defined(__SANITIZE_ADDRESS__)
#define LIBRARY_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIBRARY_FUZZ_LSAN 1
#endif
#endif
#ifdef LIBRARY_FUZZ_LSAN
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
    std::string mediaDirectory;
    std::string libraryPath;
    kv::Census baseline;
};

FuzzSession& Session() {
    static FuzzSession* session = [] {
        auto* s = new FuzzSession;
        std::string tmpl = (std::filesystem::temp_directory_path() / "library-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        s->mediaDirectory = tmpl;
        s->libraryPath = tmpl + "/input.lib";
        kv::WaveSpec wave;
        wave.seconds = 0.5;
        if (!kv::WriteWaveFile(tmpl + "/take.wav", wave)) std::abort();

        // The host lives until the process ends, past the tables that hold
        // what it made at its start: that is not a leak of any reading.
#ifdef LIBRARY_FUZZ_LSAN
        __lsan_disable();
#endif
        kv::HostOptions options;
        options.mediaDirectory = s->mediaDirectory;
        // A small screen: painting costs per pixel, and the rows are what matter.
        options.screenWidth = 400;
        options.screenHeight = 300;
        if (!kv::StartHost(options)) std::abort();
        if (!LoadModuleCode()) std::abort();
#ifdef LIBRARY_FUZZ_LSAN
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
        std::ofstream out(s.libraryPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    HWND window = 0;
    kv::OpenModuleWindow(kTypeLIBR, s.libraryPath.c_str(), &window);
    w16::PumpMessages();
    for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);

    // Each input starts afresh, and the host's records do not grow over a long run.
    kv::ClearJournal();
    kv::ClearStoredPreferences();
    w16::ClearDialogRuns();
    std::string leaks = kv::LeakReport(s.baseline);
    if (!leaks.empty()) {
        std::fprintf(stderr, "library_file_fuzz: left alive after the reading:\n%s\n", leaks.c_str());
        std::abort();
    }
    return 0;
}
