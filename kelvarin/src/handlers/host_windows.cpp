// The host's windows: the main frame window with its menu bar, and the
// hidden windows of the host's handlers. The frame turns the menu into the
// module's messages 12 (menu state, when a menu opens) and 13 (a command),
// sent to the active module window, as the host does for a person.
#include "handlers/comp_state.h"
#include "handlers/handlers.h"

#include "core/desktop_clipboard.h"
#include "host/host_state.h"
#include "host/journal.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

namespace kv {
namespace {

HWND MenuTarget() {
    HWND active = ActiveModuleWindow();
    if (active && IsModuleWindow(active)) return active;
    std::vector<HWND> windows = ModuleWindows();
    return windows.empty() ? 0 : windows.front();
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITMENU:
            UpdateMenuState();
            return 0;
        case WM_COMMAND:
            if (HIWORD(static_cast<DWORD>(lParam)) == 0 && LOWORD(static_cast<DWORD>(lParam)) == 0) {
                if (!RunFileCommand(wParam)) RunMenuCommand(wParam);
                return 0;
            }
            break;
        case kFrameImportDropped:
            ImportPendingDrop();
            return 0;
        case WM_CLOSE:
            // The host stops through StopHost; closing the main window is the File menu's Quit.
            RunFileCommand(kCommandQuit);
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        HostCloseWindow(window);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

HWND CreateHandlerWindow(TypeCode type, HostHandlerProc handler, const char* title) {
    HWND window = CreateWindow(kHostWindowClass, title, WS_CHILD, 0, 0, 0, 0, Host().frameWindow, 0, kHostInstance, nullptr);
    if (window) {
        AddHostWindow(window, type, handler, false, true);
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return window;
}

}  // namespace

void RegisterHostWindowClasses() {
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = kHostInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kFrameWindowClass;
    RegisterClass(&wc);

    wc.lpfnWndProc = HostWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHostWindowClass;
    RegisterClass(&wc);
    RegisterViewerClass();
}

void UnregisterHostWindowClasses() {
    UnregisterViewerClass();
    UnregisterClass(kFrameWindowClass, kHostInstance);
    UnregisterClass(kHostWindowClass, kHostInstance);
    UnregisterClass(kConstructionClass, kHostInstance);
}

void CreateHandlerWindows() {
    HostState& h = Host();
    h.hideWindow = CreateHandlerWindow(kTypeHIDE, HideHandler, "HIDE");
    h.statWindow = CreateHandlerWindow(kTypeSTAT, StatHandler, "Status");
    h.clipWindow = CreateHandlerWindow(kTypeClipWindow, ClipWindowHandler, "Clip");
}

void ResetHandlers() {
    ClearHandlerAnswers();
    ResetHide();
    ResetComp();
    ResetStat();
    ResetSaving();
}

// The commands a window type takes part in: its MFLG list (a u16, the type's
// four characters, a zero byte, thirteen u16 command ids).
std::vector<UINT> WindowTypeCommands(TypeCode type) {
    constexpr uint16_t kFirstList = 1;
    constexpr uint16_t kLastList = 16;
    constexpr uint32_t kIdsAt = 7;
    constexpr uint32_t kIdCount = 13;
    std::vector<UINT> ids;
    for (uint16_t n = kFirstList; n <= kLastList; ++n) {
        const KvxResource* list = FindModuleResource(kResMFLG, n);
        if (!list || list->size < kIdsAt + 2 * kIdCount) continue;
        const uint8_t* b = list->data;
        TypeCode listType = (static_cast<TypeCode>(b[2]) << 24) | (static_cast<TypeCode>(b[3]) << 16) |
                            (static_cast<TypeCode>(b[4]) << 8) | static_cast<TypeCode>(b[5]);
        if (listType != type) continue;
        for (uint32_t i = 0; i < kIdCount; ++i) {
            UINT id = b[kIdsAt + 2 * i] | (b[kIdsAt + 2 * i + 1] << 8);
            if (id) ids.push_back(id);
        }
    }
    return ids;
}

// The host grays and unchecks every command of its menus, enables the
// commands of the active window's MFLG list, then lets the window enable
// (and check) what applies to it now. Save As stays enabled for every
// document, changed or not.
int16_t UpdateMenuState(MenuState which) {
    HMENU bar = Host().menuBar;
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
            UINT id = GetMenuItemID(popup, j);
            if (id == 0 || id == 0xFFFF) continue;
            EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
            CheckMenuItem(popup, id, MF_BYCOMMAND | MF_UNCHECKED);
        }
    }
    // The host's own File commands are always there.
    for (uint16_t id : {kCommandNewLibrary, kCommandNewProject, kCommandOpenLibrary, kCommandQuit}) EnableMenuItem(bar, id, MF_BYCOMMAND | MF_ENABLED);
    if (ConstructionWindow()) EnableMenuItem(bar, kCommandExportMlt, MF_BYCOMMAND | MF_ENABLED);
    HWND target = MenuTarget();
    if (!target) return 0;
    EnableMenuItem(bar, kCommandClose, MF_BYCOMMAND | MF_ENABLED);
    for (UINT id : WindowTypeCommands(ModuleWindowType(target))) EnableMenuItem(bar, id, MF_BYCOMMAND | MF_ENABLED);
    int16_t answer = HostSendWindowMessage(target, kMsgMenuState, 0, 0, 0, 0);
    // The module offers Save As only for a changed document; the host also offers it for a copy of an unchanged one.
    if (which == MenuState::HostAndWindow && IsWindow(target)) EnableMenuItem(bar, kCmdSaveAs, MF_BYCOMMAND | MF_ENABLED);
    return answer;
}

int16_t RunMenuCommand(uint16_t command) {
    // Files another program copied are pasted as a drop; the host's own clipboard goes to the module.
    if (command == kCmdPaste && PasteDesktopFiles()) return 1;
    HWND target = MenuTarget();
    if (!target) return 0;
    // What a comment editor copies or cuts goes to the desktop's clipboard too.
    const bool editorCopy = (command == kCmdCopy || command == kCmdCut) && EditingComment(target);
    const uint32_t textChanges = w16::ClipboardTextChanges();
    int16_t answer = HostSendWindowMessage(target, kMsgMenuCommand, command, 0, 0, 0);
    if (editorCopy && w16::ClipboardTextChanges() != textChanges) OfferEditorText();
    return answer;
}

}  // namespace kv
