// Operations that are not built yet: each fails loudly when called.
#include <kelvarin/host.h>

#include <cstdio>
#include <cstdlib>

// Writes the operation's name to stderr and ends the process through abort, so no caller gets a
// value back and a function with a result needs no return statement after it. The name must be a
// string literal: it is joined to its neighbours at compile time and becomes part of the format,
// where a percent sign would be read as a conversion. The do and while (0) make the expansion one
// statement that takes the semicolon after it.
#define KV_NOT_BUILT(name) \
    do { \
        std::fprintf(stderr, "kelvarin: " name " is not built yet\n"); \
        std::abort(); \
    } while (0)

// messages.cpp defines this function and the next two with the same signatures. A program may hold
// one ordinary definition of each, so whichever source is linked must be the only one to supply
// them. The parameters go unnamed because nothing reads them.
int16_t HostSendHandlerMessage(TypeCode, int32_t, intptr_t, intptr_t, intptr_t, intptr_t) { KV_NOT_BUILT("HostSendHandlerMessage"); }
int16_t HostSendWindowMessage(HWND, int32_t, intptr_t, intptr_t, intptr_t, intptr_t) { KV_NOT_BUILT("HostSendWindowMessage"); }
int16_t HostSendWindowRecordMessage(HWND, HandlerMessage*) { KV_NOT_BUILT("HostSendWindowRecordMessage"); }
HWND HostFindHandlerWindow(TypeCode) { KV_NOT_BUILT("HostFindHandlerWindow"); }
// A caller's error branch is not reached from here: the process ends before a HostErr value can be
// returned.
HostErr HostCreateHandlerWindow(TypeCode, int32_t, TypeCode, void*, int16_t) { KV_NOT_BUILT("HostCreateHandlerWindow"); }
int16_t HostCloseWindow(HWND) { KV_NOT_BUILT("HostCloseWindow"); }
void HostSelectWindow(HWND) { KV_NOT_BUILT("HostSelectWindow"); }
Handle HostNewWindowRecord(HWND) { KV_NOT_BUILT("HostNewWindowRecord"); }
Handle HostGetWindowData(HWND) { KV_NOT_BUILT("HostGetWindowData"); }
void HostRegisterWindow(HWND) { KV_NOT_BUILT("HostRegisterWindow"); }
void HostUnregisterWindow(HWND) { KV_NOT_BUILT("HostUnregisterWindow"); }
void HostNoteDocumentWindow(HWND) { KV_NOT_BUILT("HostNoteDocumentWindow"); }
void HostNoteWindowClosing(HWND) { KV_NOT_BUILT("HostNoteWindowClosing"); }
void HostUpdateMenus() { KV_NOT_BUILT("HostUpdateMenus"); }
void HostWindowActivated() { KV_NOT_BUILT("HostWindowActivated"); }
void HostWindowPlaced(HWND) { KV_NOT_BUILT("HostWindowPlaced"); }
int16_t HostCountWindows() { KV_NOT_BUILT("HostCountWindows"); }
HWND HostGetFrameWindow() { KV_NOT_BUILT("HostGetFrameWindow"); }
// No null comes back to be tested; the process stops at this call and not at a later dereference
// of the result.
HostGlobals* HostGetGlobals() { KV_NOT_BUILT("HostGetGlobals"); }
HINSTANCE HostGetInstance() { KV_NOT_BUILT("HostGetInstance"); }
HINSTANCE HostGetClassInstance() { KV_NOT_BUILT("HostGetClassInstance"); }
HostExtent HostGetFrameExtra(HWND) { KV_NOT_BUILT("HostGetFrameExtra"); }
// The array is left unwritten, and so is every other output parameter in these definitions, since
// the macro is the whole body.
void HostGetWindowPlacement(HWND, int16_t*) { KV_NOT_BUILT("HostGetWindowPlacement"); }
void HostMoveWindow(HWND, int16_t, int16_t, int16_t) { KV_NOT_BUILT("HostMoveWindow"); }
void HostSetWindowSize(HWND, int16_t, int16_t) { KV_NOT_BUILT("HostSetWindowSize"); }
void HostMapRect(RECT*, HWND, HWND) { KV_NOT_BUILT("HostMapRect"); }
HWND HostWindowFromPoint(int32_t) { KV_NOT_BUILT("HostWindowFromPoint"); }
int16_t HostPreFilterWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT*) { KV_NOT_BUILT("HostPreFilterWindowMessage"); }
void HostSetMenuItemText(HMENU, UINT, const char*) { KV_NOT_BUILT("HostSetMenuItemText"); }
TypeCode HostDetectFileType(const char*) { KV_NOT_BUILT("HostDetectFileType"); }
int16_t HostAlert(int16_t, int16_t, int16_t, int16_t, int32_t, int32_t) { KV_NOT_BUILT("HostAlert"); }
int16_t HostAlertWithText(int16_t, int16_t, int16_t, int16_t, int16_t, int32_t, const char*) { KV_NOT_BUILT("HostAlertWithText"); }
// The dialog procedure is never called and no window is opened, so code that waits for its first
// message does not get that far.
int16_t HostDialogBox(int16_t, HWND, DLGPROC, LPARAM, HINSTANCE) { KV_NOT_BUILT("HostDialogBox"); }
void HostDialogInit(HWND, UINT, WPARAM, LPARAM, int16_t) { KV_NOT_BUILT("HostDialogInit"); }
void HostDialogCleanup(HWND, UINT, WPARAM, LPARAM) { KV_NOT_BUILT("HostDialogCleanup"); }
void HostSetDialogData(HWND, LPARAM) { KV_NOT_BUILT("HostSetDialogData"); }
LPARAM HostGetDialogData(HWND) { KV_NOT_BUILT("HostGetDialogData"); }
void HostRemoveDialogData(HWND) { KV_NOT_BUILT("HostRemoveDialogData"); }
void HostCenterDialog(HWND) { KV_NOT_BUILT("HostCenterDialog"); }
int16_t HostGetDialogItemValue(HWND, int16_t) { KV_NOT_BUILT("HostGetDialogItemValue"); }
void HostSetDialogItemValue(HWND, int16_t, int16_t) { KV_NOT_BUILT("HostSetDialogItemValue"); }
int32_t HostGetDialogItemNumber(HWND, int16_t) { KV_NOT_BUILT("HostGetDialogItemNumber"); }
void HostSetDialogItemNumber(HWND, int16_t, int32_t) { KV_NOT_BUILT("HostSetDialogItemNumber"); }
int16_t HostCheckDialogNumber(HWND, int16_t, int32_t, int32_t) { KV_NOT_BUILT("HostCheckDialogNumber"); }
void HostGetDialogItemRect(HWND, int16_t, RECT*) { KV_NOT_BUILT("HostGetDialogItemRect"); }
void HostEnableDialogItem(HWND, int16_t, int16_t) { KV_NOT_BUILT("HostEnableDialogItem"); }
// No path or type is stored and no result for a closed dialog comes back; the process ends before
// the caller can look at its buffers.
int16_t HostOpenFilesDialog(int16_t, const TypeCode*, TypeCode*, char*, const char*, int16_t) { KV_NOT_BUILT("HostOpenFilesDialog"); }
int16_t HostOpenFileDialog(int16_t, const TypeCode*, TypeCode*, char*, const char*, int16_t) { KV_NOT_BUILT("HostOpenFileDialog"); }
int16_t HostNextSelectedFile(char*, char*) { KV_NOT_BUILT("HostNextSelectedFile"); }
int16_t HostChooseDirectoryDialog(char*, int16_t) { KV_NOT_BUILT("HostChooseDirectoryDialog"); }
int16_t HostFileDialog(int16_t, const TypeCode*, char*, const char*, int16_t) { KV_NOT_BUILT("HostFileDialog"); }
int16_t HostLocateFileDialog(int16_t, const TypeCode*, TypeCode*, char*, const char*) { KV_NOT_BUILT("HostLocateFileDialog"); }
int16_t HostMouseStillDown() { KV_NOT_BUILT("HostMouseStillDown"); }
int16_t HostNearPoint(POINT, POINT) { KV_NOT_BUILT("HostNearPoint"); }
int16_t HostKeyDown(int16_t) { KV_NOT_BUILT("HostKeyDown"); }
// Aborts without asking the check that SetAbortCheck installed, so a long job that polls this ends
// at its first poll, whatever the check would have answered.
int16_t HostAbortRequested() { KV_NOT_BUILT("HostAbortRequested"); }
int32_t HostGetScrap(Handle, TypeCode, int32_t*) { KV_NOT_BUILT("HostGetScrap"); }
void HostPutItemScrap(Handle) { KV_NOT_BUILT("HostPutItemScrap"); }
Handle HostGetItemScrap() { KV_NOT_BUILT("HostGetItemScrap"); }
void HostReleaseItemScrap(Handle) { KV_NOT_BUILT("HostReleaseItemScrap"); }
int16_t HostCountTransferRecords(int16_t, Handle) { KV_NOT_BUILT("HostCountTransferRecords"); }
HostErr HostGetTransferRecord(int16_t, int16_t, void*, Handle) { KV_NOT_BUILT("HostGetTransferRecord"); }

namespace kv {
// The options are not read, and false is not returned for a failed start.
bool StartHost(const HostOptions&) { KV_NOT_BUILT("StartHost"); }
// Stopping aborts too. Called from an atexit handler or a static destructor, it would turn a
// normal exit into an abnormal one.
void StopHost() { KV_NOT_BUILT("StopHost"); }
// Even this question aborts, so it cannot serve as a guard in front of StartHost or StopHost.
bool HostStarted() { KV_NOT_BUILT("HostStarted"); }
std::string DefaultModulePath() { KV_NOT_BUILT("DefaultModulePath"); }
// On this path neither false nor a text in the string reports the failure; the one trace is the
// line on stderr.
bool LoadModule(const std::string&, std::string*) { KV_NOT_BUILT("LoadModule"); }
bool LoadLinkedModule(const ModuleInfo&, const KvxResource*) { KV_NOT_BUILT("LoadLinkedModule"); }
void UnloadModule() { KV_NOT_BUILT("UnloadModule"); }
const ModuleInfo* LoadedModule() { KV_NOT_BUILT("LoadedModule"); }
const KvxResource* FindModuleResource(TypeCode, uint16_t, const char*) { KV_NOT_BUILT("FindModuleResource"); }
uint8_t OpenModuleWindow(TypeCode, const char*, HWND*) { KV_NOT_BUILT("OpenModuleWindow"); }
std::vector<HWND> ModuleWindows() { KV_NOT_BUILT("ModuleWindows"); }
TypeCode ModuleWindowType(HWND) { KV_NOT_BUILT("ModuleWindowType"); }
// A result returned by value needs no object here, because abort does not come back to the return.
Census TakeCensus() { KV_NOT_BUILT("TakeCensus"); }
std::string LeakReport(const Census&) { KV_NOT_BUILT("LeakReport"); }
void SetHandlerAnswer(TypeCode, int32_t, int16_t) { KV_NOT_BUILT("SetHandlerAnswer"); }
void ClearHandlerAnswers() { KV_NOT_BUILT("ClearHandlerAnswers"); }
void SetClipUsed(ClipId, int16_t) { KV_NOT_BUILT("SetClipUsed"); }
void ClearStoredPreferences() { KV_NOT_BUILT("ClearStoredPreferences"); }
}  // namespace kv
