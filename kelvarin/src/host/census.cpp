// The leak census: what is alive now that a scenario may have left behind.
// The host's own blocks, windows, drawing objects and what the clipboard
// holds are not counted.
#include "host/census_state.h"

#include "core/clips.h"
#include "core/file_refs.h"
#include "core/memory.h"
#include "core/transfer_record.h"
#include "core/window_list.h"
#include "host/host_state.h"

#include <win16/headless.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace kv {
namespace {

// Counts what is alive and subtracts what the host and the clipboard account for, so that two
// counts can be compared. NoteHostObjects records the host's drawing objects and device contexts,
// and NoteHostGdiObjects adjusts that record later. TakeCensus uses it for the net figures, and
// LeakReport takes a new census and describes each count that rose above the baseline. The noted
// figures are static and shared by all callers, so they must be up to date before a baseline is
// taken.
struct HostObjects {
    int deviceContexts = 0;
    int gdiObjects = 0;
};

HostObjects& Held() {
    static HostObjects held;
    return held;
}

// Counts the windows below this one at all depths, without the window itself.
int Descendants(HWND window) {
    int count = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count += 1 + Descendants(child);
    return count;
}

// The host's own windows: the permanent ones with what they hold, but not
// the module's windows inside the main window.
int HostOwnedWindows() {
    int count = 0;
    for (HWND w : PermanentHostWindows()) {
        ++count;
        // The frame window counts as one, but its children are left in the census because module
        // windows live there.
        if (w != Host().frameWindow) count += Descendants(w);
    }
    return count;
}

// Clip and file references that only the clipboard keeps alive.
void ClipboardOnly(int* clips, int* files) {
    *clips = 0;
    *files = 0;
    std::map<FileRef, int> clipsOfFile;
    for (const ClipboardHold& hold : ClipboardHolds()) {
        ++*clips;
        ++clipsOfFile[HostGetClipFile(hold.clip)];
    }
    for (auto [file, count] : clipsOfFile) {
        // A file is held by the clipboard alone when its references equal the clipboard's clips on
        // it. Two such clips and two references exclude the file; a third reference means someone
        // else uses it, and it stays counted.
        if (FileReferences(file) == static_cast<uint32_t>(count)) ++*files;
    }
}

}  // namespace

// Replaces the noted figures with the current totals, so deltas reported earlier are overwritten.
void NoteHostObjects() {
    w16::Census c = w16::Count();
    Held().deviceContexts = c.deviceContexts;
    Held().gdiObjects = c.gdiObjects;
}

void NoteHostGdiObjects(int delta) { Held().gdiObjects += delta; }

Census TakeCensus() {
    Census c;
    CheckMovedBlocks();
    c.handles = LiveModuleBlocks();
    c.pointers = LivePointers();
    int clipboardClips = 0, clipboardFiles = 0;
    ClipboardOnly(&clipboardClips, &clipboardFiles);
    c.clips = LiveClips() - clipboardClips;
    c.fileRefs = LiveFileRefs() - clipboardFiles;
    c.moduleWindows = static_cast<int>(ModuleWindows().size());
    // If win16 is not running there is nothing to ask, and the window and drawing fields keep
    // their initial values.
    if (w16::Started()) {
        w16::Census w = w16::Count();
        c.windows = w.windows - HostOwnedWindows();
        c.deviceContexts = w.deviceContexts - Held().deviceContexts;
        c.gdiObjects = w.gdiObjects - Held().gdiObjects;
    }
    c.openFiles = OpenFileCount();
    return c;
}

namespace {

std::string WindowDescription(HWND w) {
    char title[100] = {};
    char cls[64] = {};
    GetWindowText(w, title, sizeof title);
    GetClassName(w, cls, sizeof cls);
    return std::string(cls) + " \"" + title + "\"";
}

std::string LiveClipNames() {
    std::string names;
    int shown = 0;
    // Lists the first eight live clips by number to keep the report short. These need not be the
    // ones left behind.
    for (int id = 1; id <= 65535 && shown < 8; ++id) {
        HostClipRecord* r = HostGetClipRecord(static_cast<ClipId>(id));
        if (!r) continue;
        names += (shown++ ? ", " : "") + std::to_string(id) + " \"" + r->name + "\" (" + std::to_string(ClipReferences(id)) + " refs)";
    }
    return names;
}

void Line(std::string* report, const char* kind, int now, int before, const std::string& detail = "") {
    // A count that stayed or fell adds nothing. With 3 before and 5 now, the line says 2 left
    // alive.
    if (now <= before) return;
    *report += std::string(kind) + ": " + std::to_string(now - before) + " left alive (" + std::to_string(now) +
               " now, " + std::to_string(before) + " before)";
    if (!detail.empty()) *report += ": " + detail;
    *report += "\n";
}

}  // namespace

// Returns an empty string when no count rose above the baseline.
std::string LeakReport(const Census& baseline) {
    Census now = TakeCensus();
    std::string report;
    std::string blocks;
    if (now.handles > baseline.handles) {
        blocks = "the newest are blocks of";
        // Names at most six sizes, and no more than the number of extra blocks.
        for (int32_t size : NewestModuleBlockSizes(static_cast<size_t>(std::min(now.handles - baseline.handles, 6))))
            blocks += " " + std::to_string(size);
        blocks += " bytes";
    }
    Line(&report, "handles", now.handles, baseline.handles, blocks);
    Line(&report, "pointers", now.pointers, baseline.pointers);
    Line(&report, "clips", now.clips, baseline.clips, now.clips > baseline.clips ? LiveClipNames() : "");
    Line(&report, "file references", now.fileRefs, baseline.fileRefs);
    std::string windows;
    if (now.moduleWindows > baseline.moduleWindows) {
        // Names all module windows now open, including those already there at the baseline.
        for (HWND w : ModuleWindows()) windows += (windows.empty() ? "" : ", ") + WindowDescription(w);
    }
    Line(&report, "module windows", now.moduleWindows, baseline.moduleWindows, windows);
    Line(&report, "windows", now.windows, baseline.windows);
    Line(&report, "device contexts", now.deviceContexts, baseline.deviceContexts);
    Line(&report, "drawing objects", now.gdiObjects, baseline.gdiObjects);
    Line(&report, "open files", now.openFiles, baseline.openFiles);
    return report;
}

}  // namespace kv
