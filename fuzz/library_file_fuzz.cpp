// Fuzzes the library file reader the way the host uses it: each input is
// written as a library file and opened in a library window (XNEW reads it),
// which is then closed. Afterwards nothing of the reading may be alive: the
// host's census must be back where it started, or the run aborts.
//
// The host runs headless with no scripts: alerts and the locate dialog are
// cancelled, so media that are missing stay as offline clips. Its default
// media directory holds one small WAV file, "take.wav", that seeds name as a
// moved file.
//
// A library read whole is then saved back over its file by the host's save
// and opened again: what the window holds must come back as it was, offline
// clips included (a reading that left part out is not saved: the save asks,
// and the question is cancelled).
#include "base/host_library.h"
#include "base/window_instance.h"
#include "core/entry_points.h"
#include "model/item_list.h"
#include "model/item_texts.h"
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

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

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

std::string BytesOf(Handle h) {
    int32_t size = h ? HostGetHandleSize(h) : 0;
    return size > 0 ? std::string(static_cast<const char*>(HostHandlePtr(h)), static_cast<size_t>(size)) : "-";
}

// What a window holds, one line per entry (the names of its folders, its
// name, its comments; for a clip its file, whether offline, and its markers),
// sorted: entries that sort alike may come in either order.
std::string Contents(HWND window) {
    WindowInstance* instance = GetInstance(window);
    if (!instance) return "";
    std::vector<std::string> lines;
    std::vector<std::string> folders;
    ItemWalk walk(instance->items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        folders.resize(static_cast<size_t>(walk.depth() - 1));
        char name[kNameBufferSize] = {};
        uint8_t flag = 0;
        GetItemName(&item, name, &flag);
        std::string line;
        for (const std::string& f : folders) line += f + "/";
        line += std::string(name) + "|" + BytesOf(item.comments);
        if (IsClip(item)) {
            FileSpec spec{};
            FileRef file = HostGetClipFile(item.clipId);
            HostGetFileSpec(file, &spec);
            spec.path[sizeof spec.path - 1] = 0;
            line += std::string("|") + spec.path + (IsFileOffline(file) ? "|offline" : "|online");
            for (int16_t m = 0; m < 12; ++m) line += " " + std::to_string(HostGetClipMarker(item.clipId, m, 600));
        } else {
            folders.push_back(name);
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

void CloseAll() {
    w16::PumpMessages();
    for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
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
    std::string read = Contents(window);
    bool saved = window && GetInstance(window) &&
                 HostSendHandlerMessage(kTypeHIDE, kMsgSave, 0, GetInstance(window)->fileRef, window, 0) == 1;
    CloseAll();
    if (saved) {
        window = 0;
        kv::OpenModuleWindow(kTypeLIBR, s.libraryPath.c_str(), &window);
        std::string reread = Contents(window);
        CloseAll();
        if (reread != read) {
            std::fprintf(stderr, "library_file_fuzz: saved and read again, the library changed:\n%s\nwas:\n%s\n",
                         reread.c_str(), read.c_str());
            std::abort();
        }
    }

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
