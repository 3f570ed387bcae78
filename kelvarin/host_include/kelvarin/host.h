// The host program's side of KELVARIN: starting the host, loading a module,
// opening its windows as the host does, and what tests and kvhost use to
// watch and steer the host (leak census, journal, scripted answers).
// Plug-in modules never include this header.
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/kvx.h>
#include <kelvarin/media_cache.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

constexpr int32_t kMaxFileCapacity = 32767;

struct HostOptions {
    int screenWidth = 1024;
    int screenHeight = 768;
    int16_t frameRate = 30;          // the project time base
    std::string mediaDirectory;      // the default media directory; empty: the current directory
    bool moveBlocksOnResize = false; // every resize moves the block and poisons the old bytes
    // How many files the host keeps open at once (HostGetCapacityLeft counts
    // down from it); at most kMaxFileCapacity, as file references are 16-bit.
    int32_t fileCapacity = kMaxFileCapacity;
    // The most bytes the disk cache of decoded media may take (0: no disk cache).
    uint64_t mediaCacheLimit = kDefaultMediaCacheLimit;
    // The program that opens a media file in the desktop's default
    // application (HIDE 75), run with the path as its one argument and no
    // shell; empty: files are not opened. kvhost sets "xdg-open".
    std::string openProgram;
};

// Starts win16, creates the main frame window (covering the screen), the
// global block, the host's handlers (HIDE, COMP, STAT, the clip window), its
// window classes ("gedit") and its tables. false if already started.
bool StartHost(const HostOptions& options = {});
// Closes every window, unloads the module and stops win16.
void StopHost();
bool HostStarted();

// ---------------------------------------------------------------------------
// Modules
// ---------------------------------------------------------------------------

struct ModuleInfo {
    std::string path;
    std::vector<TypeCode> windowTypes;     // from TYPE and HDLR, in HDLR order
    std::vector<KvxResource> resources;    // the module's table, in its order
    XNEWProc xnew = nullptr;
    XMESSAGEProc xmessage = nullptr;
    XDISPOSEProc xdispose = nullptr;
    WEPProc wep = nullptr;
    WNDPROC windowProc = nullptr;
};

// The module in the build tree (next to the running program, or from the
// KVX_MODULE environment variable).
std::string DefaultModulePath();
// Loads a .kvx: entry points, resource table, window types. false with a
// message in *error when the file is not a module.
bool LoadModule(const std::string& path, std::string* error);
// Uses a module whose code is linked into the running program (unit tests):
// the same as LoadModule, with the entry points and table given directly.
bool LoadLinkedModule(const ModuleInfo& entryPoints, const KvxResource* resources);
// Calls WEP and unloads. Closes the module's windows first.
void UnloadModule();
const ModuleInfo* LoadedModule();
// A module resource by type and number (or name), or null.
const KvxResource* FindModuleResource(TypeCode type, uint16_t id, const char* name = nullptr);

// Opens a window of the module the way the host's File menu does (XNEW with
// the path, or null for a new document). Returns XNEW's result.
uint8_t OpenModuleWindow(TypeCode type, const char* path, HWND* windowOut);
// kTypePROJ when the file at path is a project file, else kTypeLIBR.
TypeCode DocumentFileType(const char* path);
// Every window of the module, front to back.
std::vector<HWND> ModuleWindows();
// The window type of a module window, or 0.
TypeCode ModuleWindowType(HWND window);
// True when the window took a placement stored with its document (HostWindowPlaced).
bool TookStoredPlacement(HWND window);
// From now on HostCloseWindow on this window answers "not closed" (tests).
void RefuseClose(HWND window, bool refuse);
// What the host does when the user opens a menu (message 12 to the active
// module window) or picks a command (message 13 with the command id).
// WindowOnly leaves out what the host adds to the window's answer (Save As
// for an unchanged document), for tests of the module's own menu state.
enum class MenuState { HostAndWindow, WindowOnly };
int16_t UpdateMenuState(MenuState which = MenuState::HostAndWindow);
int16_t RunMenuCommand(uint16_t command);
// The name scripts may give a command of the host's menu bar instead of its
// number (new-folder for 593, select-all for 514), and back; "" and 0 for none.
std::string CommandName(uint16_t command);
uint16_t CommandByName(const std::string& name);

// The host's own commands of its File menu, beside the module's.
constexpr uint16_t kCommandNewLibrary = 501;
constexpr uint16_t kCommandClose = 502;   // the active document (a folder window: its root)
constexpr uint16_t kCommandOpenLibrary = 503;  // a library or a project, by what the file holds
constexpr uint16_t kCommandNewProject = 505;   // the host's new-project dialog (HIDE 168), then the project
constexpr uint16_t kCommandExportMlt = 598;    // the construction's sequence as an MLT XML document
constexpr uint16_t kCommandQuit = 599;    // closes every document, then posts WM_QUIT
// Runs one of those (the main window does on WM_COMMAND); false for any other command.
bool RunFileCommand(uint16_t command);
// The main window's title: kFrameTitle, and " - " with the active document's
// name when there is one ("H-PROJ - sample.lib"). A host's loop calls
// UpdateFrameTitle when it has dispatched what was queued; it sets the title
// only when it changed.
constexpr char kFrameTitle[] = "H-PROJ";
void UpdateFrameTitle();
// The time format the host gives its windows (one of the time formats of
// format string 2002, kelvarin/draw_state.h: 1 frames, 2 seconds, 3 feet and
// frames, 4 to 600 timecode at that rate): durations in the module's windows
// and the clip viewer's times show in it. Until it is set, the project's
// frame rate's timecode, as each module window starts. Setting it tells every
// module window (message 10022), each window opened later as it opens, and
// the viewer; false for a value that is no time format.
bool SetTimeFormat(int16_t timeFormat);
int16_t TimeFormat();
// A time of 1/600 s in the host's time format ("-" below 0): the viewer's times.
std::string TimeInFormat(int32_t ticks);
// Closes every library and project window, asking first about unsaved
// changes; false when the person cancelled (what is left stays open).
bool CloseAllDocuments();
// The host's question with Yes, No and Cancel (template kAskDialog): IDYES, IDNO or IDCANCEL.
int AskYesNoCancel(const std::string& text);

// Long work: every HostBusyStep calls the observer with the steps so far;
// HostAbortRequested also answers yes when the check does (a Cancel button).
void SetBusyObserver(void (*observer)(int64_t steps));
void SetAbortCheck(bool (*check)());

// ---------------------------------------------------------------------------
// Leak census: what is alive now
// ---------------------------------------------------------------------------

struct Census {
    int handles = 0;        // live blocks (HostNewHandle and friends), host-owned ones excluded
    int pointers = 0;       // live HostNewPtr blocks
    int clips = 0;          // live clips
    int fileRefs = 0;       // live file references
    int moduleWindows = 0;  // windows of the module
    int windows = 0;        // every win16 window but the desktop and the host's own
    int deviceContexts = 0; // DCs not released
    int gdiObjects = 0;     // pens, brushes, fonts, regions, palettes not deleted (stock and host-owned excluded)
    int openFiles = 0;      // files opened with HostOpenFile and not closed
};
Census TakeCensus();
// "" when nothing counted in now exceeds baseline; otherwise one line per kind.
std::string LeakReport(const Census& baseline = {});

// Whether a number names a live clip or file reference now. A script checks
// what it is given with these before it hands it on, since handing on a dead
// one is a fault.
bool IsLiveClip(ClipId clip);
bool IsLiveFileRef(FileRef file);

// ---------------------------------------------------------------------------
// Journal: what the host saw
// ---------------------------------------------------------------------------

// Alert: code the string list, p index, p1, p2 and the answer, text the
// alert's text. Dialog and UnexpectedDialog: code the template id, p[0] the
// dialog's result, p[1] 1 when modal, text its title. Status: what the status
// window was told (STAT 44): p[0] the clip (-1 none), p[1] the frame rate,
// p[2] the time format. Beep: any beep, the module's or the host's.
// HostCall: a call that changes what the host keeps (window list, menus,
// files): text is the operation's name, p[0] and p[1] its arguments.
enum class JournalKind { Alert, Beep, Status, HandlerMessage, Dialog, UnexpectedDialog, Cursor, HostCall };

struct JournalEntry {
    JournalKind kind;
    TypeCode handler = 0;  // HandlerMessage: the host handler (HIDE, COMP, STAT, CLIP window)
    int32_t code = 0;      // message code; Alert: the string list; Dialog: the template id
    intptr_t p[4] = {0, 0, 0, 0};  // message parameters; Alert: index, p1, p2, answer
    std::string text;      // Alert: the alert's text; Dialog: its title
};
const std::vector<JournalEntry>& Journal();
void ClearJournal();
// Handler messages of one host handler and code in the journal.
std::vector<JournalEntry> JournalMessages(TypeCode handler, int32_t code);
// When set, every alert and unexpected dialog is also written to stderr.
void EchoAlertsToStderr(bool echo);

// ---------------------------------------------------------------------------
// Scripted answers and faults
// ---------------------------------------------------------------------------

// The answer a host handler gives to one message code from now on
// (e.g. HIDE 79 consent, HIDE 115 continue, COMP 38 for every clip).
void SetHandlerAnswer(TypeCode handler, int32_t code, int16_t answer);
// Something that happens each time a host handler takes one message code,
// before the handler answers, as a user's doing might (closing a window, say).
// Cleared with the answers.
void SetHandlerAction(TypeCode handler, int32_t code, std::function<void(HandlerMessage*)> action);
void ClearHandlerAnswers();
// COMP 38 "is the clip used": bit 0 and 1 are the two marks.
void SetClipUsed(ClipId clip, int16_t answer);
// The Nth allocation from now (1 = the next) fails; 0 switches it off.
void FailNthAllocation(int n);
// true while the allocation FailNthAllocation named has not come yet.
bool AllocationFaultPending();
void SetCapacityLeft(int32_t capacity);
// Stored window preferences of HIDE 113/114, per window type and key.
void ClearStoredPreferences();
// From now on the host's saves find only this many bytes free on the disk (-1: the real disk).
void SimulateFullDisk(int64_t bytesLeft);
// The host's saves go in steps: making the temporary file, each block of 16 KiB
// written, the flush to the disk and the rename over the target. The step'th
// step from now (1 = the next) fails with a write error, or (Stop) the process
// ends at once with _exit(kSaveStoppedStatus), before the step, as a crash
// would; 0 switches it off. SaveSteps counts the steps since the host started.
enum class WriteFault { Fail, Stop };
constexpr int kSaveStoppedStatus = 86;
void FaultNthSaveStep(int64_t step, WriteFault fault = WriteFault::Fail);
int64_t SaveSteps();
// The next alert is answered with this (1 OK, 2 Cancel), whatever its buttons; answers queue up.
void AnswerNextAlert(int answer);
size_t PendingAlertAnswers();
void ClearAlertAnswers();
// Puts a single clip on the clipboard (HostGetScrap of type CLIP); 0 takes it off.
void SetClipboardClip(ClipId clip);
// Empties the clipboard: its transfer block, with its clip references and texts, and its clip.
void ClearClipboard();

// ---------------------------------------------------------------------------
// What the host's handlers were told
// ---------------------------------------------------------------------------

// The titles announced to HIDE (messages 10 and 11), like the Window menu.
std::vector<std::string> WindowMenuTitles();
// What the status window shows (STAT 44): the clip, or -1.
struct StatusShown {
    int32_t clip = -1;
    int16_t frameRate = 0;
    int16_t timeFormat = 0;
};
StatusShown StatusDisplay();
// The NewProjectBlock the construction window was last opened with (2134 bytes), or empty.
std::vector<uint8_t> ConstructionProject();
// The construction's sequence, one use a line: POSITION, clip name,
// picture|sound|both, in and out point, tab-separated, times as the window
// shows them (H:MM:SS:FF at the project's frame rate).
std::vector<std::string> ConstructionLines();
// The construction window, or 0.
HWND ConstructionWindow();
// Moves the construction window off the project window when it covers it:
// under it, above it, or along the bottom of the main window.
void PlaceConstructionBeside(HWND project);
// The screen point over the construction's picture track at seconds (below 0:
// the sequence's end), the strip scrolled to show it; false with no window.
bool ConstructionPointAt(double seconds, POINT* screen);
// Writes the construction's sequence at path as an MLT XML document (one
// producer per media file, a picture and a sound playlist); false with the reason.
bool ExportConstructionMlt(const std::string& path, std::string* error);
// Reads the host made from the file system for HostRead (buffering shows in it).
int64_t FileSystemReads();
// HostBusyStep calls since the host started.
int64_t BusySteps();

// ---------------------------------------------------------------------------
// The host's dialogs, for scripts (w16::ScriptDialog)
// ---------------------------------------------------------------------------
// Beside these the host owns the templates the module names: 1027 (abort),
// 1042 (options), 1058 (name), 1059 (find), 1071, 1072 and 1102 (save, with
// the name in field 10).

constexpr int kAlertDialog = 3000;          // HostAlert with buttons b: template 3000 + b (OK 1, Cancel 2)
constexpr int kAskDialog = 3002;            // AskYesNoCancel: static 11, Yes 6, No 7, Cancel 2
constexpr int kOpenFilesDialog = 3100;      // HostOpenFilesDialog: field 10, one path per line
constexpr int kOpenFileDialog = 3101;       // HostOpenFileDialog: field 10, one path
constexpr int kDirectoryDialog = 3102;      // HostChooseDirectoryDialog: field 10, a directory
constexpr int kLocateFileDialog = 3103;     // HostLocateFileDialog: field 10, the file's new path
constexpr int kNewProjectDialog = 3104;     // HIDE 168: field 10 the name, radios 21-23 for 24, 25, 30 fps
constexpr int kClipNameDialog = 3105;       // HIDE 146: field 10 the clip's new name
constexpr int kClipPropertiesDialog = 3106; // HIDE 73: labels 100 + i and values 200 + i, OK
constexpr int kClipSpeedDialog = 3107;      // HIDE 131: field 10 the speed in percent, static 12 the length
constexpr int kClipFactLabel = 100;
constexpr int kClipFactValue = 200;
constexpr size_t kClipFactRows = 16;
// The clip viewer (HIDE 17 and the clip window's 17; kelvarin/src/handlers/viewer.cpp).
// One viewer at a time: opening another clip reuses it; sound shows the waveform.
bool OpenClipViewer(ClipId clip, bool sound);
void CloseClipViewer();
HWND ClipViewerWindow();
ClipId ClipViewerClip();
bool ViewerHasDecoder();
bool ViewerShowsFrame();  // a frame of the clip's picture is shown at the playhead
int32_t ViewerTime();  // 1/600 s
bool SeekViewer(int32_t time);
bool StepViewer(int frames);
void SetViewerPlaying(bool playing);
bool ViewerPlaying();
// Moves a playing viewer on by the time that passed; false when it does not play.
bool AdvanceViewer(int64_t elapsedMs);
// The frame shown, at the file's own size, as a binary PPM; false when none is shown.
bool SaveViewerFramePpm(const std::string& path);
std::string ViewerStatusLine();
// The viewer's sound for a desktop audio device (any thread): fills `frames`
// sample frames of 16-bit stereo at kViewerSoundRate (silence where nothing
// plays) and answers how many came from the clip, which ViewerSoundDelivered
// counts. While a device is attached the playing picture follows its clock.
constexpr int kViewerSoundRate = 44100;
size_t PullViewerSound(int16_t* out, size_t frames);
void AttachViewerSound(bool attached);
int64_t ViewerSoundDelivered();
bool ViewerHasSound();

// Files dropped at screen point x, y: imported into the module window there
// (else the active one) as Import Files imports, into the folder of a
// folder's row under the point; false when nothing took them.
bool ImportDroppedFiles(int x, int y, const std::vector<std::string>& paths);
// The same from the main window's message loop (the desktop's drop events).
void DropFilesLater(int x, int y, const std::vector<std::string>& paths);
// Files imported into the active module window as Import Files would.
bool ImportFilesIntoActiveWindow(const std::vector<std::string>& paths);

// One line of the text listing of entries (`kvhost list`, the desktop's
// clipboard): depth, "clip" or "folder", name, clip number, media file and
// the three comments, tab-separated and ended by a newline; tabs, line ends
// and backslashes in the texts are written \t, \n, \r and \\.
struct ListingEntry {
    size_t depth = 0;  // 0 for the entries of the list listed
    bool folder = false;
    ClipId clip = 0;         // clips
    Handle folderName = 0;   // folders: the block with the name
    Handle comments = 0;     // the three comments as a text list, or 0
};
std::string ListingLine(const ListingEntry& entry);

// The desktop's clipboard (kelvarin/src/core/desktop_clipboard.cpp): what the
// host's clipboard holds, for a desktop layer to offer, and files it pastes.
// After a Copy or Cut in a comment editor it holds the text the editor copied
// (line ends "\n") and no files, until entries are copied or cut again.
uint32_t ClipboardGeneration();  // raised by every Copy or Cut
struct ClipboardFile {
    std::string name;  // the clip's
    std::string path;
};
std::vector<ClipboardFile> ClipboardFiles();  // the media files of the clips on it, once each
std::string ClipboardUriList();               // as text/uri-list: file URIs, CR LF after each
std::string ClipboardText();                  // the listing lines of the entries on it (ListingLine), or the editor's text
// The local paths of a text/uri-list (comments, other hosts and bad escapes left out).
std::vector<std::string> PathsOfUriList(const std::string& list);
// The desktop's files on its clipboard, asked before the module's Paste; null: none asked.
void SetDesktopPasteSource(std::vector<std::string> (*source)());
// The desktop's text on its clipboard when another program holds it ("" when
// none): its text, else the paths of its files one a line; null: none asked.
void SetDesktopTextSource(std::string (*source)());
// Paste: files another program put on the desktop's clipboard are imported into
// the active window as Import Files would; false when there were none (the
// module pastes). While a comment editor has the focus nothing is imported:
// the desktop's text becomes the edit controls' clipboard text, and false
// lets the module paste it into the editor.
bool PasteDesktopFiles();

// The facts the properties dialog shows of a live clip, in its order.
struct ClipFact {
    std::string label;
    std::string value;
};
std::vector<ClipFact> ClipFacts(ClipId clip);
constexpr int kDialogPathField = 10;        // the edit field of the file dialogs
constexpr int kDialogMessageText = 11;      // the static text of alerts and file dialogs
constexpr int kDialogDirectoryText = 12;    // the open and directory dialogs: the directory shown
constexpr int kDialogBrowseList = 13;       // their list: "[..]", "[subdirectory]", then the files of the offered types

}  // namespace kv
