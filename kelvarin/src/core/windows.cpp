// Windows as the host keeps them: its list of the module's and its own
// windows, the module's window records, creating and closing windows through
// the module's entry points, activation, placement and the menu bar.
//
// Index
//   1. The window list
//   2. Window records
//   3. Creating, closing and selecting windows
//   4. The life of a module window as the module reports it
//   5. Placement and geometry
//   6. The menu bar and the main window
#include "core/window_list.h"

#include "core/memory.h"
#include "handlers/handlers.h"
#include "host/host_state.h"
#include "host/journal.h"
#include "loader/loader.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace kv {
namespace {

// Keeps a map from window to what the host knows of it, on which lookup by type, closing,
// selecting and counting rest. A module window enters through HostNewWindowRecord, tied to a block
// the module can reach, and a host window through AddHostWindow with its handler. Lookups by
// window go through Find, which drops an entry whose window is gone. The active window and the one
// with the lit caption are kept beside the map. Closing a module window runs module code that may
// come back into these functions, so entries must be looked up again afterwards.
struct KnownWindow {
    bool host = false;        // one of the host's own windows
    TypeCode type = 0;        // host windows: the handler type
    HostHandlerProc handler = nullptr;
    bool document = false;    // counted among the open windows
    bool permanent = false;
    Handle record = 0;        // module windows: HostNewWindowRecord
    bool registered = false;
    bool refuseClose = false;
    bool disposing = false;   // its XDISPOSE is running
    bool placed = false;      // it took a placement stored with its document
};

// active and inUse are bare window values that Find does not clear when it drops an entry, so
// their readers test them with IsWindow.
struct WindowListState {
    std::map<HWND, KnownWindow> windows;
    HWND active = 0;
    HWND inUse = 0;  // the child whose caption shows lit
};

WindowListState& State() {
    static WindowListState state;
    return state;
}

// The pointer leads into the map: adding other windows leaves it valid, but erasing this entry
// does not. Don't hold it across a call that may destroy the window.
KnownWindow* Find(HWND window) {
    auto it = State().windows.find(window);
    if (it == State().windows.end()) return nullptr;
    if (!IsWindow(window)) {
        // The window went away without telling the host.
        State().windows.erase(it);
        return nullptr;
    }
    return &it->second;
}

// The block can be freed while the entry still names it. The generation in the handle exposes
// that, and the window then counts as having no record.
Handle LiveRecord(const KnownWindow& w) { return w.record && IsLiveHandle(w.record) ? w.record : 0; }

}  // namespace

// ===========================================================================
// 1. The window list
// ===========================================================================

void AddHostWindow(HWND window, TypeCode type, HostHandlerProc handler, bool document, bool permanent) {
    // An entry already there is reused: these five fields are overwritten, while flags such as
    // refuseClose keep their values.
    KnownWindow& w = State().windows[window];
    w.host = true;
    w.type = type;
    w.handler = handler;
    w.document = document;
    w.permanent = permanent;
}

void RemoveWindow(HWND window) {
    // Forgets the window without destroying it. active and inUse are cleared as well, so that a
    // later window given the same value does not inherit either role.
    State().windows.erase(window);
    if (State().active == window) State().active = 0;
    if (State().inUse == window) State().inUse = 0;
}

void ClearWindowList() {
    State().windows.clear();
    State().active = 0;
    State().inUse = 0;
}

TypeCode WindowType(HWND window) {
    KnownWindow* w = Find(window);
    if (!w) return 0;
    if (w->host) return w->type;
    Handle record = LiveRecord(*w);
    // The size is checked first, because a block smaller than the record would be read past its
    // end.
    if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostWindowRecord))) return 0;
    return static_cast<const HostWindowRecord*>(HostHandlePtr(record))->windowType;
}

bool IsModuleWindow(HWND window) {
    KnownWindow* w = Find(window);
    // The live record is part of the test: RefuseClose can create an entry that has none, and such
    // a window must not be taken for the module's.
    return w && !w->host && LiveRecord(*w);
}

bool TookStoredPlacement(HWND window) {
    KnownWindow* w = Find(window);
    return w && w->placed;
}

bool IsHostWindow(HWND window) {
    KnownWindow* w = Find(window);
    return w && w->host;
}

bool IsPermanentHostWindow(HWND window) {
    KnownWindow* w = Find(window);
    return w && w->host && w->permanent;
}

HostHandlerProc HostHandlerOf(HWND window) {
    KnownWindow* w = Find(window);
    return w && w->host ? w->handler : nullptr;
}

std::vector<HWND> FrameChildren() {
    std::vector<HWND> children;
    HWND frame = Host().frameWindow;
    if (!frame || !IsWindow(frame)) return children;
    // GetTopWindow starts at the front of the stacking order. The list is a snapshot, so a caller
    // can close or restack windows while going through it.
    for (HWND w = GetTopWindow(frame); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
    return children;
}

std::vector<HWND> HostDocumentWindows() {
    std::vector<HWND> found;
    for (HWND w : FrameChildren()) {
        KnownWindow* k = Find(w);
        if (k && k->host && k->document) found.push_back(w);
    }
    return found;
}

std::vector<HWND> PermanentHostWindows() {
    std::vector<HWND> found;
    for (auto& [window, w] : State().windows) {
        // IsWindow is asked directly, since Find could erase the entry the loop stands on. The
        // result follows the map's order, not the stacking order.
        if (w.host && w.permanent && IsWindow(window)) found.push_back(window);
    }
    return found;
}

bool CloseRefused(HWND window) {
    KnownWindow* w = Find(window);
    return w && w->refuseClose;
}

HWND ActiveModuleWindow() {
    HWND active = State().active;
    return active && IsWindow(active) ? active : 0;
}

void SetActiveModuleWindow(HWND window) { State().active = window; }

void ShowInUse(HWND child) {
    HWND frame = Host().frameWindow;
    HWND old = State().inUse;
    // Stored before any message goes out, so that a window procedure calling WindowInUse during
    // the change already gets the new child.
    State().inUse = child;
    // A click on a child's caption makes that child the window manager's
    // active window, whose caption shows lit whatever it is told: the child
    // shown in use takes that over.
    HWND managed = GetActiveWindow();
    // True only when another child of the frame is the active window. If the frame itself or a
    // window outside it is active, the caption is lit by message alone.
    const bool takeOver = child && managed && managed != child && managed != frame && IsChild(frame, managed);
    // The old child is told to go grey unless it is the active window about to be replaced:
    // SetActiveWindow deactivates that one itself. With child 0 the old caption goes grey and none
    // is lit.
    if (old && old != child && !(takeOver && old == managed) && IsWindow(old)) SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    if (takeOver)
        SetActiveWindow(child);
    else if (child && old != child)
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
}

HWND WindowInUse() {
    HWND w = State().inUse;
    return w && IsWindow(w) ? w : 0;
}

void RefuseClose(HWND window, bool refuse) {
    if (!IsWindow(window)) return;
    // Indexing creates an entry for a window not yet known. HostNewWindowRecord starts the entry
    // afresh, so a refusal set before that call does not survive it.
    State().windows[window].refuseClose = refuse;
}

std::vector<HWND> ModuleWindows() {
    std::vector<HWND> found;
    for (HWND w : FrameChildren()) {
        if (IsModuleWindow(w)) found.push_back(w);
    }
    return found;
}

// Unlike WindowType, this gives 0 for the host's own windows, even though they have a handler
// type.
TypeCode ModuleWindowType(HWND window) { return IsModuleWindow(window) ? WindowType(window) : 0; }

}  // namespace kv

using kv::Find;
using kv::KnownWindow;

HWND HostFindHandlerWindow(TypeCode type) {
    // WindowType answers 0 for a window it does not know, so a search for type 0 would match the
    // first unknown child.
    if (type == 0) return 0;
    // Asked for every handler message: the frame's children are walked in place, nothing is copied.
    HWND frame = kv::Host().frameWindow;
    if (!frame || !IsWindow(frame)) return 0;
    for (HWND w = GetTopWindow(frame); w; w = GetWindow(w, GW_HWNDNEXT)) {
        // The walk runs front to back, so with several windows of a type the frontmost one is
        // returned.
        if (kv::WindowType(w) == type) return w;
    }
    return 0;
}

// ===========================================================================
// 2. Window records
// ===========================================================================

Handle HostNewWindowRecord(HWND window) {
    if (!IsWindow(window)) return 0;
    Handle record = HostNewHandleClear(sizeof(HostWindowRecord));
    if (!record) return 0;
    KnownWindow& w = kv::State().windows[window];
    // Window values can be used again by the system, so whatever flags an earlier window left
    // under this value are wiped before the new record is attached.
    w = KnownWindow{};
    w.record = record;
    // The host's part of the record: the window itself, at byte 17.
    auto* r = static_cast<HostWindowRecord*>(HostHandlePtr(record));
    // Copied as bytes because offset 17 is not aligned for a window value.
    std::memcpy(r->host17, &window, sizeof window);
    return record;
}

Handle HostGetWindowData(HWND window) {
    KnownWindow* w = Find(window);
    return w && !w->host ? kv::LiveRecord(*w) : 0;
}

// ===========================================================================
// 3. Creating, closing and selecting windows
// ===========================================================================

HostErr HostCreateHandlerWindow(TypeCode creator, int32_t, TypeCode type, void* creationData, int16_t flag) {
    kv::RecordHostCall("HostCreateHandlerWindow", static_cast<intptr_t>(type), creator);
    // The construction window is the host's own and never reaches the module. Other types must be
    // ones the module serves.
    if (type == kTypeCOMP) return kv::OpenConstructionWindow(creationData) ? kErrNone : kErrModule;
    if (!kv::IsModuleType(type)) return kErrModule;
    HWND window = 0;
    uint8_t result = kv::ModuleNew(creationData, type, &window);
    // A zero result is not enough: the module must also have handed back a window that still
    // exists.
    if (result != 0 || !window || !IsWindow(window)) return kErrModule;
    // Brought to the front of its siblings, where HostFindHandlerWindow meets it before older
    // windows of its type, but without activating it.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    (void)flag;
    return kErrNone;
}

// Returns 0 when the window is closed, already gone or already being closed, 1 when the host will
// not close it or does not know it, and otherwise the module's own result. A refusal set by
// RefuseClose is tested first and so holds for host windows too.
int16_t HostCloseWindow(HWND window) {
    if (!window || !IsWindow(window)) return 0;
    if (kv::CloseRefused(window)) {
        kv::RecordHostCall("HostCloseWindow refused", window);
        return 1;
    }
    if (kv::IsPermanentHostWindow(window)) return 1;
    if (kv::IsHostWindow(window)) {
        // Taken off the list before it is destroyed, so that messages sent during the destruction
        // no longer reach its handler through the list.
        kv::RemoveWindow(window);
        DestroyWindow(window);
        kv::RecordHostCall("HostCloseWindow", window);
        return 0;
    }
    if (!kv::IsModuleWindow(window)) return 1;
    // A close asked for while the window's XDISPOSE runs is the same close.
    if (Find(window)->disposing) return 0;
    // Set for as long as the module disposes of the window, so that a nested call returns at the
    // test above instead of starting a second XDISPOSE.
    Find(window)->disposing = true;
    uint8_t result = kv::ModuleDispose(window);
    // Looked up again because the dispose may have destroyed the window, and its entry with it; a
    // pointer from before the call could dangle.
    if (KnownWindow* w = Find(window)) w->disposing = false;
    kv::RecordHostCall("HostCloseWindow", window, result);
    if (result == 0) {
        if (kv::ActiveModuleWindow() == window) kv::SetActiveModuleWindow(0);
        // A window that still exists after a zero result keeps its entry.
        if (!IsWindow(window)) kv::RemoveWindow(window);
        kv::ForgetSavedWindow(window);
    }
    // The byte is read as signed before it is widened, so 0xFF comes back as -1 and not as 255.
    return static_cast<int16_t>(static_cast<int8_t>(result));
}

void HostSelectWindow(HWND window) {
    if (!window || !IsWindow(window)) return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Recorded before the focus moves, so that code running on the focus change finds this window
    // already active and in use.
    kv::SetActiveModuleWindow(window);
    kv::ShowInUse(window);
    SetFocus(window);
    HostUpdateMenus();
}

// ===========================================================================
// 4. The life of a module window as the module reports it
// ===========================================================================

void HostRegisterWindow(HWND window) {
    // A window the host does not know is not added here. For a module window this flag decides
    // whether HostCountWindows counts it.
    if (KnownWindow* w = Find(window)) w->registered = true;
    kv::InstallControlMenu(window);
    kv::RecordHostCall("HostRegisterWindow", window);
}

void HostUnregisterWindow(HWND window) {
    if (KnownWindow* w = Find(window)) w->registered = false;
    // The entry itself stays, since the window may live on; it merely stops counting and being the
    // active one.
    if (kv::ActiveModuleWindow() == window) kv::SetActiveModuleWindow(0);
    kv::RecordHostCall("HostUnregisterWindow", window);
}

void HostNoteDocumentWindow(HWND window) {
    if (KnownWindow* w = Find(window)) w->document = true;
    kv::RecordHostCall("HostNoteDocumentWindow", window);
}

void HostNoteWindowClosing(HWND window) { kv::RecordHostCall("HostNoteWindowClosing", window); }

void HostWindowActivated() { kv::RecordHostCall("HostWindowActivated"); }

void HostWindowPlaced(HWND window) {
    // Remembered for TookStoredPlacement.
    if (KnownWindow* w = Find(window)) w->placed = true;
    kv::RecordHostCall("HostWindowPlaced", window);
}

void HostUpdateMenus() {
    kv::RecordHostCall("HostUpdateMenus");
    if (kv::Host().frameWindow && IsWindow(kv::Host().frameWindow)) DrawMenuBar(kv::Host().frameWindow);
}

int16_t HostCountWindows() {
    int count = 0;
    for (auto& [window, w] : kv::State().windows) {
        if (!IsWindow(window)) continue;
        // A module window needs both its registration and a live record, a host window its
        // document mark. Two registered module windows and one construction window make 3; a
        // permanent window without the mark adds nothing.
        if ((!w.host && w.registered && kv::LiveRecord(w)) || (w.host && w.document)) ++count;
    }
    return static_cast<int16_t>(count);
}

// ===========================================================================
// 5. Placement and geometry
// ===========================================================================

HostExtent HostGetFrameExtra(HWND window) {
    // An empty rectangle grown by the borders leaves just the borders: if it becomes -4, -23, 4,
    // 4, the extra is 8 wide and 27 high.
    RECT r{0, 0, 0, 0};
    DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    // The style is tested first because a child window has no menu bar, and GetMenu's answer for
    // one is not a menu.
    bool menu = !(style & WS_CHILD) && GetMenu(window) != 0;
    AdjustWindowRect(&r, style, menu ? TRUE : FALSE);
    return HostExtent{static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

// Gives left and top of the outer frame in the main window's client coordinates, then width and
// height of the client area. A window that does not exist gives four zeros.
void HostGetWindowPlacement(HWND window, int16_t values[4]) {
    values[0] = values[1] = values[2] = values[3] = 0;
    if (!IsWindow(window)) return;
    HostExtent extra = HostGetFrameExtra(window);
    RECT outer;
    HWND parent = GetParent(window);
    // A minimised window's current rectangle is that of its icon, so the position it would be
    // restored to is used instead.
    if (IsIconic(window)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(window, &wp);
        outer = wp.rcNormalPosition;  // in the parent's client coordinates
        if (parent != kv::Host().frameWindow && kv::Host().frameWindow) {
            MapWindowPoints(parent, kv::Host().frameWindow, reinterpret_cast<POINT*>(&outer), 2);
        }
        // The stored rectangle is the outer one, so the borders come off: 208 wide with an extra
        // of 8 gives 200, the same measure as the client size taken below.
        values[2] = static_cast<int16_t>(outer.right - outer.left - extra.width);
        values[3] = static_cast<int16_t>(outer.bottom - outer.top - extra.height);
    } else {
        GetWindowRect(window, &outer);
        // Window 0 stands for the screen, in whose coordinates GetWindowRect answers.
        MapWindowPoints(0, kv::Host().frameWindow, reinterpret_cast<POINT*>(&outer), 2);
        RECT client;
        GetClientRect(window, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        values[2] = client.right;
        values[3] = client.bottom;
    }
    values[0] = outer.left;
    values[1] = outer.top;
}

void HostMoveWindow(HWND window, int16_t left, int16_t top, int16_t repaint) {
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    SetWindowPos(window, 0, left, top, 0, 0, flags);
}

void HostSetWindowSize(HWND window, int16_t width, int16_t height) {
    // The size set here is the outer one. A client size from HostGetWindowPlacement needs the
    // result of HostGetFrameExtra added first.
    SetWindowPos(window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HostMapRect(RECT* rect, HWND from, HWND to) {
    // The rectangle is passed as its two corner points, hence the count of 2.
    if (rect) MapWindowPoints(from, to, reinterpret_cast<POINT*>(rect), 2);
}

HWND HostWindowFromPoint(int32_t screenPoint) {
    // x is in the low word and y in the high one, both signed: on a screen left of the main one a
    // low word of 0xFFF6 means -10.
    POINT pt{static_cast<int16_t>(LOWORD(static_cast<DWORD>(screenPoint))),
             static_cast<int16_t>(HIWORD(static_cast<DWORD>(screenPoint)))};
    // Climbs from the innermost window, often a control, to the module or document window around
    // it. The main window ends the climb, and 0 means that neither was found.
    for (HWND w = WindowFromPoint(pt); w; w = GetParent(w)) {
        if (kv::IsModuleWindow(w)) return w;
        KnownWindow* k = Find(w);
        if (k && k->host && k->document) return w;
        if (w == kv::Host().frameWindow) break;
    }
    return 0;
}

// Returns 1 when the message was dealt with here and 0 when it should take its usual way. The
// system uses the low four bits of a WM_SYSCOMMAND value itself, so they are masked off before the
// comparison: 0xF063 still counts as SC_CLOSE, 0xF060.
int16_t HostPreFilterWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (result) *result = 0;
    // The module's commands in its windows' control menus.
    if (message == WM_SYSCOMMAND && kv::RunControlMenuCommand(window, wParam)) return 1;
    // Closing a document from its control box asks about unsaved changes as File > Close does.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && kv::CloseDocumentBySystemCommand(window)) return 1;
    return 0;
}

// ===========================================================================
// 6. The menu bar and the main window
// ===========================================================================

void HostSetMenuItemText(HMENU menu, UINT id, const char* text) {
    if (!menu || !text) return;
    UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    if (state == 0xFFFF) return;
    // ModifyMenu replaces the item's flags along with its text, so without these a grey or ticked
    // item would lose that state on a change of wording.
    UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING | keep, id, text);
    kv::RecordHostCall("HostSetMenuItemText", id);
}

HWND HostGetFrameWindow() { return kv::Host().frameWindow; }

// The host's live globals, not a copy: what a caller writes through the pointer takes effect in
// the host at once.
HostGlobals* HostGetGlobals() { return &kv::Host().globals; }

HINSTANCE HostGetInstance() { return kv::kHostInstance; }

HINSTANCE HostGetClassInstance() { return kv::kClassInstance; }
