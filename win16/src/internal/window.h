// The window manager's records and the operations its parts share: the
// window tree, geometry, visibility, visible regions and invalidation.
#pragma once

#include "internal/handles.h"
#include "internal/region.h"

#include <win16/windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace w16 {

struct WindowClass {
    std::string name;
    std::string menuName;   // the menu name when it is a text
    LPCSTR menuNameRaw = nullptr;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    ATOM atom = 0;
    int liveWindows = 0;
};

struct ScrollBarState {
    int min = 0;
    int max = 100;
    int pos = 0;
};

struct Window {
    HWND handle = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;               // the desktop for top-level windows
    HWND owner = 0;
    std::vector<HWND> children;    // z-order, topmost first
    IRect rect;                    // window rectangle in the parent's client coordinates
    IRect normalRect;              // the restored rectangle while minimised or maximised
    bool hasIconPos = false;
    POINT iconPos{0, 0};
    std::string text;
    HINSTANCE instance = 0;
    WORD id = 0;
    HMENU menu = 0;
    HMENU systemMenu = 0;          // GetSystemMenu's copy, destroyed with the window
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;
    Region update;                 // client coordinates
    bool erasePending = false;
    bool framePending = false;     // the non-client area needs WM_NCPAINT
    bool captionLit = false;       // a child told by WM_NCACTIVATE that it is the active one
    bool destroying = false;
    ScrollBarState vscroll;
    ScrollBarState hscroll;
    HWND lastActivePopup = 0;
    HDC ownDC = 0;                 // CS_OWNDC
};

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

Window* GetWindowRecord(HWND hwnd);  // null for anything but a live window
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
HWND DesktopHandle();
Window* Desktop();
bool IsTopLevel(const Window* w);    // a child of the desktop
Window* TopLevelOf(Window* w);
// Windows whose records may still be on the stack; freed when no message is being sent.
void CollectDestroyedWindows();
// Held by every call that keeps window records across messages it sends.
struct WindowManagerCall {
    WindowManagerCall();
    ~WindowManagerCall();
    WindowManagerCall(const WindowManagerCall&) = delete;
    WindowManagerCall& operator=(const WindowManagerCall&) = delete;
};
// Calls f(Window*) for the window and every descendant, parents first.
void ForEachInTree(Window* w, void (*f)(Window*, void*), void* context);
bool IsInSubtree(HWND root, HWND hwnd);
// WM_MOVE and WM_SIZE, unless the flags say the window did not move or change size.
void SendSizeAndMove(HWND hwnd, UINT swpFlags);
// WM_GETMINMAXINFO: the proposals, as the window procedure left them.
MINMAXINFO QueryMinMax(Window* w);

// ---------------------------------------------------------------------------
// Geometry (screen coordinates unless named otherwise)
// ---------------------------------------------------------------------------

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The non-client parts of a window of this style, as AdjustWindowRect adds them.
Insets FrameInsets(DWORD style, bool menuBar);
bool HasMenuBar(const Window* w);
// The parts of the non-client area, in window coordinates.
struct CaptionLayout {
    IRect caption;  // its bottom line included
    IRect sysMenu;
    IRect minBox;
    IRect maxBox;
};
CaptionLayout LayoutCaption(const Window* w);
IRect VScrollRect(const Window* w);
IRect HScrollRect(const Window* w);
IRect MenuBarRect(const Window* w);
int NonClientHitTest(const Window* w, POINT screen);
bool HasCaption(const Window* w);
bool HasVScroll(const Window* w);
bool HasHScroll(const Window* w);
IRect ClientRectInWindow(const Window* w);  // relative to the window rectangle's top-left
IRect WindowRectScreen(const Window* w);
IRect ClientRectScreen(const Window* w);
POINT ClientOriginScreen(const Window* w);

// WS_VISIBLE on the window and every ancestor.
bool EffectivelyVisible(const Window* w);
// What a DC of the window may draw into: the client area (or the whole window)
// inside every ancestor's client area, minus siblings above where clipping of
// siblings applies, minus visible children for WS_CLIPCHILDREN.
Region VisibleRegion(const Window* w, bool clientOnly);
// The screen area the window and its children cover.
Region CoveredArea(const Window* w);
// Rises on every change of the window layout; DCs recompute their clipping then.
uint32_t LayoutGeneration();
void BumpLayout();

// ---------------------------------------------------------------------------
// Invalidation and painting
// ---------------------------------------------------------------------------

// Adds to the update region (client coordinates), and to children's where the
// window does not clip them.
void InvalidateClient(Window* w, const Region& clientArea, bool erase);
// Invalidates the whole window, frame and children included.
void InvalidateWhole(Window* w);
// Repaints what a change uncovered: every visible window but the subtree of skip
// gets the part of area (screen) that it can draw into.
void InvalidateExposed(const Region& area, HWND skip);
// Draws the frame, caption, menu bar and scroll bars.
void PaintNonClient(Window* w);
// The titles of a menu bar and where they lie, in window coordinates.
struct MenuBarItem {
    IRect box;
    std::string text;
    int mnemonic = -1;  // the underlined character of text, or -1
};
std::vector<MenuBarItem> LayoutMenuBar(const Window* w);
// A menu item's text as drawn: without its & marks ("&&" is one &), the key
// named after its tab, and the index in text of the character after a single
// &, its mnemonic (drawn underlined), or -1.
struct MenuLabelParts {
    std::string text;
    std::string key;
    int mnemonic = -1;
};
MenuLabelParts ReadMenuLabel(HMENU menu, UINT item, UINT flags);
std::pair<std::string, std::string> MenuLabel(HMENU menu, UINT item, UINT flags);
// Draws a menu text with its top left at device (x, y) in the DC's text colour, the mnemonic underlined.
struct DeviceContext;
void DrawMenuText(DeviceContext* dc, int x, int y, const std::string& text, int mnemonic, const IRect* clip);
// The title of the window's menu bar whose popup is open now, or -1 (menus/).
int OpenMenuBarItem(HWND window);
void PaintCaption(Window* w, bool active);
bool IsCaptionActive(const Window* w);
// The next window that needs WM_PAINT (parents before children), or 0.
HWND FindWindowToPaint(HWND filter);
// Sends WM_PAINT now to the window and its children that need it.
void UpdateNow(Window* w);

// ---------------------------------------------------------------------------
// Focus and activation (focus.cpp)
// ---------------------------------------------------------------------------

// A window going away lets go of focus, capture, activation and the system-modal state.
void ReleaseWindowState(Window* w);
// The active window (in w's subtree) hides: the next visible sibling of w becomes active.
void ActivateOtherThan(Window* w);
void ResetFocusState();
HWND SysModalWindow();

// ---------------------------------------------------------------------------
// Input (input.cpp)
// ---------------------------------------------------------------------------

// The window a pointer event at the screen point goes to (before capture), with
// disabled top-level windows included so that clicks on them can be refused.
HWND WindowAtPoint(POINT screen, bool includeDisabledTop);
// Records the key and button state a removed input message carries (GetKeyState).
void NoteInputMessage(const MSG& msg);
// Whether the key-up removed last released Alt pressed on its own: no other
// key or button went down while it was held (it then enters the menu bar).
bool MenuKeyReleasedAlone();
void ResetInputState();
bool KeyHeld(int vk);
// The next step of the script, as PollInput takes it but never waiting for a
// desktop: false when none is queued.
bool TakeInputStep();
// Releases the buttons held (the script ran dry, or the desktop went away).
void ReleaseHeldButtons();

// ---------------------------------------------------------------------------
// Messages (messages.cpp)
// ---------------------------------------------------------------------------

void DropPostedMessages(HWND hwnd);
// The number of posted messages, and dropping the mouse messages posted after such a count
// (a modal loop of the window manager eats the mouse input it follows).
size_t PostedCount();
void DropMouseMessagesAfter(size_t count);
// Posts ahead of everything queued (the character TranslateMessage makes of a key).
void PostFront(const MSG& msg);
void ResetMessageState();
void AdvanceTicks();

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

void StartWindowManager();
void StopWindowManager();
void ResetClasses();
int LiveWindowCount();

}  // namespace w16
