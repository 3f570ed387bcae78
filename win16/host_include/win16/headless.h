// The headless side of win16: the screen surface, the message pump, the
// input script, the draw journal, printer settings and the census of live
// objects. The host program and tests use it; modules never include it.
#pragma once

#include <win16/windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace w16 {

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

constexpr int kLargestScreen = 8192;  // each side, in pixels

// Creates the desktop window and the screen surface (32-bit RGB).
bool Start(int screenWidth, int screenHeight);
// Destroys every window and object left and frees the screen.
void Stop();
bool Started();

// Frame metrics of windows with a caption and a sizing frame (AdjustWindowRect).
// A menu bar takes SM_CYMENU (18) below the caption; a minimised window is a
// 32 x 32 icon at the bottom left of its parent (4 pixels in, 40 apart).
//
// Text is drawn in one bitmap font: a cell 12 pixels high (ascent 9, descent
// 3, internal leading 2), advances of glyph width + 1 (most letters and
// digits 6, space 4); bold adds a pixel to each advance; larger CreateFont
// heights scale every pixel by a whole factor (win16/src/gdi/font.cpp).
constexpr int kFrameBorder = 4;    // WS_THICKFRAME, each side
constexpr int kDialogBorder = 3;   // WS_DLGFRAME / DS_MODALFRAME, each side
constexpr int kThinBorder = 1;     // WS_BORDER, each side
constexpr int kCaptionHeight = 18; // WS_CAPTION, above the client area
constexpr int kScrollBarWidth = 15;  // WS_VSCROLL takes this from the client width

// ---------------------------------------------------------------------------
// Message pump
// ---------------------------------------------------------------------------

// Dispatches posted messages, pending input steps and paints (WM_PAINT for
// every window with an update region, parents first) until nothing is left.
// Returns the number of messages dispatched.
int PumpMessages(int limit = 1000000);
// For a host's own loop: a Ctrl key that a menu item of the window names
// after a tab ("&Save\tCtrl+S") runs that item as if chosen (WM_INITMENU,
// then WM_COMMAND when enabled); true when the key was used so.
bool TranslateMenuAccelerator(HWND window, const MSG* msg);
// PumpMessages as a host's own loop runs it: each key is first offered to
// TranslateMenuAccelerator for the main window.
int PumpMessagesWithMenuKeys(HWND mainWindow, int limit = 1000000);

// ---------------------------------------------------------------------------
// Screen
// ---------------------------------------------------------------------------

int ScreenWidth();
int ScreenHeight();
COLORREF ScreenPixel(int x, int y);          // 0 outside the screen
bool SaveScreenPng(const std::string& path);
bool SaveWindowPng(HWND window, const std::string& path);  // the window with its frame
// Fills the screen with the desktop colour and repaints every visible window.
void RepaintScreen();
// Gives the screen a new size (the desktop window follows) and repaints it;
// false for a size of 0 or above kLargestScreen.
bool ResizeScreen(int width, int height);

// The screen's pixels for a presenter: 0x00RRGGBB, stride in pixels. Valid
// until the screen is resized or win16 stops.
struct ScreenPixels {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};
ScreenPixels ScreenImage();
// The parts of the screen drawn into since the last call: a few rectangles
// whose union holds every changed pixel. A new screen is damaged whole.
std::vector<RECT> TakeScreenDamage();

// ---------------------------------------------------------------------------
// A person at a desktop
// ---------------------------------------------------------------------------
// With a desktop attached, win16 waits for the person where, headless, it
// would give up: a modal dialog without a script runs until the person ends
// it (and a modeless one stays open), a loop polling a held button
// (PollInput) keeps going while the desktop holds the button, and GetMessage
// waits for input. The wait function shows the screen, waits up to timeoutMs
// (0: only looks, -1: no limit) for the desktop's events and queues them as
// input steps (QueueInput); it returns false when the desktop has gone.
using DesktopWait = bool (*)(int timeoutMs);
void AttachDesktop(DesktopWait wait);  // null detaches
bool DesktopAttached();
// Waits through the attached desktop; false without one or when it has gone.
bool WaitForDesktop(int timeoutMs);

// ---------------------------------------------------------------------------
// Input script
// ---------------------------------------------------------------------------
// A sequence of input steps. The pump turns each step into the state of the
// pointer and keys and into the messages Windows would post (button and key
// transitions, mouse moves, characters). Polling (GetCursorPos,
// GetAsyncKeyState) reads the current state; a polling loop that waits for
// the button (HostMouseStillDown) consumes one step per poll with PollInput.
// When the script runs dry while a button is held, the button is released.
//
// The pump takes a step only when no posted message is waiting, so steps and
// the messages they cause keep their order. A DoubleClick step is the whole
// gesture at one point: press, release, press (WM_LBUTTONDBLCLK for classes
// with CS_DBLCLKS), release. KeyDown of a character key becomes WM_CHAR
// through TranslateMessage; a Char step posts WM_CHAR itself, so a script
// types a character with either, not both. Keys go to the focus window, or
// to the active window when nothing has the focus.

// A DoublePress is the second press of a double click on its own (what a
// desktop reports as it happens): WM_LBUTTONDBLCLK for classes with
// CS_DBLCLKS, a plain press otherwise; its release is a ButtonUp step.
enum class InputKind { Move, ButtonDown, ButtonUp, DoubleClick, KeyDown, KeyUp, Char, DoublePress };

struct InputStep {
    InputKind kind;
    int16_t x = 0;      // screen coordinates (Move, buttons)
    int16_t y = 0;
    int button = 0;     // 0 left, 1 right
    int key = 0;        // virtual key (KeyDown, KeyUp) or character (Char)
};

void QueueInput(const InputStep& step);
void QueueInput(const std::vector<InputStep>& steps);
size_t PendingInput();
void ClearInput();
// Consumes the next step as a change of state and posts its messages; false
// when the script is empty (a held button is then released). With a desktop
// attached, an empty script waits a moment for the desktop's input, and the
// answer is true while the desktop is there.
bool PollInput();
// Shorthands for scripts.
InputStep MoveTo(int x, int y);
InputStep Press(int x, int y, int button = 0);
InputStep Release(int x, int y, int button = 0);
InputStep DoubleClickAt(int x, int y);
InputStep DoublePressAt(int x, int y);
InputStep KeyDownStep(int virtualKey);
InputStep KeyUpStep(int virtualKey);
InputStep CharStep(char c);

// ---------------------------------------------------------------------------
// Text clipboard
// ---------------------------------------------------------------------------

// The text that edit controls cut, copy and paste (WM_CUT, WM_COPY,
// WM_PASTE): a desktop layer puts another program's text there before a
// paste. Line breaks are "\r\n", as the controls keep them.
void SetClipboardText(const std::string& text);
// Its text; false when it holds none.
bool GetClipboardText(std::string* out);
// A count raised by every change of it (a cut, a copy, a text set): a host
// compares it around a command to see whether the command put text there.
uint32_t ClipboardTextChanges();

// ---------------------------------------------------------------------------
// Draw journal: one line per GDI call that draws or changes drawing state
// ---------------------------------------------------------------------------
// Lines look like "LineTo(dc=3, 10, 20)" or "FillRect(dc=3, 0,0,10,10, brush=5)":
// the call's name, the DC, then the caller's logical arguments. The format of
// every call is listed in win16/src/gdi/journal.cpp. The window manager's own
// drawing (frames, captions, the default erasing) is not in the journal.

void EnableDrawJournal(bool on);
const std::vector<std::string>& DrawJournal();
void ClearDrawJournal();

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

struct PrinterSettings {
    int pageWidth = 612;   // printable area in device pixels
    int pageHeight = 792;
    int dpi = 72;          // LOGPIXELSX and LOGPIXELSY
    std::string outputPath = "print.pdf";
    bool cancelDialog = false;  // PrintDlg answers as if the user cancelled
};
void SetPrinter(const PrinterSettings& settings);
const PrinterSettings& Printer();
int PrintedPageCount();  // pages of the last document ended with EndDoc
// Called with the output path when a document cannot be written (StartDoc,
// a page or EndDoc fails on the file); the job then leaves no file and an
// earlier file of that name stays. Null to stop.
void SetPrintFailureObserver(void (*observer)(const std::string& path));
// Why the last document that StartDoc began could not be written, with what
// to do ("its folder does not exist; choose another path"), when the
// printer knows; "" otherwise.
const std::string& PrintFailureReason();

// ---------------------------------------------------------------------------
// Census of live objects, beeps and the clock
// ---------------------------------------------------------------------------

struct Census {
    int windows = 0;        // every window except the desktop
    int deviceContexts = 0;
    int gdiObjects = 0;     // stock objects excluded
    int menus = 0;
    int globalBlocks = 0;
};
Census Count();
int BeepCount();
void SetTickCount(uint32_t ticks);  // the clock GetTickCount reads; it also advances by 1 per pumped message

// Icons and cursors a host registers under its instance, by name.
HICON RegisterIcon(HINSTANCE instance, LPCSTR name);
HCURSOR RegisterCursor(HINSTANCE instance, LPCSTR name);

// Dialog templates a host owns, by number, for DialogBox and CreateDialog.
void RegisterDialogTemplate(HINSTANCE instance, int id, const DialogTemplate* tmpl);
// The template registered under instance and id, or null (a script checks the items it names).
const DialogTemplate* RegisteredDialogTemplate(HINSTANCE instance, int id);
void UnregisterDialogTemplates(HINSTANCE instance);

}  // namespace w16
