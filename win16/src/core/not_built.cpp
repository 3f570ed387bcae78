// Placeholders for what is not built yet: each one says so and stops.
#include <win16/headless.h>

#include <cstdio>
#include <cstdlib>

// Stands in for a large part of the window, drawing, printing and memory calls, and for the host's
// own w16 functions. Each body is this one macro, which writes the function's name to stderr and
// ends the process, so a program that links can still run up to its first call of an unbuilt
// function. No state is kept and no argument is looked at. A real body has to take the
// placeholder's place, since a program may hold just one definition of a function. The do and
// while (0) make the two calls a single statement that takes a semicolon.
#define W16_NOT_BUILT(name)                                           \
    do {                                                              \
        std::fprintf(stderr, "win16: %s is not built yet\n", name);   \
        std::abort();                                                 \
    } while (0)

// No return statement is needed even where a value is due, because std::abort never comes back.
// The parameters have no names because nothing reads them; their types must still match the
// header, or this would define a different overload.
ATOM RegisterClass(const WNDCLASS*) { W16_NOT_BUILT("RegisterClass"); }
BOOL UnregisterClass(LPCSTR, HINSTANCE) { W16_NOT_BUILT("UnregisterClass"); }
BOOL GetClassInfo(HINSTANCE, LPCSTR, WNDCLASS*) { W16_NOT_BUILT("GetClassInfo"); }
HWND CreateWindow(LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, void*) { W16_NOT_BUILT("CreateWindow"); }
BOOL DestroyWindow(HWND) { W16_NOT_BUILT("DestroyWindow"); }
// Even a yes or no question stops the program: a FALSE from here would look like a real answer.
// PostMessage in messages.cpp asks this for a non-zero window before it queues anything.
BOOL IsWindow(HWND) { W16_NOT_BUILT("IsWindow"); }
BOOL IsWindowVisible(HWND) { W16_NOT_BUILT("IsWindowVisible"); }
BOOL IsWindowEnabled(HWND) { W16_NOT_BUILT("IsWindowEnabled"); }
BOOL EnableWindow(HWND, BOOL) { W16_NOT_BUILT("EnableWindow"); }
BOOL IsIconic(HWND) { W16_NOT_BUILT("IsIconic"); }
BOOL IsZoomed(HWND) { W16_NOT_BUILT("IsZoomed"); }
// PeekMessage gets here when its window filter is set and a queued message is for some other
// window.
BOOL IsChild(HWND, HWND) { W16_NOT_BUILT("IsChild"); }
BOOL OpenIcon(HWND) { W16_NOT_BUILT("OpenIcon"); }
BOOL CloseWindow(HWND) { W16_NOT_BUILT("CloseWindow"); }
BOOL ShowWindow(HWND, int) { W16_NOT_BUILT("ShowWindow"); }
BOOL MoveWindow(HWND, int, int, int, int, BOOL) { W16_NOT_BUILT("MoveWindow"); }
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) { W16_NOT_BUILT("SetWindowPos"); }
BOOL BringWindowToTop(HWND) { W16_NOT_BUILT("BringWindowToTop"); }
BOOL GetWindowPlacement(HWND, WINDOWPLACEMENT*) { W16_NOT_BUILT("GetWindowPlacement"); }
void GetWindowRect(HWND, RECT*) { W16_NOT_BUILT("GetWindowRect"); }
void GetClientRect(HWND, RECT*) { W16_NOT_BUILT("GetClientRect"); }
void AdjustWindowRect(RECT*, DWORD, BOOL) { W16_NOT_BUILT("AdjustWindowRect"); }
void ClientToScreen(HWND, POINT*) { W16_NOT_BUILT("ClientToScreen"); }
void ScreenToClient(HWND, POINT*) { W16_NOT_BUILT("ScreenToClient"); }
void MapWindowPoints(HWND, HWND, POINT*, UINT) { W16_NOT_BUILT("MapWindowPoints"); }
// For the calls that return a window, zero is a meaningful answer, such as no parent or no such
// child. Stopping keeps "not built" from being read as "none".
HWND GetParent(HWND) { W16_NOT_BUILT("GetParent"); }
HWND SetParent(HWND, HWND) { W16_NOT_BUILT("SetParent"); }
HWND GetWindow(HWND, UINT) { W16_NOT_BUILT("GetWindow"); }
HWND GetTopWindow(HWND) { W16_NOT_BUILT("GetTopWindow"); }
HWND GetDesktopWindow() { W16_NOT_BUILT("GetDesktopWindow"); }
HWND WindowFromPoint(POINT) { W16_NOT_BUILT("WindowFromPoint"); }
HWND ChildWindowFromPoint(HWND, POINT) { W16_NOT_BUILT("ChildWindowFromPoint"); }
HWND GetDlgItem(HWND, int) { W16_NOT_BUILT("GetDlgItem"); }
int GetDlgCtrlID(HWND) { W16_NOT_BUILT("GetDlgCtrlID"); }
// The caller's buffer is not written to, not even with a terminating zero.
int GetWindowText(HWND, LPSTR, int) { W16_NOT_BUILT("GetWindowText"); }
int GetWindowTextLength(HWND) { W16_NOT_BUILT("GetWindowTextLength"); }
void SetWindowText(HWND, LPCSTR) { W16_NOT_BUILT("SetWindowText"); }
int GetClassName(HWND, LPSTR, int) { W16_NOT_BUILT("GetClassName"); }
// LONG_PTR is wide enough for a pointer, so a window procedure can pass through this pair whole;
// the Word pair below carries 16 bits.
LONG_PTR GetWindowLong(HWND, int) { W16_NOT_BUILT("GetWindowLong"); }
LONG_PTR SetWindowLong(HWND, int, LONG_PTR) { W16_NOT_BUILT("SetWindowLong"); }
WORD GetWindowWord(HWND, int) { W16_NOT_BUILT("GetWindowWord"); }
WORD SetWindowWord(HWND, int, WORD) { W16_NOT_BUILT("SetWindowWord"); }
// The message calls stop at the outermost one: a GetMessage loop ends at GetMessage and never gets
// as far as its dispatch.
LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) { W16_NOT_BUILT("SendMessage"); }
BOOL PostMessage(HWND, UINT, WPARAM, LPARAM) { W16_NOT_BUILT("PostMessage"); }
void PostQuitMessage(int) { W16_NOT_BUILT("PostQuitMessage"); }
BOOL PeekMessage(MSG*, HWND, UINT, UINT, UINT) { W16_NOT_BUILT("PeekMessage"); }
BOOL GetMessage(MSG*, HWND, UINT, UINT) { W16_NOT_BUILT("GetMessage"); }
BOOL TranslateMessage(const MSG*) { W16_NOT_BUILT("TranslateMessage"); }
LRESULT DispatchMessage(const MSG*) { W16_NOT_BUILT("DispatchMessage"); }
LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { W16_NOT_BUILT("DefWindowProc"); }
LRESULT CallWindowProc(WNDPROC, HWND, UINT, WPARAM, LPARAM) { W16_NOT_BUILT("CallWindowProc"); }
void InvalidateRect(HWND, const RECT*, BOOL) { W16_NOT_BUILT("InvalidateRect"); }
void InvalidateRgn(HWND, HRGN, BOOL) { W16_NOT_BUILT("InvalidateRgn"); }
void ValidateRect(HWND, const RECT*) { W16_NOT_BUILT("ValidateRect"); }
BOOL GetUpdateRect(HWND, RECT*, BOOL) { W16_NOT_BUILT("GetUpdateRect"); }
void UpdateWindow(HWND) { W16_NOT_BUILT("UpdateWindow"); }
// A paint handler that starts with BeginPaint ends there, so its matching EndPaint is not reached.
HDC BeginPaint(HWND, PAINTSTRUCT*) { W16_NOT_BUILT("BeginPaint"); }
void EndPaint(HWND, const PAINTSTRUCT*) { W16_NOT_BUILT("EndPaint"); }
HDC GetDC(HWND) { W16_NOT_BUILT("GetDC"); }
HDC GetWindowDC(HWND) { W16_NOT_BUILT("GetWindowDC"); }
int ReleaseDC(HWND, HDC) { W16_NOT_BUILT("ReleaseDC"); }
int ScrollWindow(HWND, int, int, const RECT*, const RECT*) { W16_NOT_BUILT("ScrollWindow"); }
HWND SetFocus(HWND) { W16_NOT_BUILT("SetFocus"); }
HWND GetFocus() { W16_NOT_BUILT("GetFocus"); }
HWND SetActiveWindow(HWND) { W16_NOT_BUILT("SetActiveWindow"); }
HWND GetActiveWindow() { W16_NOT_BUILT("GetActiveWindow"); }
HWND SetCapture(HWND) { W16_NOT_BUILT("SetCapture"); }
void ReleaseCapture() { W16_NOT_BUILT("ReleaseCapture"); }
HWND GetCapture() { W16_NOT_BUILT("GetCapture"); }
HWND GetLastActivePopup(HWND) { W16_NOT_BUILT("GetLastActivePopup"); }
HWND SetSysModalWindow(HWND) { W16_NOT_BUILT("SetSysModalWindow"); }
// The frame painting in nonclient.cpp asks for its colours here, scroll bars, menu bar and caption
// alike, so it cannot draw a window's frame until this has a body.
DWORD GetSysColor(int) { W16_NOT_BUILT("GetSysColor"); }
int GetSystemMetrics(int) { W16_NOT_BUILT("GetSystemMetrics"); }
DWORD GetTickCount() { W16_NOT_BUILT("GetTickCount"); }
void MessageBeep(UINT) { W16_NOT_BUILT("MessageBeep"); }
// The rectangle helpers are pure arithmetic on their arguments and need no window or DC, so they
// can be given bodies without the rest.
void SetRect(RECT*, int, int, int, int) { W16_NOT_BUILT("SetRect"); }
void SetRectEmpty(RECT*) { W16_NOT_BUILT("SetRectEmpty"); }
void CopyRect(RECT*, const RECT*) { W16_NOT_BUILT("CopyRect"); }
BOOL IsRectEmpty(const RECT*) { W16_NOT_BUILT("IsRectEmpty"); }
BOOL EqualRect(const RECT*, const RECT*) { W16_NOT_BUILT("EqualRect"); }
BOOL PtInRect(const RECT*, POINT) { W16_NOT_BUILT("PtInRect"); }
void OffsetRect(RECT*, int, int) { W16_NOT_BUILT("OffsetRect"); }
void InflateRect(RECT*, int, int) { W16_NOT_BUILT("InflateRect"); }
BOOL IntersectRect(RECT*, const RECT*, const RECT*) { W16_NOT_BUILT("IntersectRect"); }
BOOL UnionRect(RECT*, const RECT*, const RECT*) { W16_NOT_BUILT("UnionRect"); }
HMENU GetMenu(HWND) { W16_NOT_BUILT("GetMenu"); }
BOOL SetMenu(HWND, HMENU) { W16_NOT_BUILT("SetMenu"); }
void DrawMenuBar(HWND) { W16_NOT_BUILT("DrawMenuBar"); }
// LoadCursor and LoadIcon have partners further down, w16::RegisterCursor and w16::RegisterIcon,
// which take the same instance and name.
HCURSOR LoadCursor(HINSTANCE, LPCSTR) { W16_NOT_BUILT("LoadCursor"); }
HICON LoadIcon(HINSTANCE, LPCSTR) { W16_NOT_BUILT("LoadIcon"); }
HCURSOR SetCursor(HCURSOR) { W16_NOT_BUILT("SetCursor"); }
HCURSOR GetCursor() { W16_NOT_BUILT("GetCursor"); }
// Fill in messages.cpp reads the cursor for each message it builds, so PostMessage needs this even
// when the message has no window.
BOOL GetCursorPos(POINT*) { W16_NOT_BUILT("GetCursorPos"); }
void SetCursorPos(int, int) { W16_NOT_BUILT("SetCursorPos"); }
int16_t GetAsyncKeyState(int) { W16_NOT_BUILT("GetAsyncKeyState"); }
// TranslateMessage reads Shift and Control through this and tests for a negative value, so a real
// body must set the top bit of the 16-bit result while a key is down.
int16_t GetKeyState(int) { W16_NOT_BUILT("GetKeyState"); }
// The drawing calls from here on take an HDC, and the calls that would supply one stop as well, so
// a program normally ends at CreateDC, GetDC or BeginPaint before it draws.
HDC CreateDC(LPCSTR, LPCSTR, LPCSTR, const void*) { W16_NOT_BUILT("CreateDC"); }
HDC CreateCompatibleDC(HDC) { W16_NOT_BUILT("CreateCompatibleDC"); }
BOOL DeleteDC(HDC) { W16_NOT_BUILT("DeleteDC"); }
int SaveDC(HDC) { W16_NOT_BUILT("SaveDC"); }
BOOL RestoreDC(HDC, int) { W16_NOT_BUILT("RestoreDC"); }
HGDIOBJ GetStockObject(int) { W16_NOT_BUILT("GetStockObject"); }
HGDIOBJ SelectObject(HDC, HGDIOBJ) { W16_NOT_BUILT("SelectObject"); }
// Nothing created means nothing to free: the Create calls stop before they hand out a handle that
// could reach this.
BOOL DeleteObject(HGDIOBJ) { W16_NOT_BUILT("DeleteObject"); }
HPEN CreatePen(int, int, COLORREF) { W16_NOT_BUILT("CreatePen"); }
HBRUSH CreateSolidBrush(COLORREF) { W16_NOT_BUILT("CreateSolidBrush"); }
HFONT CreateFont(int, int, int, int, int, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, LPCSTR) { W16_NOT_BUILT("CreateFont"); }
HFONT CreateFontIndirect(const LOGFONT*) { W16_NOT_BUILT("CreateFontIndirect"); }
HBITMAP CreateCompatibleBitmap(HDC, int, int) { W16_NOT_BUILT("CreateCompatibleBitmap"); }
COLORREF SetTextColor(HDC, COLORREF) { W16_NOT_BUILT("SetTextColor"); }
COLORREF GetTextColor(HDC) { W16_NOT_BUILT("GetTextColor"); }
COLORREF SetBkColor(HDC, COLORREF) { W16_NOT_BUILT("SetBkColor"); }
COLORREF GetBkColor(HDC) { W16_NOT_BUILT("GetBkColor"); }
int SetBkMode(HDC, int) { W16_NOT_BUILT("SetBkMode"); }
int GetBkMode(HDC) { W16_NOT_BUILT("GetBkMode"); }
int SetROP2(HDC, int) { W16_NOT_BUILT("SetROP2"); }
int GetROP2(HDC) { W16_NOT_BUILT("GetROP2"); }
int SetStretchBltMode(HDC, int) { W16_NOT_BUILT("SetStretchBltMode"); }
// This takes an HDC and two coordinates. The w16::MoveTo further down takes the coordinates alone
// and makes an input step; the two are separate functions.
DWORD MoveTo(HDC, int, int) { W16_NOT_BUILT("MoveTo"); }
BOOL MoveToEx(HDC, int, int, POINT*) { W16_NOT_BUILT("MoveToEx"); }
DWORD GetCurrentPosition(HDC) { W16_NOT_BUILT("GetCurrentPosition"); }
BOOL LineTo(HDC, int, int) { W16_NOT_BUILT("LineTo"); }
BOOL Rectangle(HDC, int, int, int, int) { W16_NOT_BUILT("Rectangle"); }
int FillRect(HDC, const RECT*, HBRUSH) { W16_NOT_BUILT("FillRect"); }
int FrameRect(HDC, const RECT*, HBRUSH) { W16_NOT_BUILT("FrameRect"); }
void InvertRect(HDC, const RECT*) { W16_NOT_BUILT("InvertRect"); }
void DrawFocusRect(HDC, const RECT*) { W16_NOT_BUILT("DrawFocusRect"); }
BOOL PatBlt(HDC, int, int, int, int, DWORD) { W16_NOT_BUILT("PatBlt"); }
BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { W16_NOT_BUILT("BitBlt"); }
// The long parameter lists are the likeliest place for a slip, since a wrong count or type still
// compiles here and shows up later as an unresolved name when linking.
int SetDIBitsToDevice(HDC, int, int, int, int, int, int, UINT, UINT, const void*, const BITMAPINFO*, UINT) { W16_NOT_BUILT("SetDIBitsToDevice"); }
int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) { W16_NOT_BUILT("StretchDIBits"); }
COLORREF GetPixel(HDC, int, int) { W16_NOT_BUILT("GetPixel"); }
COLORREF SetPixel(HDC, int, int, COLORREF) { W16_NOT_BUILT("SetPixel"); }
BOOL TextOut(HDC, int, int, LPCSTR, int) { W16_NOT_BUILT("TextOut"); }
BOOL ExtTextOut(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const int16_t*) { W16_NOT_BUILT("ExtTextOut"); }
DWORD GetTextExtent(HDC, LPCSTR, int) { W16_NOT_BUILT("GetTextExtent"); }
BOOL GetTextMetrics(HDC, TEXTMETRIC*) { W16_NOT_BUILT("GetTextMetrics"); }
int DrawText(HDC, LPCSTR, int, RECT*, UINT) { W16_NOT_BUILT("DrawText"); }
HRGN CreateRectRgn(int, int, int, int) { W16_NOT_BUILT("CreateRectRgn"); }
HRGN CreateRectRgnIndirect(const RECT*) { W16_NOT_BUILT("CreateRectRgnIndirect"); }
// For region calls an int result would describe the kind of region produced, so a made-up number
// could be taken for a real region.
int CombineRgn(HRGN, HRGN, HRGN, int) { W16_NOT_BUILT("CombineRgn"); }
BOOL PtInRegion(HRGN, int, int) { W16_NOT_BUILT("PtInRegion"); }
BOOL RectInRegion(HRGN, const RECT*) { W16_NOT_BUILT("RectInRegion"); }
int GetRgnBox(HRGN, RECT*) { W16_NOT_BUILT("GetRgnBox"); }
int OffsetRgn(HRGN, int, int) { W16_NOT_BUILT("OffsetRgn"); }
BOOL EqualRgn(HRGN, HRGN) { W16_NOT_BUILT("EqualRgn"); }
BOOL FillRgn(HDC, HRGN, HBRUSH) { W16_NOT_BUILT("FillRgn"); }
BOOL PaintRgn(HDC, HRGN) { W16_NOT_BUILT("PaintRgn"); }
BOOL InvertRgn(HDC, HRGN) { W16_NOT_BUILT("InvertRgn"); }
BOOL FrameRgn(HDC, HRGN, HBRUSH, int, int) { W16_NOT_BUILT("FrameRgn"); }
int SelectClipRgn(HDC, HRGN) { W16_NOT_BUILT("SelectClipRgn"); }
int IntersectClipRect(HDC, int, int, int, int) { W16_NOT_BUILT("IntersectClipRect"); }
int ExcludeClipRect(HDC, int, int, int, int) { W16_NOT_BUILT("ExcludeClipRect"); }
int GetClipBox(HDC, RECT*) { W16_NOT_BUILT("GetClipBox"); }
HPALETTE CreatePalette(const LOGPALETTE*) { W16_NOT_BUILT("CreatePalette"); }
HPALETTE SelectPalette(HDC, HPALETTE, BOOL) { W16_NOT_BUILT("SelectPalette"); }
UINT RealizePalette(HDC) { W16_NOT_BUILT("RealizePalette"); }
int UpdateColors(HDC) { W16_NOT_BUILT("UpdateColors"); }
// Mapping mode, extents and origins decide together how logical points become device points, so
// these calls and the two conversions below make sense as one group.
int SetMapMode(HDC, int) { W16_NOT_BUILT("SetMapMode"); }
int GetMapMode(HDC) { W16_NOT_BUILT("GetMapMode"); }
DWORD SetWindowExt(HDC, int, int) { W16_NOT_BUILT("SetWindowExt"); }
DWORD SetViewportExt(HDC, int, int) { W16_NOT_BUILT("SetViewportExt"); }
DWORD SetWindowOrg(HDC, int, int) { W16_NOT_BUILT("SetWindowOrg"); }
DWORD SetViewportOrg(HDC, int, int) { W16_NOT_BUILT("SetViewportOrg"); }
BOOL DPtoLP(HDC, POINT*, int) { W16_NOT_BUILT("DPtoLP"); }
BOOL LPtoDP(HDC, POINT*, int) { W16_NOT_BUILT("LPtoDP"); }
int GetDeviceCaps(HDC, int) { W16_NOT_BUILT("GetDeviceCaps"); }
// The callback is neither stored nor called.
int SetAbortProc(HDC, ABORTPROC) { W16_NOT_BUILT("SetAbortProc"); }
int StartDoc(HDC, const DOCINFO*) { W16_NOT_BUILT("StartDoc"); }
int StartPage(HDC) { W16_NOT_BUILT("StartPage"); }
int EndPage(HDC) { W16_NOT_BUILT("EndPage"); }
int EndDoc(HDC) { W16_NOT_BUILT("EndDoc"); }
// AbortDoc should not be confused with the std::abort inside the macro: calling it here ends the
// whole process, not a print job.
int AbortDoc(HDC) { W16_NOT_BUILT("AbortDoc"); }
int Escape(HDC, int, int, const void*, void*) { W16_NOT_BUILT("Escape"); }
BOOL PrintDlg(PRINTDLG*) { W16_NOT_BUILT("PrintDlg"); }
// Memory calls stop too and do not fall back to a null handle, which callers would read as out of
// memory.
HGLOBAL GlobalAlloc(UINT, DWORD) { W16_NOT_BUILT("GlobalAlloc"); }
HGLOBAL GlobalFree(HGLOBAL) { W16_NOT_BUILT("GlobalFree"); }
void* GlobalLock(HGLOBAL) { W16_NOT_BUILT("GlobalLock"); }
BOOL GlobalUnlock(HGLOBAL) { W16_NOT_BUILT("GlobalUnlock"); }
DWORD GlobalSize(HGLOBAL) { W16_NOT_BUILT("GlobalSize"); }

namespace w16 {

// The host's own functions report their names with the w16 prefix, which tells w16::MoveTo from
// the global MoveTo in the message. Start stops the process and does not return false, so a host
// cannot treat it as a failed start and carry on.
bool Start(int, int) { W16_NOT_BUILT("w16::Start"); }
// This ends the process through std::abort, which runs no destructors and no exit handlers, so it
// is no orderly shutdown.
void Stop() { W16_NOT_BUILT("w16::Stop"); }
bool Started() { W16_NOT_BUILT("w16::Started"); }
int PumpMessages(int) { W16_NOT_BUILT("w16::PumpMessages"); }
int ScreenWidth() { W16_NOT_BUILT("w16::ScreenWidth"); }
int ScreenHeight() { W16_NOT_BUILT("w16::ScreenHeight"); }
COLORREF ScreenPixel(int, int) { W16_NOT_BUILT("w16::ScreenPixel"); }
bool SaveScreenPng(const std::string&) { W16_NOT_BUILT("w16::SaveScreenPng"); }
bool SaveWindowPng(HWND, const std::string&) { W16_NOT_BUILT("w16::SaveWindowPng"); }
void RepaintScreen() { W16_NOT_BUILT("w16::RepaintScreen"); }
// Both overloads print the same name, so the message does not say whether one step or a list was
// queued.
void QueueInput(const InputStep&) { W16_NOT_BUILT("w16::QueueInput"); }
void QueueInput(const std::vector<InputStep>&) { W16_NOT_BUILT("w16::QueueInput"); }
size_t PendingInput() { W16_NOT_BUILT("w16::PendingInput"); }
void ClearInput() { W16_NOT_BUILT("w16::ClearInput"); }
bool PollInput() { W16_NOT_BUILT("w16::PollInput"); }
// The step builders have to return a value, but none is made up here, so a script stops while it
// is being built and before it is queued.
InputStep MoveTo(int, int) { W16_NOT_BUILT("w16::MoveTo"); }
InputStep Press(int, int, int) { W16_NOT_BUILT("w16::Press"); }
InputStep Release(int, int, int) { W16_NOT_BUILT("w16::Release"); }
InputStep DoubleClickAt(int, int) { W16_NOT_BUILT("w16::DoubleClickAt"); }
InputStep KeyDownStep(int) { W16_NOT_BUILT("w16::KeyDownStep"); }
InputStep KeyUpStep(int) { W16_NOT_BUILT("w16::KeyUpStep"); }
InputStep CharStep(char) { W16_NOT_BUILT("w16::CharStep"); }
void EnableDrawJournal(bool) { W16_NOT_BUILT("w16::EnableDrawJournal"); }
// A reference is promised but no object is needed behind it, as control never returns. A real body
// must refer to something that outlives the call; the same holds for Printer below.
const std::vector<std::string>& DrawJournal() { W16_NOT_BUILT("w16::DrawJournal"); }
void ClearDrawJournal() { W16_NOT_BUILT("w16::ClearDrawJournal"); }
void SetPrinter(const PrinterSettings&) { W16_NOT_BUILT("w16::SetPrinter"); }
const PrinterSettings& Printer() { W16_NOT_BUILT("w16::Printer"); }
int PrintedPageCount() { W16_NOT_BUILT("w16::PrintedPageCount"); }
Census Count() { W16_NOT_BUILT("w16::Count"); }
int BeepCount() { W16_NOT_BUILT("w16::BeepCount"); }
void SetTickCount(uint32_t) { W16_NOT_BUILT("w16::SetTickCount"); }
HICON RegisterIcon(HINSTANCE, LPCSTR) { W16_NOT_BUILT("w16::RegisterIcon"); }
HCURSOR RegisterCursor(HINSTANCE, LPCSTR) { W16_NOT_BUILT("w16::RegisterCursor"); }

}  // namespace w16

// The scroll calls stand outside the namespace because they are global functions like those at the
// top, and their messages carry no prefix.
int SetScrollPos(HWND, int, int, BOOL) { W16_NOT_BUILT("SetScrollPos"); }
int GetScrollPos(HWND, int) { W16_NOT_BUILT("GetScrollPos"); }
void SetScrollRange(HWND, int, int, int, BOOL) { W16_NOT_BUILT("SetScrollRange"); }
// Both results would come back through the pointers, and neither is written.
void GetScrollRange(HWND, int, int*, int*) { W16_NOT_BUILT("GetScrollRange"); }
