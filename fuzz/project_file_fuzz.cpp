// Fuzzes the host's project-file reader (COMP 33): each input is written as a
// project file beside a small WAV file, "take.wav", and read into a new item
// list in both modes (folders kept, clips only), with a construction window
// open for the project's own mode to fill. The lists are then given up entry
// by entry and the construction window closed; afterwards the host's census
// must be back where it started.
#include <kelvarin/host.h>
#include <kelvarin/item_record.h>
#include <kelvarin/media_writer.h>
#include <kelvarin/messages.h>

#if defined(__SANITIZE_ADDRESS__)
#define PROJECT_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROJECT_FUZZ_LSAN 1
#endif
#endif
#ifdef PROJECT_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct FuzzSession {
    std::string projectPath;
    kv::Census baseline;
};

FuzzSession& Session() {
    static FuzzSession* session = [] {
        auto* s = new FuzzSession;
        std::string tmpl = (std::filesystem::temp_directory_path() / "project-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        setenv("XDG_CACHE_HOME", tmpl.c_str(), 0);  // the caller's, else beside the inputs
        kv::WaveSpec wave;
        wave.seconds = 0.25;
        if (!kv::WriteWaveFile(tmpl + "/take.wav", wave)) std::abort();
        s->projectPath = tmpl + "/input.prj";
#ifdef PROJECT_FUZZ_LSAN
        __lsan_disable();
#endif
        kv::HostOptions options;
        options.mediaDirectory = tmpl;
        options.screenWidth = 200;
        options.screenHeight = 100;
        if (!kv::StartHost(options)) std::abort();
#ifdef PROJECT_FUZZ_LSAN
        __lsan_enable();
#endif
        s->baseline = kv::TakeCensus();
        return s;
    }();
    return *session;
}

void Release(Handle list, int depth = 0) {
    int count = HostGetHandleSize(list) / kListItemSize;
    for (int i = 0; i < count; ++i) {
        ListItem r;
        std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(list)) + i * kListItemSize, sizeof r);
        if (r.kind == 0) {
            HostDisposeClip(r.clipId);
        } else if (depth < 1000) {
            Release(r.subItems, depth + 1);
        }
        HostDisposeHandle(r.comments);
        HostDisposeHandle(r.folderName);
    }
    HostDisposeHandle(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSession& s = Session();
    {
        std::ofstream out(s.projectPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FileRef file = HostOpenFileRef(s.projectPath.c_str(), 0, 0, 0);
    if (file) {
        // Mode 0 is a project window's own reading: it fills the open construction window's sequence too.
        HostCreateHandlerWindow(kTypeCOMP, 0, kTypeCOMP, nullptr, 0);
        for (int16_t mode : {0, -2}) {
            Handle list = HostNewHandle(0);
            HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, static_cast<intptr_t>(list), file, mode, 0);
            Release(list);
        }
        HostCloseWindow(HostFindHandlerWindow(kTypeCOMP));
        HostReleaseFileRef(file);
    }
    kv::ClearJournal();
    std::string leaks = kv::LeakReport(s.baseline);
    if (!leaks.empty()) {
        std::fprintf(stderr, "project_file_fuzz: left alive after the reading:\n%s\n", leaks.c_str());
        std::abort();
    }
    return 0;
}
