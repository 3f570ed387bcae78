// Window records: creation and destruction, the tree and z-order, window
// words and longs, texts. Positions and show states are in placement.cpp.
//
// Index
//   1. Records and the desktop
//   2. CreateWindow
//   3. DestroyWindow
//   4. Tree queries
//   5. Window data
#include "internal/gdi.h"
#include "internal/hooks.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace w16 {

// ===========================================================================
// 1. Records and the desktop
// ===========================================================================

namespace {

// Owns the window records and links them into a tree by handle, with the desktop at the root and
// each children list ordered from top to bottom. Creating and destroying windows sends messages,
// and a window procedure may destroy windows in reply, so code that still needs a record looks it
// up again afterwards. A destroyed record moves from live to destroyed and is freed only once the
// outermost WindowManagerCall ends, which keeps pointers held further up the stack readable.
// Changes to the tree are followed by BumpLayout.
struct WindowStore {
    std::unordered_map<HWND, std::unique_ptr<Window>> live;
    std::vector<std::unique_ptr<Window>> destroyed;
    HWND desktop = 0;
    int depth = 0;
};

WindowStore& Store() {
    static WindowStore store;
    return store;
}

// Paints the background itself and returns 1 to say it is erased, or 0 if wParam names no device
// context. Everything else takes the default path.
LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        DeviceContext* dc = GetDcRecord(static_cast<HDC>(wParam));
        if (!dc) return 0;
        FillRectWith(dc, {0, 0, ScreenWidth(), ScreenHeight()}, GetSysColor(COLOR_BACKGROUND));
        return 1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

Window* GetWindowRecord(HWND hwnd) { return Lookup<Window>(hwnd, ObjectKind::Window); }
HWND DesktopHandle() { return Store().desktop; }
Window* Desktop() { return GetWindowRecord(Store().desktop); }
bool IsTopLevel(const Window* w) { return w && w->parent == Store().desktop && w->handle != Store().desktop; }

// Climbs until the parent is the desktop: for a button in a panel in a frame it returns the frame.
// A broken chain gives null.
Window* TopLevelOf(Window* w) {
    while (w && w->parent && w->parent != Store().desktop) w = GetWindowRecord(w->parent);
    return w;
}

// Calls nest. A DestroyWindow made by a procedure during CreateWindow takes the depth from 1 to 2
// and back to 1, so the record CreateWindow still points to is not freed yet.
WindowManagerCall::WindowManagerCall() { ++Store().depth; }
WindowManagerCall::~WindowManagerCall() {
    if (--Store().depth == 0) CollectDestroyedWindows();
}

void CollectDestroyedWindows() {
    // The depth is tested here as well, so a call made in the middle of an operation frees
    // nothing.
    if (Store().depth == 0) Store().destroyed.clear();
}

// Visits a window before its children. The child handles are copied because f may change the list,
// and a child that has gone by its turn looks up as null and is skipped.
void ForEachInTree(Window* w, void (*f)(Window*, void*), void* context) {
    if (!w) return;
    f(w, context);
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) ForEachInTree(GetWindowRecord(c), f, context);
}

// A window counts as part of its own subtree; SetParent relies on this to refuse a window as its
// own parent.
bool IsInSubtree(HWND root, HWND hwnd) {
    for (Window* w = GetWindowRecord(hwnd); w; w = GetWindowRecord(w->parent))
        if (w->handle == root) return true;
    return false;
}

int LiveWindowCount() {
    int n = static_cast<int>(Store().live.size());
    // The desktop has a record but is not counted, so five records mean four windows.
    return Store().desktop ? n - 1 : n;
}

// Builds the desktop by hand, because CreateWindow needs an existing desktop to put windows under.
void StartWindowManager() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = "#desktop";
    // A class brush may be a system colour index plus one; the one keeps index 0 apart from no
    // brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    RegisterClass(&wc);
    auto w = std::make_unique<Window>();
    w->cls = FindClass("#desktop", 0);
    w->proc = DesktopProc;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = {0, 0, ScreenWidth(), ScreenHeight()};
    w->handle = NewHandle(ObjectKind::Window, w.get());
    w->cls->liveWindows++;
    Store().desktop = w->handle;
    // std::move is only a cast here, so w->handle can still be read for the key before the
    // assignment takes the record.
    Store().live[w->handle] = std::move(w);
    BumpLayout();
}

void StopWindowManager() {
    WindowStore& s = Store();
    // Whatever a window procedure creates during the teardown goes the same way.
    constexpr int kMostRounds = 100000;
    // Takes the front child afresh each round, so windows created meanwhile are found too. The
    // bound ends the loop even if a procedure makes a new window for each one destroyed.
    for (int round = 0; round < kMostRounds && Desktop() && !Desktop()->children.empty(); ++round) {
        HWND h = Desktop()->children.front();
        // DestroyWindow refuses a stale handle or a window already being destroyed. Unlinking it
        // here keeps the loop from meeting the same handle again.
        if (!DestroyWindow(h)) {
            auto& tops = Desktop()->children;
            tops.erase(std::remove(tops.begin(), tops.end(), h), tops.end());
        }
    }
    // The desktop goes last and by hand, since DestroyWindow refuses it.
    if (Window* d = Desktop()) {
        DestroyWindowDcs(d->handle);
        FreeHandle(d->handle);
    }
    s.live.clear();
    s.depth = 0;
    s.destroyed.clear();
    s.desktop = 0;
}

// ===========================================================================
// 2. CreateWindow
// ===========================================================================

namespace {

// The sizes Windows proposes in WM_GETMINMAXINFO before a window procedure changes them.
MINMAXINFO ProposedMinMax(const Window* w) {
    Insets in = FrameInsets(w->style, HasMenuBar(w));
    int pw = ScreenWidth(), ph = ScreenHeight();
    // A child is maximized within its parent's client area, a top-level window within the screen.
    if (Window* p = GetWindowRecord(w->parent); p && !IsTopLevel(w)) {
        IRect pc = ClientRectInWindow(p);
        pw = pc.Width();
        ph = pc.Height();
    }
    MINMAXINFO mmi{};
    // The frame is pushed outside the area so that the client fills it. With insets of 4 on every
    // side and a 640 by 480 screen, the size is 648 by 488 at position -4, -4.
    mmi.ptMaxSize = {static_cast<int16_t>(pw + in.left + in.right), static_cast<int16_t>(ph + in.top + in.bottom)};
    mmi.ptMaxPosition = {static_cast<int16_t>(-in.left), static_cast<int16_t>(-in.top)};
    // The least height is the frame alone, which leaves a client height of 0.
    mmi.ptMinTrackSize = {static_cast<int16_t>(100), static_cast<int16_t>(in.top + in.bottom)};
    mmi.ptMaxTrackSize = {static_cast<int16_t>(ScreenWidth() + in.left + in.right),
                          static_cast<int16_t>(ScreenHeight() + in.top + in.bottom)};
    return mmi;
}

}  // namespace

MINMAXINFO QueryMinMax(Window* w) {
    MINMAXINFO mmi = ProposedMinMax(w);
    // The procedure edits mmi in place through the pointer. It may also destroy the window, so w
    // is not used after this.
    SendMessage(w->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

}  // namespace w16

using namespace w16;

// Sends WM_GETMINMAXINFO (with a thick frame only), WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in
// that order, and shows the window last. It returns 0 if the window does not survive these steps.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    if (!Started()) return 0;
    WindowClass* cls = FindClass(className, instance);
    if (!cls) return 0;
    Window* parentWindow = nullptr;
    HWND owner = 0;
    if (style & WS_CHILD) {
        parentWindow = GetWindowRecord(parent);
        // A parent already being destroyed takes no new children.
        if (!parentWindow || parentWindow->destroying) return 0;
    } else {
        parentWindow = Desktop();
        if (parent) {
            Window* o = GetWindowRecord(parent);
            if (!o) return 0;
            // An owner is always a top-level window: naming a button as parent makes the window
            // around it the owner. Naming the desktop means no owner.
            owner = o->handle == DesktopHandle() ? 0 : TopLevelOf(o)->handle;
        }
    }
    WindowManagerCall call;
    auto record = std::make_unique<Window>();
    Window* w = record.get();
    w->cls = cls;
    w->proc = cls->proc;
    bool wantVisible = style & WS_VISIBLE;
    bool wantMinimized = style & WS_MINIMIZE;
    bool wantMaximized = style & WS_MAXIMIZE;
    // The show states are held back, so the window stays hidden while it is being created and
    // ShowWindow makes the change at the end.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (!(style & WS_CHILD)) w->style |= WS_CLIPSIBLINGS;
    w->parent = parentWindow->handle;
    w->owner = owner;
    // A negative size counts as 0: x 10 with width -5 gives left and right both 10.
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->normalRect = w->rect;
    w->instance = instance;
    // The same argument is a control id for a child and a menu handle for any other window.
    if (style & WS_CHILD)
        w->id = menuOrId;
    else
        w->menu = menuOrId;
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->handle = NewHandle(ObjectKind::Window, w);
    // The record is still owned locally here, so returning frees it.
    if (!w->handle) return 0;
    HWND hwnd = w->handle;
    // This must come before the first message, because the rest of the code finds the window
    // through the store. Moving the unique_ptr leaves w valid.
    Store().live[hwnd] = std::move(record);
    cls->liveWindows++;
    // The front of the list is the top of the z-order, so a new window starts above its siblings.
    parentWindow->children.insert(parentWindow->children.begin(), hwnd);
    if (cls->style & CS_OWNDC) {
        if (DeviceContext* dc = NewWindowDc(hwnd, DcKind::Client, true)) {
            dc->ownDC = true;
            w->ownDC = dc->handle;
        }
    }
    BumpLayout();

    if (w->style & WS_THICKFRAME) {
        MINMAXINFO mmi = QueryMinMax(w);
        // The procedure may have destroyed the window while answering.
        if (!(w = GetWindowRecord(hwnd))) return 0;
        // std::clamp needs a low bound no greater than the high one, so the maximum is raised to
        // the minimum if necessary. A minimum of 100 with a maximum of 80 gives a width of 100.
        int cw = std::clamp(w->rect.Width(), static_cast<int>(mmi.ptMinTrackSize.x),
                            std::max(static_cast<int>(mmi.ptMinTrackSize.x), static_cast<int>(mmi.ptMaxTrackSize.x)));
        int ch = std::clamp(w->rect.Height(), static_cast<int>(mmi.ptMinTrackSize.y),
                            std::max(static_cast<int>(mmi.ptMinTrackSize.y), static_cast<int>(mmi.ptMaxTrackSize.y)));
        w->rect.right = w->rect.left + cw;
        w->rect.bottom = w->rect.top + ch;
        w->normalRect = w->rect;
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    // Position and size are reported after the clamping above, while the style is the caller's
    // own, with the show bits still in it.
    cs.cx = static_cast<int16_t>(w->rect.Width());
    cs.cy = static_cast<int16_t>(w->rect.Height());
    cs.x = static_cast<int16_t>(w->rect.left);
    cs.y = static_cast<int16_t>(w->rect.top);
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = cls->name.c_str();
    // A procedure refuses creation with 0 here and with -1 from WM_CREATE. Either way
    // DestroyWindow takes the window down, so the procedure still sees WM_DESTROY.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!IsWindow(hwnd)) return 0;
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!(w = GetWindowRecord(hwnd))) return 0;
    IRect client = ClientRectInWindow(w);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    if (!(w = GetWindowRecord(hwnd))) return 0;
    // Measured again, because the WM_SIZE handler may have moved or resized the window.
    client = ClientRectInWindow(w);
    // WM_MOVE carries the client corner, not the window corner: a left edge of 50 with a client
    // offset of 4 is sent as 54.
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->rect.left + client.left), static_cast<WORD>(w->rect.top + client.top)));
    if (!IsWindow(hwnd)) return 0;
    // Minimized wins if both states are asked for.
    if (wantMinimized)
        ShowWindow(hwnd, wantVisible ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    else if (wantMaximized)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    // Skipped if the procedure or the calls above have already made the window visible.
    if (wantVisible && IsWindow(hwnd) && !(GetWindowRecord(hwnd)->style & WS_VISIBLE))
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : 0;
}

// ===========================================================================
// 3. DestroyWindow
// ===========================================================================

namespace {

// Takes down a window and all that depends on it. Its children are destroyed between its
// WM_DESTROY and its WM_NCDESTROY, and the record stays reachable by handle until both have been
// sent.
void DestroyTree(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    // Set before any message goes out, so a DestroyWindow made from within a procedure returns
    // FALSE instead of starting again.
    w->destroying = true;
    // Owned windows go first.
    if (IsTopLevel(w)) {
        // A copy, because each DestroyTree call removes its window from the desktop's list.
        std::vector<HWND> tops = Desktop()->children;
        for (HWND t : tops)
            if (Window* o = GetWindowRecord(t); o && o->owner == hwnd && !o->destroying) DestroyTree(t);
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // The window is looked up again after each message; if it has gone, nothing is left to do
    // here.
    if (!(w = GetWindowRecord(hwnd))) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = GetWindowRecord(c);
        if (cw && !cw->destroying) DestroyTree(c);
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    if (!(w = GetWindowRecord(hwnd))) return;
    // Children a procedure created while its parent was going away.
    while (!w->children.empty()) {
        HWND c = w->children.front();
        Window* cw = GetWindowRecord(c);
        if (cw && !cw->destroying) {
            DestroyTree(c);
        } else {
            // A handle that is dead or already being destroyed is only unlinked. Otherwise the
            // loop would find it at the front forever.
            w->children.erase(w->children.begin());
        }
        if (!(w = GetWindowRecord(hwnd))) return;
    }
    // A child's menu argument was stored as its id, so only other windows have a menu to destroy.
    if (!(w->style & WS_CHILD) && w->menu) {
        HMENU menu = w->menu;
        // Cleared first, so the record no longer names the menu while it is being destroyed.
        w->menu = 0;
        DestroyMenu(menu);
    }
    if (w->systemMenu) {
        HMENU menu = w->systemMenu;
        w->systemMenu = 0;
        DestroyMenu(menu);
    }
    DropPostedMessages(hwnd);
    DestroyWindowDcs(hwnd);
    if (Window* p = GetWindowRecord(w->parent)) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    // Leaves no record naming the dead window as its last active popup.
    for (auto& [h, other] : Store().live)
        if (other->lastActivePopup == hwnd) other->lastActivePopup = 0;
    w->cls->liveWindows--;
    // From here on the handle finds nothing, though w itself stays readable.
    FreeHandle(hwnd);
    auto it = Store().live.find(hwnd);
    // Kept rather than freed, because callers up the stack may still hold the pointer;
    // CollectDestroyedWindows frees it later.
    Store().destroyed.push_back(std::move(it->second));
    Store().live.erase(it);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle() || w->destroying) return FALSE;
    WindowManagerCall call;
    bool visible = EffectivelyVisible(w);
    // Measured while the window is still visible and in the tree; afterwards there is nothing left
    // to measure it from.
    Region covered = visible ? CoveredArea(w) : Region();
    w->destroying = true;
    ReleaseWindowState(w);
    // Looked up again in case releasing its state led to the window's end.
    if ((w = GetWindowRecord(hwnd))) {
        w->style &= ~WS_VISIBLE;
        BumpLayout();
        DestroyTree(hwnd);
    }
    BumpLayout();
    // Comes last, so that the windows beneath are invalidated with this one already out of the
    // tree.
    if (!covered.Empty()) InvalidateExposed(covered, 0);
    return TRUE;
}

// ===========================================================================
// 4. Tree queries
// ===========================================================================

BOOL IsWindow(HWND hwnd) { return GetWindowRecord(hwnd) != nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    // Stops at the first window without WS_CHILD, so a popup is not a child of its owner. A window
    // is not its own child either.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = GetWindowRecord(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle()) return 0;
    // A window without WS_CHILD answers with its owner, not with the desktop it hangs under.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle()) return 0;
    Window* np = newParent ? GetWindowRecord(newParent) : Desktop();
    // Moving a window under itself or one of its descendants would close the tree into a loop.
    if (!np || IsInSubtree(hwnd, np->handle)) return 0;
    WindowManagerCall call;
    HWND old = w->parent;
    // The old area has to be taken before the move, since that is what the move uncovers.
    Region covered = EffectivelyVisible(w) ? CoveredArea(w) : Region();
    if (Window* op = GetWindowRecord(old)) {
        auto& s = op->children;
        s.erase(std::remove(s.begin(), s.end(), hwnd), s.end());
    }
    np->children.insert(np->children.begin(), hwnd);
    w->parent = np->handle;
    BumpLayout();
    if (!covered.Empty()) InvalidateExposed(covered, hwnd);
    InvalidateWhole(w);
    // Coming from the desktop is reported as 0, the same value as a refusal.
    return old == DesktopHandle() ? 0 : old;
}

HWND GetDesktopWindow() { return DesktopHandle(); }

HWND GetTopWindow(HWND parent) {
    Window* p = parent ? GetWindowRecord(parent) : Desktop();
    if (!p || p->children.empty()) return 0;
    return p->children.front();
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return 0;
    // Child and owner are answered before the parent is needed; the other relations are positions
    // among siblings.
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    Window* p = GetWindowRecord(w->parent);
    if (!p) return 0;
    const auto& s = p->children;
    auto it = std::find(s.begin(), s.end(), hwnd);
    if (it == s.end()) return 0;
    switch (relation) {
        case GW_HWNDFIRST: return s.front();
        case GW_HWNDLAST: return s.back();
        // Next means one lower in the z-order. With children A, B, C, the next of B is C and the
        // previous is A.
        case GW_HWNDNEXT: return (it + 1 == s.end()) ? 0 : *(it + 1);
        case GW_HWNDPREV: return it == s.begin() ? 0 : *(it - 1);
        default: return 0;
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = GetWindowRecord(dialog);
    if (!d) return 0;
    // Looks at direct children only, and the topmost wins if an id occurs twice. The id is cut to
    // 16 bits, so -1 matches 65535.
    for (HWND c : d->children)
        if (Window* cw = GetWindowRecord(c); cw && cw->id == static_cast<WORD>(id)) return c;
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    return (w && (w->style & WS_CHILD)) ? w->id : 0;
}

HWND GetLastActivePopup(HWND owner) {
    Window* w = GetWindowRecord(owner);
    if (!w) return 0;
    Window* p = GetWindowRecord(w->lastActivePopup);
    // The popup counts only while it still belongs to this owner and is visible and enabled;
    // otherwise the owner itself is the answer.
    if (p && p->owner == owner && (p->style & WS_VISIBLE) && !(p->style & WS_DISABLED)) return p->handle;
    return owner;
}

// ===========================================================================
// 5. Window data
// ===========================================================================

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // Goes through the window procedure, so a window may supply its own text.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

namespace {

bool ExtraRange(const Window* w, int index, int size) {
    // Negative indexes are rejected before the cast to an unsigned type. With 6 extra bytes, a
    // 4-byte value fits at index 2 (2 + 4 = 6) but not at 3.
    return index >= 0 && static_cast<size_t>(index) + static_cast<size_t>(size) <= w->extra.size();
}

}  // namespace

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        case GWL_USERDATA: return w->userData;
        default: break;
    }
    if (!ExtraRange(w, index, 4)) return 0;
    int32_t v;
    // Copied bytewise because the offset need not be aligned. The value is signed 32 bits, so four
    // 0xFF bytes read as -1.
    std::memcpy(&v, w->extra.data() + index, 4);
    return v;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            // A null procedure is ignored, so the window always keeps one it can call.
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_STYLE:
            // Replaces every style bit, but sends no message and repaints nothing itself.
            w->style = static_cast<DWORD>(value);
            BumpLayout();
            return old;
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
        case GWL_USERDATA: w->userData = value; return old;
        default: break;
    }
    if (!ExtraRange(w, index, 4)) return 0;
    // Extra bytes hold 32 bits, so only the low half of a 64-bit value is kept; GWL_USERDATA
    // stores the full value.
    int32_t v = static_cast<int32_t>(value);
    std::memcpy(w->extra.data() + index, &v, 4);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWW_HINSTANCE: return w->instance;
        case GWW_ID: return (w->style & WS_CHILD) ? w->id : 0;
        case GWW_HWNDPARENT: return GetParent(hwnd);
        default: break;
    }
    if (!ExtraRange(w, index, 2)) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
        case GWW_HINSTANCE: w->instance = value; return old;
        case GWW_ID: w->id = value; return old;
        case GWW_HWNDPARENT:
            // Changes the owner only. A child keeps its place in the tree, which SetParent is
            // there to change.
            if (!(w->style & WS_CHILD)) w->owner = value;
            return old;
        default: break;
    }
    if (!ExtraRange(w, index, 2)) return 0;
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    // For a child the menu argument was an id, so there is no menu to report.
    return (w && !(w->style & WS_CHILD)) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    WindowManagerCall call;
    // Measured on both sides of the change, because a menu bar takes its height from the client
    // area. If 300 becomes 280, WM_SIZE follows; swapping menus of equal height sends none.
    IRect before = ClientRectInWindow(w);
    // The previous menu is only detached, not destroyed, and stays with the caller.
    w->menu = menu;
    BumpLayout();
    IRect after = ClientRectInWindow(w);
    InvalidateWhole(w);
    if (before.Width() != after.Width() || before.Height() != after.Height())
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.Width(), after.Height()));
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    // Repaints the whole non-client area, and only if there is a menu bar to show.
    if (w && HasMenuBar(w)) PaintNonClient(w);
}
