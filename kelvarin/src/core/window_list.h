// The host's list of windows: the module's windows (known from their host
// records) and the host's own (its handlers' windows and the construction
// window), with what the module told the host about each.
#pragma once

#include <kelvarin/kelvarin.h>

#include <vector>

namespace kv {

// The host's edit class, in which the module makes its comment editors.
constexpr char kHostEditClass[] = "gedit";

// A handler of one of the host's own windows: answers a message like XMESSAGE.
using HostHandlerProc = int16_t (*)(HWND window, HandlerMessage* message);

// A host window: its handler type and procedure. document: the host counts it
// among the open windows (the construction window); permanent: the host's own
// for the host's whole life (HIDE, STAT, the clip window), never closed by a module.
void AddHostWindow(HWND window, TypeCode type, HostHandlerProc handler, bool document, bool permanent);
void RemoveWindow(HWND window);
void ClearWindowList();

// The module window's type from its record, the host window's handler type, or 0.
TypeCode WindowType(HWND window);
bool IsModuleWindow(HWND window);
bool IsHostWindow(HWND window);
bool IsPermanentHostWindow(HWND window);
HostHandlerProc HostHandlerOf(HWND window);
// The children of the main window, front to back.
std::vector<HWND> FrameChildren();
// The host's windows of the documents (construction windows), front to back.
std::vector<HWND> HostDocumentWindows();
std::vector<HWND> PermanentHostWindows();
bool CloseRefused(HWND window);

// The module window that is active (HostSelectWindow), or 0.
HWND ActiveModuleWindow();
void SetActiveModuleWindow(HWND window);

// Shows a child of the main window (a module window, or one of the host's
// own such as the clip viewer) as the window a person works in: its caption
// lit and the caption lit before grey. HostSelectWindow does it for module
// windows. The window shown so, or 0.
void ShowInUse(HWND child);
HWND WindowInUse();

}  // namespace kv
