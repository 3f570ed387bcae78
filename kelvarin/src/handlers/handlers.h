// The host's own handlers: HIDE (the hidden handler of undo, preferences,
// titles and new documents), COMP (the construction window), STAT (the
// status window) and the clip window. Each records every message it gets in
// the journal, then answers it (or gives the answer a test set).
#pragma once

#include "core/window_list.h"

#include <kelvarin/host.h>

#include <string>
#include <vector>

namespace kv {

constexpr TypeCode kTypeClipWindow = kTypeCLIP;

int16_t HideHandler(HWND window, HandlerMessage* message);
int16_t CompHandler(HWND window, HandlerMessage* message);
int16_t StatHandler(HWND window, HandlerMessage* message);
int16_t ClipWindowHandler(HWND window, HandlerMessage* message);
// The handler of a host handler type (HIDE, COMP, STAT, CLIP), or null.
HostHandlerProc HandlerForType(TypeCode type);

// Journal entry and scripted answer, common to every handler: true when a
// test set the answer for this code, which is then in *answer.
bool TakeMessage(TypeCode handler, HandlerMessage* message, int16_t* answer);

// The host's handler windows: HIDE, STAT and the clip window (hidden
// children of the main window), and the construction window.
void RegisterHostWindowClasses();
void UnregisterHostWindowClasses();
void CreateHandlerWindows();
// Opens (or brings forward) the construction window; creationData is the
// address of a NewProjectBlock handle, or null.
bool OpenConstructionWindow(void* creationData);

// Reads a project file (the host's text format, project_file.cpp) into an item list.
HostErr ReadProjectFile(FileRef file, Handle list, int16_t mode);
// Reads the clips and folders of a library file into an item list.
HostErr ReadLibraryItems(FileRef file, Handle list);
// The project file of a project window's list and the construction.
std::string ProjectFileText(Handle items);
// True when the file's first bytes are those of a project file.
bool IsProjectFile(const char* linuxPath);
// The open project's name, given in the new-project dialog or kept in its
// file; empty when it has none (the dialog left "Untitled", an older file).
std::string ProjectName();
// Titles the project window with the project's name, when it has one: the
// module titles it with its file's name, and a new project has no file yet.
void TitleProjectWindow(HWND window);
// Gives a module window a new title, withdrawing the old one from the HIDE handler's list.
void Retitle(HWND window, const std::string& title);

// Window class of the host's handler windows and the construction window.
constexpr const char* kHostWindowClass = "KvHostWindow";
constexpr const char* kFrameWindowClass = "KvFrame";

// HIDE 76 and 77: saves the library window p3 (document p2); asks for a path with askPath or when it has none.
int16_t SaveLibraryWindow(const HandlerMessage& message, bool askPath);
void ForgetSavedWindow(HWND window);
struct DiskStamp;
// The library window was read from the file at linuxPath, which looked as stamp says just before.
void NoteDocumentRead(HWND window, const std::string& linuxPath, const DiskStamp& stamp);
void ResetSaving();

// HIDE 116: the reading of the library p1 left part of the file out (p2
// entries, p3 media files, p4 ReadingCut bits); noted with the file as it is.
void NoteIncompleteReading(const HandlerMessage& message);
// Whether a save of the document to target (a Linux path) may go on: a
// target that is the file as its incomplete reading left it asks first.
// Stop: the user kept the file; SaveAs: save under a name asked for instead.
// Replace: the user has already agreed to replace the file, so the save asks no more about that.
enum class SaveGuard { Go, Replace, SaveAs, Stop };
SaveGuard GuardWhatWasRead(FileRef document, const std::string& target, bool pathAsked);

// The module window's control box gets the module's control menu of its type.
void InstallControlMenu(HWND window);
// A command chosen from a module window's control menu, sent to it as message 13;
// false for the window manager's own (SC_MOVE, SC_CLOSE, ...).
bool RunControlMenuCommand(HWND window, WPARAM command);
// SC_CLOSE on a library or project window (its control box, Ctrl+F4): closed as
// the File menu's Close does, asking first about unsaved changes. false for
// any other window, which closes as the window manager closes it.
bool CloseDocumentBySystemCommand(HWND window);

// HIDE 146, 81, 73, 131 and 75: the clip commands (clip_commands.cpp).
int16_t RunClipCommand(const HandlerMessage& message);

// Posted to the main window when files were dropped (dropped_files.cpp), so
// that the import runs from the message loop, not inside the desktop's events.
constexpr UINT kFrameImportDropped = WM_USER + 0x41;
void ImportPendingDrop();

// Tells a module window that has just opened the host's time format, when one was set (time_format.cpp).
void TellTimeFormat(HWND window);

// The clip viewer's window class (viewer.cpp).
void RegisterViewerClass();
void UnregisterViewerClass();

// File > Export Sequence as MLT XML (mlt_export.cpp).
void ExportSequenceAsked();

void ResetHandlers();
void ResetHide();
void ResetComp();
void ResetStat();

}  // namespace kv
