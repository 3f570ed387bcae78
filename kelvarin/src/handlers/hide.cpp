// The HIDE handler: the host's hidden window that keeps undo, window
// preferences, the list of window titles (the Window menu) and makes new
// documents.
//
//   code  what the host does                                  answer
//   10    a window's title appears (p1 title, p2 second text)  0
//   11    a window's title goes (p1 title)                     0
//   78    a new untitled document: p2 = -1                     1
//   76    save the library window p3 (document p2)              1 saved, 0 not (library_save.cpp)
//   77    the same under a name asked for first                1 saved, 0 not
//   79    may a clip be added                                  1
//   109   names the Undo command after the kind p1 (bit 15: Redo)   0
//   105   every module window drops its undo (message 106)     0
//   113   store p4 bytes at p3 as preferences of type p1, key p2     0
//   114   fill p3 with up to p4 bytes stored for type p1, key p2     0 when stored, 1 when not
//   115   go on with a long job                                0 (go on)
//   116   a library's reading left part of file p1 out          0 (library_save_check.cpp)
//   17    show clip p1 in the clip viewer (Open Selection)     1 shown, 0 not
//   146   rename clip p1 in the host's rename dialog             1 renamed or kept, 0 cancelled
//   81    clip p1's mark changed: its rows redraw               0
//   73    the properties dialog of clip p1                     1
//   131   the speed dialog of clip p1 (p2 the frame rate)      1 set or kept, 0 cancelled
//   75    open clip p1's media file in the default application 1 handed over, 0 not
//         (the clip commands: clip_commands.cpp)
//   168   the new-project dialog: p1 settings (2101 bytes), p2 name (29 bytes),
//         p3 the title's string (index low, list high), p4 a 32-bit value   1 OK, 0 cancelled
//   any other                                                 0
#include "handlers/handlers.h"

#include "core/dialogs.h"
#include "host/host_state.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace kv {
namespace {

constexpr int kPrefsLimit = 4096;
constexpr int kNewProjectSettingsSize = 2101;
constexpr int kNewProjectNameSize = 29;

struct HideState {
    std::map<std::pair<TypeCode, int32_t>, std::vector<uint8_t>> prefs;
    std::vector<std::string> titles;
};

HideState& State() {
    static HideState state;
    return state;
}

void DropAllUndo() {
    for (HWND w : ModuleWindows()) {
        if (IsModuleWindow(w)) HostSendWindowMessage(w, kMsgDropUndo, 0, 0, 0, 0);
    }
}

int16_t StorePrefs(const HandlerMessage& m) {
    auto* data = reinterpret_cast<const uint8_t*>(m.p3);
    int32_t size = static_cast<int32_t>(m.p4);
    if (!data || size <= 0 || size > kPrefsLimit) return 1;
    State().prefs[{static_cast<TypeCode>(m.p1), static_cast<int32_t>(m.p2)}] = std::vector<uint8_t>(data, data + size);
    return 0;
}

int16_t LoadPrefs(const HandlerMessage& m) {
    auto it = State().prefs.find({static_cast<TypeCode>(m.p1), static_cast<int32_t>(m.p2)});
    auto* out = reinterpret_cast<uint8_t*>(m.p3);
    if (it == State().prefs.end() || !out || m.p4 <= 0) return 1;
    size_t size = std::min(it->second.size(), static_cast<size_t>(m.p4));
    std::memcpy(out, it->second.data(), size);
    return 0;
}

// The new-project dialog: a name and a frame rate.
struct NewProjectRun {
    char title[256];
    char name[kNewProjectNameSize];
    int16_t frameRate;
};

BOOL NewProjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<NewProjectRun*>(GetWindowLong(dialog, GWL_USERDATA));
    switch (message) {
        case WM_INITDIALOG: {
            run = reinterpret_cast<NewProjectRun*>(lParam);
            SetWindowLong(dialog, GWL_USERDATA, lParam);
            if (run->title[0]) SetWindowText(dialog, run->title);
            SetDlgItemText(dialog, kDialogPathField, run->name);
            int checked = run->frameRate == 24 ? 21 : run->frameRate == 25 ? 22 : 23;
            CheckRadioButton(dialog, 21, 23, checked);
            HostCenterDialog(dialog);
            return TRUE;
        }
        case WM_COMMAND:
            if (wParam == IDOK) {
                char name[256];
                GetDlgItemText(dialog, kDialogPathField, name, sizeof name);
                HostCleanText(name, kNewProjectNameSize - 1);
                if (!name[0]) {
                    HostBeep();
                    return TRUE;
                }
                std::memset(run->name, 0, sizeof run->name);
                std::memcpy(run->name, name, std::strlen(name));
                run->frameRate = IsDlgButtonChecked(dialog, 21) ? 24 : IsDlgButtonChecked(dialog, 22) ? 25 : 30;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

int16_t RunNewProject(const HandlerMessage& m) {
    auto* settings = reinterpret_cast<uint8_t*>(m.p1);
    auto* name = reinterpret_cast<char*>(m.p2);
    auto* value = reinterpret_cast<int32_t*>(m.p4);
    NewProjectRun run{};
    HostGetIndString(run.title, static_cast<int16_t>(HIWORD(static_cast<DWORD>(m.p3))),
                     static_cast<int16_t>(LOWORD(static_cast<DWORD>(m.p3))));
    char untitled[256];
    HostGetIndString(untitled, kTextStrings, kUntitledName);
    std::memcpy(run.name, untitled, std::min(std::strlen(untitled), sizeof run.name - 1));
    run.frameRate = Host().globals.projectFrameRate;
    int result = RunHostDialog(kNewProjectDialog, HostGetFrameWindow(), NewProjectProc, reinterpret_cast<LPARAM>(&run));
    if (result != IDOK) return 0;
    if (name) {
        std::memset(name, 0, kNewProjectNameSize);
        std::memcpy(name, run.name, std::strlen(run.name));
    }
    if (settings) {
        std::memset(settings, 0, kNewProjectSettingsSize);
        std::memcpy(settings, &run.frameRate, sizeof run.frameRate);
    }
    if (value) *value = HostTimeBaseValue(run.frameRate);
    return 1;
}

// The Undo command takes the name of what the next Undo undoes (or re-does).
void NameUndoCommand(intptr_t p1) {
    constexpr int16_t kRedoOffset = 100;
    constexpr uint16_t kRedoBit = 0x8000;
    auto kind = static_cast<uint16_t>(p1);
    int16_t index = static_cast<int16_t>((kind & ~kRedoBit) + 1 + ((kind & kRedoBit) ? kRedoOffset : 0));
    char text[256];
    HostGetIndString(text, kUndoNameStrings, index);
    if (!text[0]) HostGetIndString(text, kUndoNameStrings, (kind & kRedoBit) ? kRedoOffset : 1);
    if (Host().menuBar) HostSetMenuItemText(Host().menuBar, kCmdUndo, text);
}

void AddTitle(const char* title) {
    if (title) State().titles.emplace_back(title);
}

void RemoveTitle(const char* title) {
    if (!title) return;
    auto& titles = State().titles;
    auto it = std::find(titles.begin(), titles.end(), std::string(title));
    if (it != titles.end()) titles.erase(it);
}

}  // namespace

int16_t HideHandler(HWND, HandlerMessage* m) {
    int16_t answer = 0;
    if (TakeMessage(kTypeHIDE, m, &answer)) return answer;
    switch (m->code) {
        case kMsgTitleShown: AddTitle(reinterpret_cast<const char*>(m->p1)); return 0;
        case kMsgTitleWithdrawn: RemoveTitle(reinterpret_cast<const char*>(m->p1)); return 0;
        case kMsgNewDocument: m->p2 = -1; return 1;
        case kMsgSave: return SaveLibraryWindow(*m, false);
        case kMsgSaveAs: return SaveLibraryWindow(*m, true);
        case kMsgMayAddClip: return 1;
        case kMsgUndoName: NameUndoCommand(m->p1); return 0;
        case kMsgDropAllUndo: DropAllUndo(); return 0;
        case kMsgStorePrefs: return StorePrefs(*m);
        case kMsgLoadPrefs: return LoadPrefs(*m);
        case kMsgContinueReading: return 0;
        case kMsgReadingIncomplete: NoteIncompleteReading(*m); return 0;
        case kMsgRunNewProject: return RunNewProject(*m);
        case kMsgShowInClipWindow: return OpenClipViewer(static_cast<ClipId>(m->p1), false) ? 1 : 0;
        case kMsgRenameClip:
        case kMsgClipMarkChanged:
        case kMsgOpenClip:
        case kMsgClipTiming:
        case kMsgClipSound: return RunClipCommand(*m);
        default: return 0;
    }
}

void ClearStoredPreferences() { State().prefs.clear(); }

std::vector<std::string> WindowMenuTitles() { return State().titles; }

void ResetHide() {
    State().prefs.clear();
    State().titles.clear();
}

}  // namespace kv
