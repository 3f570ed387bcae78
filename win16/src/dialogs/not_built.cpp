// Placeholders until the dialog manager is built.
#include <win16/dialog_driver.h>
#include <win16/windows.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Gives the dialog functions bodies that stop the program: the name of the called function goes to
// stderr and abort follows, so no caller goes on with an invented result. The functions that clear
// scripts or runs, or set the observer, return quietly instead.
[[noreturn]] void NotBuilt(const char* name) {
    std::fprintf(stderr, "win16: %s is not built yet\n", name);
    std::abort();
}
}  // namespace

int DialogBoxParam(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { NotBuilt("DialogBoxParam"); }
int DialogBoxIndirectParam(HINSTANCE, const DialogTemplate*, HWND, DLGPROC, LPARAM) { NotBuilt("DialogBoxIndirectParam"); }
HWND CreateDialogParam(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { NotBuilt("CreateDialogParam"); }
HWND CreateDialogIndirectParam(HINSTANCE, const DialogTemplate*, HWND, DLGPROC, LPARAM) { NotBuilt("CreateDialogIndirectParam"); }
void EndDialog(HWND, int) { NotBuilt("EndDialog"); }
LRESULT DefDlgProc(HWND, UINT, WPARAM, LPARAM) { NotBuilt("DefDlgProc"); }
BOOL IsDialogMessage(HWND, MSG*) { NotBuilt("IsDialogMessage"); }
// message_box.cpp defines the same function, so a program can link only one of the two files.
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { NotBuilt("MessageBox"); }

namespace w16 {
DialogAction SetTextAction(int, const std::string&) { NotBuilt("SetTextAction"); }
DialogAction CheckAction(int, int) { NotBuilt("CheckAction"); }
DialogAction PressAction(int) { NotBuilt("PressAction"); }
DialogAction WaitAction(int) { NotBuilt("WaitAction"); }
void ScriptDialog(int, std::vector<DialogAction>) { NotBuilt("ScriptDialog"); }
// Harmless to call from set-up code: ScriptDialog aborts here, so there is never a script to
// clear.
void ClearDialogScripts() {}
size_t PendingDialogScripts(int) { NotBuilt("PendingDialogScripts"); }
const std::vector<DialogRun>& DialogRuns() { NotBuilt("DialogRuns"); }
void ClearDialogRuns() {}
// The observer is dropped, since no run is ever recorded here for it to be told of.
void SetDialogObserver(void (*)(const DialogRun&)) {}
}  // namespace w16
