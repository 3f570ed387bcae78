// The Windows 3.1 programming interface as the module sees it: USER (windows,
// messages, controls, dialogs, menus, focus, input), GDI (device contexts,
// drawing objects, regions, mapping modes, printing) and COMMDLG (PrintDlg).
//
// Written for this project from what the module expects of Windows. Handles
// are 16-bit as on Windows 3.1; message parameters are pointer-sized
// (LPARAM, LRESULT) so that addresses travel whole on a 64-bit build.
// Structures that Windows defines with 16-bit ints keep 16-bit fields.
//
// Index
//   1. Basic types and helpers
//   2. Window messages, styles and constants
//   3. Controls: list box, edit control, buttons, dialogs
//   4. Window manager functions
//   5. Menus, dialogs, cursors, input
//   6. GDI
//   7. Printing and COMMDLG
//   8. Text functions of the ANSI code page
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// ===========================================================================
// 1. Basic types and helpers
// ===========================================================================

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using BOOL = int16_t;
using UINT = uint16_t;
using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using COLORREF = uint32_t;
using ATOM = uint16_t;
using LPSTR = char*;
using LPCSTR = const char*;

// Every handle is a 16-bit value; 0 is none.
using HANDLE = uint16_t;
using HWND = uint16_t;
using HINSTANCE = uint16_t;
using HMENU = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HPEN = uint16_t;
using HBRUSH = uint16_t;
using HFONT = uint16_t;
using HRGN = uint16_t;
using HPALETTE = uint16_t;
using HBITMAP = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HGLOBAL = uint16_t;

// BOOL is a signed 16-bit integer, not C++ bool, and some functions declared BOOL answer with
// other values (EnableMenuItem gives -1 for no such item). Test a result against FALSE instead of
// comparing it with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using ABORTPROC = BOOL (*)(HDC, int);
using FARPROC = void (*)();

#pragma pack(push, 1)
// Packed to 4 bytes with x first, the same order as MAKELONG(x, y). Coordinates run from -32768 to
// 32767, so an int computed outside that range changes value when it is stored here.
struct POINT {
    int16_t x;
    int16_t y;
};
struct SIZE {
    int16_t cx;
    int16_t cy;
};
// The right and bottom edges lie just outside the rectangle, so the width is right - left: (0, 0,
// 10, 10) covers pixels 0 to 9. The subtraction is done in int; from -32768 to 32767 it gives
// 65535, which no longer fits an int16_t.
struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};
#pragma pack(pop)
// Stops the build when a field type or the packing changes. MapWindowPoints relies on this layout
// when a RECT is handed to it as two consecutive POINTs.
static_assert(sizeof(POINT) == 4 && sizeof(RECT) == 8);

// The result is unsigned, so a negative coordinate must be cast back: x = -5 travels as 0xFFFB and
// reads as 65531 until it is cast to int16_t. An LPARAM argument is first cut to its low 32 bits
// by the DWORD parameter.
constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31, also from a 64-bit LPARAM: 0x00050003 gives 5. It does not give the upper
// part of an address, so a pointer in lParam must be cast whole and not rebuilt from halves.
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
// Both halves are widened to DWORD before the shift; a bare WORD would promote to signed int, and
// a high half of 0x8000 or more would reach the sign bit. MAKELONG(0xFFFB, 2) is 0x0002FFFB.
// MAKELPARAM converts this unsigned value, so on a 64-bit build the packed lParam is zero-extended
// and never negative.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// lParam of WM_COMMAND, mouse messages and EM_SETSEL: two 16-bit halves.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. The screen pixels in headless.h are
// 0x00RRGGBB, so red and blue change places between the two. The top byte stays 0, which keeps
// every result distinct from CLR_INVALID.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
// The three getters undo RGB and ignore the top byte. CLR_INVALID would therefore split into 255,
// 255, 255 and look like white, so compare with it before taking a colour apart.
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// A resource named by number: the number travels in the pointer's value.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
// Looks at every bit above the low 16 of the pointer, so MAKEINTRESOURCE(32512) is a number and an
// ordinary string address is not. A null pointer counts as number 0. Ask this before reading the
// name as text, because a numbered name points at no memory.
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// ===========================================================================
// 2. Window messages, styles and constants
// ===========================================================================

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
// wParam is one of the SIZE_ values; lParam holds the new client width in its low half and the
// height in its high half.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Comes from a window's update region and not from a posted message. A handler has to go through
// BeginPaint and EndPaint, or validate the area, since a region left in place keeps the window due
// for painting.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Never reaches a window procedure in the usual loop: it makes GetMessage return 0, and wParam
// carries the exit code given to PostQuitMessage.
constexpr UINT WM_QUIT = 0x0012;
// wParam is the DC to erase in. A non-zero answer says the background is done; 0 leaves the
// erasing to the paint handler, which sees it as fErase in PAINTSTRUCT.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// TranslateMessage produces this from WM_KEYDOWN, so a loop that dispatches without translating
// delivers keys but no characters.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
// One message serves all control kinds: wParam is the control's DC, the low half of lParam its
// window handle (which fits because handles are 16-bit) and the high half a CTLCOLOR_ value. The
// handler sets the text and background colours in the DC and returns the brush for the background.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTEISCHANGING = 0x0310;
constexpr UINT WM_PALETTECHANGED = 0x0311;
// Control messages count from here for each class separately, so numbers repeat: WM_USER + 1 is
// LB_ADDSTRING, EM_SETSEL, BM_SETCHECK and DM_SETDEFID. The number has a meaning only together
// with the class of the receiving window, and sending it to the wrong kind of control runs another
// command.
constexpr UINT WM_USER = 0x0400;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Uses the top bit, so the style is negative once it is held in a signed 32-bit field such as
// CREATESTRUCT::style. Test it with a mask and not by its sign or size.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). Test (style &
// WS_CAPTION) == WS_CAPTION; a test for non-zero is also true of a window that has only a thin
// border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. On a child control
// the bits steer keyboard movement in a dialog; on a window with a caption they ask for the two
// boxes.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Adds up to 0x00CF0000. WS_VISIBLE is not part of it, so a window created with this style stays
// hidden until ShowWindow.
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
// The window keeps one DC for its lifetime, so colours, mapping mode and selected objects set in
// one GetDC are still there in the next.
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// SetWindowPos flags and z-order handles.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
// Needed whenever the order of windows should stay as it is: an insertAfter of 0 is HWND_TOP, so
// leaving this flag out raises the window. In the same way SWP_NOMOVE and SWP_NOSIZE are what make
// zeros in x, y or cx, cy harmless.
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr HWND HWND_TOP = 0;
// HWND_TOP and HWND_BOTTOM are places in the order, not windows; they have this meaning only as
// insertAfter.
constexpr HWND HWND_BOTTOM = 1;

// lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    // SWP_ bits saying which of the other fields count. A handler of WM_WINDOWPOSCHANGING may
    // alter the fields before they take effect, while in WM_WINDOWPOSCHANGED they report what was
    // done.
    UINT flags;
};

// WM_ACTIVATE wParam.
constexpr WPARAM WA_INACTIVE = 0;
// Both non-zero values mean that the window is becoming active, so a handler that does not care
// about the mouse can test for anything but WA_INACTIVE.
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Scroll bars: which bar, and the WM_VSCROLL / WM_HSCROLL codes.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr WPARAM SB_LINEUP = 0;
// These codes overlap the bar numbers above (SB_LINEDOWN and SB_VERT are both 1). The type tells
// them apart: an int names a bar for SetScrollPos, a WPARAM is the code of a scroll message.
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is dragged, and SB_THUMBPOSITION once when it is let go. As the
// window manager keeps the position, the handler must store it with SetScrollPos or the thumb goes
// back.
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// GetWindowLong / GetWindowWord offsets.
constexpr int GWL_WNDPROC = -4;
// Negative offsets name fields of the window itself; offsets from 0 up address the cbWndExtra
// bytes that its class asked for. GWL_ values go with GetWindowLong and GWW_ values with
// GetWindowWord.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;  // our own: a pointer-sized value kept for the window's owner
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
// Offset 0 in a dialog's own extra bytes. A DLGPROC returns only a 16-bit BOOL, so to answer a
// message with a full LRESULT it stores the value here with SetWindowLong and returns TRUE. In
// other windows offset 0 is simply the class's own data.
constexpr int DWL_MSGRESULT = 0;

// System commands (WM_SYSCOMMAND wParam, control menu ids).
constexpr UINT SC_SIZE = 0xF000;
// The low four bits of these commands are zero because Windows may use them for its own purposes
// in wParam; compare (wParam & 0xFFF0) with the constant. Items added to a system menu need ids
// below 0xF000 to stay clear of this range.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_KEYMENU = 0xF100;  // lParam: the character typed with Alt, 0 for Alt or F10 alone
constexpr UINT SC_RESTORE = 0xF120;

// WM_MOUSEACTIVATE results and hit-test codes.
constexpr LRESULT MA_ACTIVATE = 1;
// The two answers ending in EAT also discard the mouse message, so the click that activates the
// window does nothing else.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;
constexpr int HTERROR = -2;
// Asks for the hit test to go on with the window underneath. The codes are signed ints: put into a
// 16-bit WPARAM, -1 becomes 65535, so cast back before comparing.
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
// The eight sizing edges and corners are consecutive, 10 to 17, so a range test from HTLEFT to
// HTBOTTOMRIGHT finds them. HTBORDER, 18, is a border that cannot be dragged and falls outside it.
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;
constexpr int HTBORDER = 18;

// Mouse key state (wParam of mouse messages).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// The Alt key. Keys pressed while it is held arrive as WM_SYSKEYDOWN and WM_SYSCHAR and not as the
// plain messages.
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// Page Up, with VK_NEXT as Page Down. Letters and digits have no constant because their virtual
// key is the character code itself, in upper case for letters.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F10 = 0x79;

// System colours (GetSysColor, class brushes as COLOR_x + 1).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
// As a class brush this is passed as 6. The added 1 keeps COLOR_SCROLLBAR, which is 0, apart from
// a brush of 0, meaning none.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;

// PeekMessage options.
constexpr UINT PM_NOREMOVE = 0x0000;
// Without this bit PeekMessage leaves the message in the queue, and a loop that only peeks sees
// the same one again.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Predefined cursors and icons (resource numbers).
inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
// Has the same number as IDC_ARROW; whether it means an icon or a cursor depends on passing it to
// LoadIcon or LoadCursor.
inline LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);

// One entry of the message queue. time and pt record the moment and the pointer's screen position
// for the message, which may differ from GetCursorPos by the time it is handled.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// Start from a zeroed structure: a field left unset is otherwise a random handle, size or pointer,
// while 0 means none.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Bytes kept for every window of the class, reached by GetWindowLong and GetWindowWord with
    // offsets from 0 up. cbClsExtra is one block shared by the whole class.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// WM_GETMINMAXINFO passes this already filled with defaults; the handler changes only the limits
// it cares about. The track sizes bound what dragging the frame can reach and are outer sizes,
// frame included.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// Filled by BeginPaint and handed unchanged to EndPaint. The hdc is good only between the two
// calls.
struct PAINTSTRUCT {
    HDC hdc;
    // Non-zero when the background has not been erased, which leaves that to the paint handler.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

// The fields run opposite to CreateWindow's arguments: cy before cx, y before x. Read and fill
// them by name; a positional initialiser in the argument order would swap height with width.
struct CREATESTRUCT {
    // The last argument of CreateWindow, passed through untouched. It is how a window procedure
    // receives its object's address while CreateWindow has not yet returned the handle.
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Set length to sizeof(WINDOWPLACEMENT) before the call, by the Windows convention.
// rcNormalPosition is the restored rectangle even while the window is minimised or maximised,
// which makes it the one to save.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// ===========================================================================
// 3. Controls: list box, edit control, buttons, dialogs
// ===========================================================================

// Owner-draw (WM_DRAWITEM, WM_MEASUREITEM).
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
// itemAction says why the item is drawn and itemState how it should look afterwards. The bits can
// be combined, so test them with a mask.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

// lParam of WM_DRAWITEM points to this. The DC belongs to the control, so the owner puts back the
// objects it selected before returning.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    // Unsigned 16-bit: the -1 that Windows gives for an empty list box arrives as 65535. Check for
    // it before using the number as an index.
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    // Holds 32 bits, narrower than LPARAM on a 64-bit build. Keep an index or a handle in it; an
    // address would lose its upper half.
    DWORD itemData;
};

// WM_COMPAREITEM: where a new item goes in a sorted owner-drawn list box
// without strings; the answer is -1 (item 1 first), 0 or 1.
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    DWORD itemData1;
    UINT itemID2;
    DWORD itemData2;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    // The owner writes the answer here. With LBS_OWNERDRAWFIXED the question is asked once for the
    // whole box, with LBS_OWNERDRAWVARIABLE for each item.
    UINT itemHeight;
    DWORD itemData;
};

// List box styles, messages, notifications and results.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
// An owner-drawn box without this style keeps no text: the lParam of LB_ADDSTRING is then the
// item's data, and the owner finds the text and, when sorted, the order.
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;

// Returns the row the item landed in, which in a box with LBS_SORT is seldom the last; use it for
// a following LB_SETITEMDATA. LB_INSERTSTRING puts the item where it is told and does not sort.
constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
// Later rows move up by one. To remove several, go from the highest index down: deleting row 2 and
// then row 5 would remove the item that began as row 6.
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETSEL = WM_USER + 6;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETSEL = WM_USER + 8;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
// Copies without being told the size of the buffer. Ask LB_GETTEXTLEN first and allow one byte
// more for the NUL.
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_FINDSTRING = WM_USER + 16;
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
constexpr UINT LB_GETSELITEMS = WM_USER + 18;  // wParam: room; lParam: an int array
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr UINT LB_GETITEMRECT = WM_USER + 25;
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27;
constexpr UINT LB_SELITEMRANGE = WM_USER + 28;
constexpr UINT LB_SETANCHORINDEX = WM_USER + 29;  // the row a Shift range starts from
constexpr UINT LB_GETANCHORINDEX = WM_USER + 30;
constexpr UINT LB_SETCARETINDEX = WM_USER + 31;
constexpr UINT LB_GETCARETINDEX = WM_USER + 32;
constexpr UINT LB_SETITEMHEIGHT = WM_USER + 33;
constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;
constexpr UINT LB_FINDSTRINGEXACT = WM_USER + 35;
static_assert(LB_DELETESTRING == 0x0403);

constexpr LRESULT LB_OKAY = 0;
// Keep results in an LRESULT or an int until they are checked; stored in a UINT, -1 becomes 65535
// and no longer equals LB_ERR.
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// Notification codes travel in a 16-bit half of lParam, so the cast turns -2 into 0xFFFE (65534),
// the value HIWORD gives back.
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
// Reaches the parent as WM_COMMAND, with the control id in wParam, the control's handle in the low
// half of lParam and this code in the high half. The list box sends it only with LBS_NOTIFY.
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// Edit control styles, messages and notifications.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr UINT EM_GETSEL = WM_USER + 0;
// lParam packs the start and end positions with MAKELPARAM(start, end), the end lying after the
// last selected character. EM_GETSEL answers in the same form, so both positions are limited to 16
// bits.
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETRECT = WM_USER + 2;
constexpr UINT EM_SETRECT = WM_USER + 3;
constexpr UINT EM_LINESCROLL = WM_USER + 6;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
constexpr UINT EM_LINEINDEX = WM_USER + 11;
constexpr UINT EM_LINELENGTH = WM_USER + 17;
constexpr UINT EM_REPLACESEL = WM_USER + 18;
// The first WORD of the caller's buffer must hold its size on entry, and the line is copied
// without a closing NUL. Use the returned length to end the text.
constexpr UINT EM_GETLINE = WM_USER + 20;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_CANUNDO = WM_USER + 22;
constexpr UINT EM_UNDO = WM_USER + 23;
constexpr UINT EM_LINEFROMCHAR = WM_USER + 25;
constexpr UINT EM_EMPTYUNDOBUFFER = WM_USER + 29;
static_assert(EM_UNDO == 0x0417);

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
// Sent after the new text is shown; EN_UPDATE comes before that. Setting the control's text inside
// the handler raises the notification again, so such a handler needs a guard.
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;

// Buttons and static controls.
constexpr DWORD BS_PUSHBUTTON = 0x00;
// The kinds are numbers in the low four bits and not flags: BS_AUTOCHECKBOX, 3, contains the bits
// of both 1 and 2. Compare (style & 0x0F) with a kind. BS_LEFTTEXT is a separate bit that can be
// added to one.
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_NOPREFIX = 0x80;

constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
// Being 0, this cannot be told by its code from a menu choice, which also has 0 there. A control
// has its handle in the low half of lParam, a menu has 0.
constexpr WORD BN_CLICKED = 0;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
// The check states are values in the low two bits, so mask a BM_GETSTATE answer with 3. A checked
// button with the focus gives 1 + 8 = 9, and 9 & 3 is BST_CHECKED again.
constexpr UINT BST_INDETERMINATE = 2;
constexpr UINT BST_PUSHED = 4;   // BM_GETSTATE: the button is held down
constexpr UINT BST_FOCUS = 8;    // BM_GETSTATE: the button has the focus
constexpr UINT BM_SETSTYLE = WM_USER + 4;

// WM_GETDLGCODE answers: what a control wants of the dialog keys.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_CTLCOLOR: the kind of control in the high word of lParam.
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_STATIC = 6;

// Dialog messages: the default push button's id (DM_GETDEFID answers
// MAKELONG(id, DC_HASDEFID)).
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// Tells a real answer from the 0 of a window that does not know DM_GETDEFID. With OK as the
// default the answer is 0x534B0001: check HIWORD first, then take the id from LOWORD.
constexpr WORD DC_HASDEFID = 0x534B;

constexpr int IDOK = 1;
// Also the command a dialog receives for the Esc key through IsDialogMessage, so a dialog
// procedure should handle it even when the template has no Cancel button.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Dialog styles.
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_SETFONT = 0x40;

// A dialog template as the host supplies it: a window with a list of
// controls. Control kinds name the predefined classes.
enum class DialogControlKind : uint8_t { Static, Edit, PushButton, DefPushButton, CheckBox, RadioButton, GroupBox, ListBox };

struct DialogControlTemplate {
    DialogControlKind kind;
    // Signed 16-bit, while GetDlgItem takes an int: an id above 32767 would be stored as a
    // negative number and not be found by its original value.
    int16_t id;
    RECT rect;   // in dialog client coordinates, pixels
    LPCSTR text;
    DWORD style; // extra styles beyond those the kind implies
};

// controls points to an array that carries no length, so controlCount must match it exactly. The
// size is that of the client area; frame and caption come on top.
struct DialogTemplate {
    LPCSTR title;
    int16_t width;  // client size, pixels
    int16_t height;
    DWORD style;
    const DialogControlTemplate* controls;
    int16_t controlCount;
};

// ===========================================================================
// 4. Window manager functions
// ===========================================================================

ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
// menuOrId has two meanings: the control id for a WS_CHILD window, a menu handle for others.
// WM_CREATE runs before the call returns, so code reached from it must use the handle it was
// passed and not the variable that receives the result. 0 means that no window was made.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL OpenIcon(HWND hwnd);
BOOL CloseWindow(HWND hwnd);  // minimises, as on Windows 3.1
// The answer says whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* out);
void GetWindowRect(HWND hwnd, RECT* out);   // screen coordinates
void GetClientRect(HWND hwnd, RECT* out);   // (0, 0, width, height)
// Turns a wanted client rectangle into the window rectangle. By the metrics in headless.h, (0, 0,
// 640, 400) with WS_OVERLAPPEDWINDOW and a menu becomes (-4, -40, 644, 404): 4 of frame on each
// side, with 18 of caption and 18 of menu above. Use the resulting width and height for
// CreateWindow; left and top are normally negative.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
// Converts in place. A RECT can be passed as two points with count 2, because its four 16-bit
// fields have the layout of two POINTs.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND parent);
inline HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }
HWND GetDesktopWindow();
HWND WindowFromPoint(POINT screenPoint);
// Answers with the parent itself when the point is inside it but on no child, and 0 when the point
// is outside, so compare the result with parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
void SetWindowText(HWND hwnd, LPCSTR text);
int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);

// Runs the window procedure at once and returns its answer, so the caller can be re-entered before
// this returns. A pointer to a local variable is fine in lParam here.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled. Whatever lParam points to must still exist when the
// message is dispatched, so a pointer to a local variable will not do.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Returns 0 for WM_QUIT, which ends the usual loop. Filters of 0 and 0 let every message through.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Leaves msg as it is and posts the character as a message of its own, so the key message must
// still be dispatched afterwards.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// TRUE means the message has been dealt with, and the loop must not translate or dispatch it as
// well. A modeless dialog has Tab, Enter and Esc only if the loop offers its messages here.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Use this to pass a message on to a procedure that was replaced through GWL_WNDPROC; messages
// that skip it lose the control's own behaviour.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// For windows whose class has its own procedure but behaves as a dialog. A DLGPROC must not call
// it, since it calls the DLGPROC in turn; it returns FALSE instead.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect 0: the whole client area
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase);
// Sends WM_PAINT straight to the window when it has an update region and does nothing otherwise,
// so it belongs after InvalidateRect.
void UpdateWindow(HWND hwnd);
// Takes the update region as the DC's clip and empties it, so drawing outside the invalid area has
// no effect. Call it only while handling WM_PAINT; elsewhere use GetDC.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);          // 0: the screen
HDC GetWindowDC(HWND hwnd);    // includes the frame
// Pairs with GetDC and GetWindowDC; a DC from BeginPaint goes back through EndPaint and one from
// CreateDC through DeleteDC. One that is not returned stays in the census in headless.h.
int ReleaseDC(HWND hwnd, HDC dc);
int ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// Mouse messages then go to this window even when the pointer leaves it, until ReleaseCapture.
// Every way out of a drag has to release it, or other windows get no clicks.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
HWND GetLastActivePopup(HWND owner);
HWND SetSysModalWindow(HWND hwnd);

DWORD GetSysColor(int index);
// The scroll bars of WS_VSCROLL / WS_HSCROLL windows: the window manager keeps
// range and position and draws the bar; clicks on it send WM_VSCROLL / WM_HSCROLL.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // the previous position
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
int GetSystemMetrics(int index);
// Wraps at 32 bits. Subtract as DWORD and compare the difference: from 0xFFFFFFF0 to 0x00000010 it
// is 0x20, 32 ticks, while comparing the two times directly would put them in the wrong order.
DWORD GetTickCount();
void MessageBeep(UINT type);

// Rectangle helpers.
void SetRect(RECT* r, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* r);
void CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r);
BOOL EqualRect(const RECT* a, const RECT* b);
// Left and top count as inside, right and bottom do not: (0, 0) is in (0, 0, 10, 10) and (10, 10)
// is not. Neighbouring rectangles that share an edge therefore never both claim a point.
BOOL PtInRect(const RECT* r, POINT pt);
void OffsetRect(RECT* r, int dx, int dy);
// Moves every side, so the width grows by twice dx: (10, 10, 20, 20) by 2 becomes (8, 8, 22, 22).
// Negative values shrink it and can turn a small rectangle inside out.
void InflateRect(RECT* r, int dx, int dy);
// Returns FALSE and an empty dst when the two do not overlap; merely touching along an edge is no
// overlap.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);

// ===========================================================================
// 5. Menus, dialogs, cursors, input
// ===========================================================================

constexpr UINT MF_INSERT = 0x0000;
// Several of these names are 0 and cannot be tested with a mask. An item is enabled when neither
// MF_GRAYED nor MF_DISABLED is set, and a position is by command when MF_BYPOSITION is missing.
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_END = 0x0080;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
// With MF_POPUP, idOrPopup is the handle of the popup menu, which fits because HMENU and UINT are
// both 16 bits. The popup then belongs to this menu and is destroyed with it.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// A popup item has no id of its own and gives 0xFFFF, the unsigned form of -1.
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // 0xFFFF when there is no such item
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);  // previous state, or -1
BOOL CheckMenuItem(HMENU menu, UINT item, UINT check);    // previous state, or -1
HMENU LoadMenuIndirect(const void* menuTemplate);         // the Windows menu template layout
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);       // a popup item's menu is destroyed with it
// The window's own copy of the system menu, made on first use; revert TRUE drops the copy (0).
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
void DrawMenuBar(HWND hwnd);

// Does not return until the dialog ends; the result is what EndDialog was given, or -1 when the
// dialog could not be made. param arrives as the lParam of WM_INITDIALOG.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
inline int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// Returns with the dialog still open. The caller keeps the handle and closes it with
// DestroyWindow; EndDialog is for the modal calls.
inline HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param);
void EndDialog(HWND dialog, int result);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
// value is 16 bits wide. With isSigned, 65535 is written as -1; without it, as 65535.
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// 0 is both a valid number and the answer to text that is none; translated tells them apart. For a
// signed reading, cast the UINT result to int16_t.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Clears every button from firstId to lastId and then checks checkId, so a group's ids must be
// consecutive with no other control's id among them.
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// The button sets are numbers and not flags (3 is yes, no and cancel, not 1 and 2 together), so
// mask before comparing: 0x0023 & MB_TYPEMASK is 3, MB_YESNOCANCEL, and 0x0020 is the question
// icon.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* out);  // screen coordinates
void SetCursorPos(int x, int y);
// The high bit is the sign of the int16_t, so a held key gives a value below 0. This reads the key
// now, while GetKeyState goes with the message being handled.
int16_t GetAsyncKeyState(int virtualKey);  // high bit: held now
int16_t GetKeyState(int virtualKey);       // high bit: held, as of the message being handled

// ===========================================================================
// 6. GDI
// ===========================================================================

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// Pens.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Binary raster operations (SetROP2).
constexpr int R2_BLACK = 1;
// Each code less 1 is a four-bit table of results: bit 0 for pen 0 on screen 0, bit 1 for pen 0 on
// screen 1, bit 2 for pen 1 on screen 0, bit 3 for pen 1 on screen 1. R2_XORPEN is 7, so the table
// is 0110: the result is 1 exactly where pen and screen differ.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
// Drawing the same shape twice brings the old pixels back, which is why drag outlines use it. The
// second drawing must repeat the pen, mode and coordinates of the first.
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Region combination and results.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int ERROR = 0;
// An empty result is still a success and is not 0, so a region function's answer tested as true
// does not show that anything is left. Compare it with NULLREGION; ERROR is the failure.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Mapping modes.
constexpr int MM_TEXT = 1;
// From here to MM_TWIPS a logical unit is a fixed physical length and y grows upwards, so points
// down the page have negative y. In MM_TEXT a unit is one pixel and y grows downwards.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Device capabilities.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
// An answer to GetDeviceCaps(dc, TECHNOLOGY). It shares its prefix but nothing else with the
// DrawText flags; DT_CENTER is 1 as well.
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;

// Raster operations for blits.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are the table of results for pattern 0xF0, source 0xCC and destination 0xAA. Here
// 0xCC & 0xAA is 0x88; SRCINVERT is 0xCC ^ 0xAA, 0x66; PATINVERT is 0xF0 ^ 0xAA, 0x5A.
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Font weights and pitches.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

#pragma pack(push, 1)
struct LOGFONT {
    // Positive asks for the height of the whole cell, negative for the height of the characters
    // without the internal leading.
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Room for 31 bytes and the closing NUL; a longer name must be cut when it is copied in.
    char lfFaceName[32];
};

struct TEXTMETRIC {
    // The ascent and descent together: the font described in headless.h has 9 + 3 = 12. Line
    // spacing is tmHeight + tmExternalLeading.
    int16_t tmHeight;
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    // Nine single bytes come before this field, so with the packing it starts at odd offset 25.
    // Read it through the structure and do not take an int16_t pointer to it.
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// The first part of a block of variable length; palPalEntry goes on for palNumEntries entries.
// Allocate 4 + 4 * count bytes: 1028 for 256 colours, not sizeof(LOGPALETTE), which is 8.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// Blue comes first, the reverse of PALETTEENTRY and COLORREF, so copy colours field by field and
// not as whole 32-bit values.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: bottom-up rows
    WORD biPlanes;
    // Rows are padded to a multiple of 4 bytes, ((width * bits + 31) / 32) * 4. A 24-bit row of 5
    // pixels has 15 bytes of colour and takes 16, so stepping by 15 would slant the picture.
    WORD biBitCount;  // 8 (with colour table) or 24
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // 0 stands for the full table, 256 colours at 8 bits. Work out that number before finding the
    // end of the colour table.
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// bmiColors is the start of the table and not its size: a full 8-bit one takes 40 + 256 * 4 = 1064
// bytes. A 24-bit picture needs no table.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
// Files and resources hold this header as 40 plain bytes, so padding between its fields would
// shift all that follows.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
// A memory DC begins with a one-pixel bitmap. Select one from CreateCompatibleBitmap before
// drawing, or nearly everything is clipped away.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Pushes the whole state and returns its level. RestoreDC to an earlier level also discards the
// states saved after it, so keep the number when saves are nested.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);  // -1: the last saved state
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // the previous object of that kind; for a region, the region kind
// Select the object out of every DC first, by putting back what SelectObject returned. The usual
// order is select, draw, select the old one, delete.
BOOL DeleteObject(HGDIOBJ object);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);

// The halves are unsigned, so cast them to int16_t: a previous position of (-5, 2) comes back as
// 0x0002FFFB.
DWORD MoveTo(HDC dc, int x, int y);  // previous position: x low word, y high word
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC dc);
// The current position moves to the end point, so in a chain of lines the next one draws the
// shared pixel, and it is drawn just once. This matters with R2_XORPEN, where drawing it twice
// would erase it. The very last pixel has to be set separately when it is wanted.
BOOL LineTo(HDC dc, int x, int y);   // the end point itself is not drawn
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC dc, const RECT* rect);
// Drawn by inverting, so a second call with the same rectangle removes it. A call too many leaves
// a stray frame behind.
void DrawFocusRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;  // GetPixel outside the clip or on a printer

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int16_t* dx);
// With five characters that each advance 6 in the 12-pixel font, the answer is 0x000C001E: LOWORD
// 30, HIWORD 12.
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // width low word, height high word
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* out);
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// Has an effect only together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_NOPREFIX = 0x0800;
// Writes the needed size into rect and draws nothing. Call again without it to draw, with the
// rectangle it produced.
constexpr UINT DT_CALCRECT = 0x0400;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dst must already be a region, for instance an empty one from CreateRectRgn(0, 0, 0, 0), since
// its contents are replaced. It may be the same handle as a or b; RGN_COPY uses only a.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, RECT* out);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
// The region is in device coordinates, while IntersectClipRect takes logical ones, so the two
// differ as soon as the mapping mode or an origin is changed.
int SelectClipRgn(HDC dc, HRGN region);  // 0: no clipping beyond the device's own
// Only ever narrows the clip. To widen it again use SelectClipRgn or a state saved with SaveDC.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* out);

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
int UpdateColors(HDC dc);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
// The extents count only in MM_ISOTROPIC and MM_ANISOTROPIC. Device x is (x - window origin) *
// viewport extent / window extent + viewport origin: with extents 1000 and 500 and origins 0,
// logical 200 lands on pixel 100. In MM_ISOTROPIC set the window extent before the viewport's,
// which is adjusted to keep the proportions.
DWORD SetWindowExt(HDC dc, int x, int y);
DWORD SetViewportExt(HDC dc, int x, int y);
DWORD SetWindowOrg(HDC dc, int x, int y);
DWORD SetViewportOrg(HDC dc, int x, int y);
BOOL DPtoLP(HDC dc, POINT* points, int count);
BOOL LPtoDP(HDC dc, POINT* points, int count);
int GetDeviceCaps(HDC dc, int index);

// ===========================================================================
// 7. Printing and COMMDLG
// ===========================================================================

constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
// Printing calls succeed with a value above 0 and fail with 0 or below, so test for <= 0 and not
// only for this code.
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;

struct DOCINFO {
    int16_t cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
};

// Set it before StartDoc. The procedure usually runs a PeekMessage loop so that a Cancel dialog
// can work, and returns 0 to end the job. With a scripted modeless dialog each poll performs one
// of its actions, so the number of polls decides when a scripted cancel takes place.
int SetAbortProc(HDC dc, ABORTPROC proc);
// Order of a job: StartDoc, then StartPage and EndPage around each page, then EndDoc. After a
// failure or a cancel the job ends with AbortDoc and not with EndDoc.
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int Escape(HDC dc, int escape, int inCount, const void* in, void* out);

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
// Set on return when the person chose a range; nFromPage and nToPage count only then. PD_ALLPAGES
// is 0, so it shows as the absence of this bit and PD_SELECTION.
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
// Asks for a printer DC in hDC. It then belongs to the caller, who ends it with DeleteDC after the
// job.
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// Carries the choices both ways: the caller sets the starting values and lStructSize, and the call
// writes back what was chosen. Zero it first so that unused handles and hooks are 0.
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    UINT nFromPage;
    UINT nToPage;
    UINT nMinPage;
    UINT nMaxPage;
    UINT nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    FARPROC lpfnPrintHook;
    FARPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

// FALSE covers both a cancel and a failure, so use hDC and the page fields only after a non-zero
// result.
BOOL PrintDlg(PRINTDLG* pd);

// Global memory, as the print dialog's setup blocks use it.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
// The 16-bit handle is never the block's address, even with GMEM_FIXED; go through GlobalLock to
// reach the bytes. 0 means that the memory was not to be had. Without GMEM_ZEROINIT the contents
// are undefined.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success
// Each lock needs its GlobalUnlock, and the pointer should not be used after the last one.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block);

// ===========================================================================
// 8. Text functions of the ANSI code page (UTF-8; a byte that starts no UTF-8
//    character is one Windows-1252 character). Cuts fall between characters.
// ===========================================================================

int lstrcmp(LPCSTR a, LPCSTR b);   // language order: case-blind first, lower before upper on a tie
int lstrcmpi(LPCSTR a, LPCSTR b);  // case-blind
// Takes no size, so dst needs lstrlen(src) + 1 bytes. lstrcat needs that on top of the text
// already there.
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int maxCount);  // at most maxCount - 1 characters and a NUL
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrlen(LPCSTR text);
LPSTR AnsiUpper(LPSTR text);  // in place; returns text. A case pair of another length (dotless i
LPSTR AnsiLower(LPSTR text);  // and I) shortens the text, NUL and all; none lengthens it
// Steps over a whole character, which may be several bytes in UTF-8; adding 1 to the pointer could
// stop in the middle of one. AnsiPrev needs the start of the text as well, so that it does not
// step back past it.
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
BOOL IsDBCSLeadByte(BYTE c);
BOOL IsCharAlpha(char c);
BOOL IsCharUpper(char c);
// The Windows formatter: %d %i %u %x %X %c %s %ld %lu %lx, flags '-' '0', width and
// precision; output at most 1024 bytes with the NUL. Arguments of %d and friends are
// int, of %ld and friends long, of %s a pointer.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
// The form for functions that themselves take variable arguments. LONG is int32_t here, so print
// it with %d, or cast it to long for %ld; long can be 8 bytes on a 64-bit build.
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);
