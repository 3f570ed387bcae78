// The predefined control classes of win16 and what they share.
#pragma once

#include <win16/windows.h>

#include <cstdint>
#include <string>

namespace w16::controls {

inline constexpr char kListBoxClass[] = "listbox";
inline constexpr char kEditClass[] = "edit";
inline constexpr char kButtonClass[] = "button";
inline constexpr char kStaticClass[] = "static";

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void ResetListBoxes();
void ResetEdits();
void ResetButtons();
void ResetStatics();

// Sends WM_COMMAND (id, MAKELPARAM(control, code)) to the control's parent.
// False when the control no longer exists afterwards.
bool NotifyParent(HWND control, WORD code);

// The signed 16-bit halves of a mouse message's lParam.
inline int PointX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))); }
inline int PointY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))); }
// A 16-bit index passed in wParam or lParam; -1 travels as 0xFFFF.
inline int Index16(LPARAM value) { return static_cast<int16_t>(LOWORD(static_cast<DWORD>(value))); }

bool KeyHeld(int virtualKey);

// The order the predefined controls were made in; dialogs tab through their
// controls in this order. 0 for a window that is not one of them.
void NoteControlCreated(HWND control);
void ForgetControl(HWND control);
uint32_t CreationOrder(HWND control);
void ResetCreationOrder();

// The font a control draws with: its WM_SETFONT font, else the system font.
HFONT ControlFont(HFONT font);

// A control's window text, and the text as drawn: "&x" shows as x, "&&" as &.
std::string WindowTextOf(HWND hwnd);
std::string WithoutPrefix(const std::string& text);
void FillWithSysColor(HDC dc, const RECT& rect, int colorIndex);

// The click of a button as a person makes it: an automatic check box or
// radio button changes its check, then BN_CLICKED goes to the parent.
void ClickButton(HWND button);

}  // namespace w16::controls
