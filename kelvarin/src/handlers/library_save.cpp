// The host's save of a library window (HIDE 76, Save; HIDE 77, Save As): the
// window's tree, every clip and file it uses, its view settings (message 50)
// and its placement, written in the library file's canonical layout.
//
// A save never loses what is on the disk (core/file_replace.h: links, mode,
// owner, the earlier file whole on any failure). Before writing it refuses a
// folder or a special file, asks before it replaces a file the document
// does not own (Save As onto another file), and asks before it replaces its
// own file when that changed on the disk since it was read or last saved
// (another program or another host saved it). A failed or refused save says
// which file and why, and leaves the document modified.
#include "handlers/handlers.h"

#include "core/file_refs.h"
#include "core/file_replace.h"
#include "core/paths.h"
#include "core/window_list.h"
#include "host/journal.h"

#include <kelvarin/library_writer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

constexpr int16_t kAlertOk = 1;
constexpr int kMostQuestions = 4;  // a file that keeps changing under the question is left alone

// A window's document file as the window last read or wrote it.
struct DocumentFile {
    std::string path;  // the path as the user gave it (a link stays a link)
    DiskStamp stamp;   // the file then: the changed-on-disk check compares with it
};

struct SaveState {
    std::map<HWND, DocumentFile> documents;  // by window; an untitled document saved under a name gets it here
    int64_t diskBytesLeft = -1;     // simulated free space; -1: the real disk
    int64_t steps = 0;              // file-system steps of every save so far
    int64_t faultStep = 0;          // the step that faults; 0: none
    WriteFault fault = WriteFault::Fail;
};

SaveState& State() {
    static SaveState state;
    return state;
}

HostErr ErrorOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return kErrWriteDenied;
    case EROFS:
        return kErrReadOnlyDisk;
    case ENOENT:
    case ENOTDIR:
        return kErrPathNotFound;
    case ENOSPC:
    case EDQUOT:
        return kErrDiskFull;
    default:
        return kErrWrite;
    }
}

// Counts one file-system step of a save; false when the test's fault says it fails.
// A stop ends the process before the step, as a crash or a power cut would.
bool Step(int* error) {
    SaveState& state = State();
    if (++state.steps != state.faultStep) return true;
    state.faultStep = 0;
    if (state.fault == WriteFault::Stop) _exit(kSaveStoppedStatus);
    *error = EIO;
    return false;
}

// The window's list, as the window hands it to the construction handler.
Handle WindowItems(HWND window) {
    HostSendWindowMessage(window, kMsgListToConstruction, 0, 0, 0, 0);
    std::vector<JournalEntry> handed = JournalMessages(kTypeCOMP, kMsgListToConstruction);
    return handed.empty() ? 0 : static_cast<Handle>(handed.back().p[1]);
}

std::vector<uint8_t> WindowViewSettings(HWND window) {
    HandlerMessage message{kMsgMakeViewSettings, 0, 0, 0, 0};
    HostSendWindowRecordMessage(window, &message);
    Handle block = static_cast<Handle>(message.p1);
    std::vector<uint8_t> bytes(static_cast<size_t>(HostGetHandleSize(block)));
    if (!bytes.empty()) std::memcpy(bytes.data(), HostHandlePtr(block), bytes.size());
    HostDisposeHandle(block);
    return bytes;
}

bool Describe(HWND window, LibraryDescription* library) {
    Handle items = WindowItems(window);
    if (!items) return false;
    HostObjectIds ids;
    if (!DescribeHostItems(*library, ids, items)) return false;
    std::vector<uint8_t> settings = WindowViewSettings(window);
    if (settings.size() == static_cast<size_t>(kViewSettingsSize)) library->viewSettings = settings;
    int16_t placement[4];
    HostGetWindowPlacement(window, placement);
    LibraryPlacement where;
    where.left = placement[0];
    where.top = placement[1];
    where.width = placement[2];
    where.height = placement[3];
    where.state = IsIconic(window) ? 0xFF : IsWindowVisible(window) ? 1 : 0;
    library->placement = where;
    library->windowType = ModuleWindowType(window);
    return true;
}

// The file of the window: a library's canonical layout, or a project's text (its bin and construction).
bool DocumentBytes(HWND window, std::vector<uint8_t>* bytes) {
    if (ModuleWindowType(window) == kTypePROJ) {
        Handle items = WindowItems(window);
        std::string text = items ? ProjectFileText(items) : std::string();
        if (text.empty()) return false;
        bytes->assign(text.begin(), text.end());
        return true;
    }
    LibraryDescription library;
    if (!Describe(window, &library)) return false;
    *bytes = BuildLibraryFile(library);
    return true;
}

std::string PathOf(FileRef file) {
    FileSpec spec{};
    HostGetFileSpec(file, &spec);
    spec.path[sizeof spec.path - 1] = 0;
    return spec.path;
}

// The window's title for a document at path, as the module builds it; a
// project with a name keeps its name.
std::string TitleFor(HWND window, const std::string& path) {
    const bool project = ModuleWindowType(window) == kTypePROJ;
    char prefix[256];
    HostGetIndString(prefix, kTitlePrefixStrings, project ? kTitlePrefixProject : kTitlePrefixLibrary);
    if (project && !ProjectName().empty()) return std::string(prefix) + ProjectName();
    char name[256];
    std::snprintf(name, sizeof name, "%s", HostPathFileName(path.c_str()));
    HostCopyDisplayName(name, name);
    return std::string(prefix) + name;
}

// The stamp of the document's file as this host last read or wrote it; false when it knows none.
bool KnownStamp(HWND window, const std::string& target, DiskStamp* stamp) {
    auto known = State().documents.find(window);
    if (known == State().documents.end() || !known->second.stamp.exists) return false;
    if (CanonicalPath(known->second.path.c_str()) != CanonicalPath(target.c_str())) return false;
    *stamp = known->second.stamp;
    return true;
}

bool IsOwnFile(const std::string& documentPath, const std::string& target, const SaveTarget& inspected,
               const DiskStamp* known) {
    if (!documentPath.empty() && CanonicalPath(documentPath.c_str()) == CanonicalPath(target.c_str())) return true;
    return known && known->exists && inspected.stamp.exists && known->device == inspected.stamp.device &&
           known->inode == inspected.stamp.inode;
}

enum class Verdict { Write, Refused };

// What the target is, and whether the user lets it be replaced; the alerts say why not.
Verdict ConfirmTarget(const std::string& path, const SaveTarget& inspected, bool ownFile, const DiskStamp* known) {
    switch (inspected.kind) {
    case TargetKind::Directory:
        HostAlertWithText(0, 0, kSaveAlertStrings, kSaveIsAFolder, kFileErrorStrings, kErrWrite, path.c_str());
        return Verdict::Refused;
    case TargetKind::Special:
        HostAlertWithText(0, 0, kSaveAlertStrings, kSaveNotAFile, kFileErrorStrings, kErrWrite, path.c_str());
        return Verdict::Refused;
    case TargetKind::Unreachable:
        HostAlertWithText(0, 0, kSaveAlertStrings, kSaveFailed, kFileErrorStrings, ErrorOf(inspected.error),
                          path.c_str());
        return Verdict::Refused;
    case TargetKind::Missing:
        return Verdict::Write;
    case TargetKind::Regular:
        break;
    }
    if (!ownFile) {
        return HostAlertWithText(0, 1, kSaveAlertStrings, kSaveReplaceQuestion, kFileErrorStrings, 0, path.c_str()) ==
                       kAlertOk
                   ? Verdict::Write
                   : Verdict::Refused;
    }
    if (known && known->exists && !SameVersion(*known, inspected.stamp)) {
        return HostAlertWithText(0, 1, kSaveAlertStrings, kSaveChangedQuestion, kFileErrorStrings, 0, path.c_str()) ==
                       kAlertOk
                   ? Verdict::Write
                   : Verdict::Refused;
    }
    return Verdict::Write;
}

// Writes the library at target once the user agreed to what is there; the file's new stamp in *written.
bool WriteLibrary(const std::string& path, const std::string& target, const std::vector<uint8_t>& bytes,
                  bool ownFile, const DiskStamp* known, DiskStamp* written) {
    SaveTarget agreed = InspectTarget(target);
    if (ConfirmTarget(path, agreed, ownFile, known) == Verdict::Refused) return false;
    for (int question = 1;; ++question) {
        SaveTarget now;
        {
            SaveLock lock(agreed.path);
            if (!lock.Locked()) {
                HostAlertWithText(0, 0, kSaveAlertStrings, kSaveBusy, kFileErrorStrings, 0, path.c_str());
                return false;
            }
            TidyDeadSaves(target);
            now = InspectTarget(target);
            if (now.path == agreed.path && now.kind == agreed.kind && SameVersion(now.stamp, agreed.stamp)) {
                WriteHooks hooks;
                hooks.step = Step;
                hooks.bytesLeft = &State().diskBytesLeft;
                std::string keptCopy;
                int error = ReplaceFileContents(now, bytes, hooks, written, &keptCopy);
                if (error == 0) return true;
                if (!keptCopy.empty()) {
                    HostAlertWithText(0, 0, kSaveAlertStrings, kSaveTorn, kFileErrorStrings, ErrorOf(error),
                                      keptCopy.c_str());
                } else {
                    HostAlertWithText(0, 0, kSaveAlertStrings, kSaveFailed, kFileErrorStrings, ErrorOf(error),
                                      path.c_str());
                }
                return false;
            }
        }
        // It changed while the question was open: the answer was for another file.
        if (question == kMostQuestions) {
            HostAlertWithText(0, 0, kSaveAlertStrings, kSaveBusy, kFileErrorStrings, 0, path.c_str());
            return false;
        }
        agreed = now;
        if (ConfirmTarget(path, agreed, ownFile, known) == Verdict::Refused) return false;
    }
}

// The path the document is saved under: its own, or the one the save dialog gives (askPath, or none yet).
bool ChooseSavePath(HWND window, FileRef file, bool askPath, std::string* documentPath, std::string* path) {
    const bool hasFile = file != kNoFile && file != 0;
    *documentPath = hasFile ? PathOf(file) : std::string();
    auto known = State().documents.find(window);
    if (!hasFile && known != State().documents.end()) *documentPath = known->second.path;
    *path = *documentPath;
    if (!askPath && !path->empty()) return true;
    char name[sizeof(FileSpec::path)] = {};
    std::snprintf(name, sizeof name, "%s", path->c_str());
    const bool project = ModuleWindowType(window) == kTypePROJ;
    if (!name[0] && project && !ProjectName().empty()) std::snprintf(name, sizeof name, "%s.prj", ProjectName().c_str());
    char prompt[256];
    HostGetIndString(prompt, kSavePromptStrings, project ? kSavingProject : kSavingLibrary);
    TypeCode types[1] = {project ? kTypePROJ : kTypeLIBR};
    if (!HostFileDialog(1, types, name, prompt, kSaveDialog) || !name[0]) return false;
    *path = name;
    return true;
}

// The document is now the file at target: its name, title, stamp and modified state follow.
void RememberSave(HWND window, FileRef file, const std::string& path, const std::string& target,
                  const DiskStamp& written) {
    const bool hasFile = file != kNoFile && file != 0;
    const bool renamed = path != (hasFile ? PathOf(file) : std::string());
    if (hasFile && renamed) {
        FileSpec spec{};
        std::snprintf(spec.path, sizeof spec.path, "%s", target.c_str());
        HostSetFileSpec(file, &spec);
    }
    State().documents[window] = DocumentFile{target, written};
    if (renamed) Retitle(window, TitleFor(window, target));
    HostSetFileModified(file, 0);
    RecordHostCall("SaveLibraryWindow", window);
}

}  // namespace

// Choose the path, describe the window, check the target (and ask), write, remember. Any check of what the
// window holds belongs between the description and the write: nothing is on the disk before it passes.
int16_t SaveLibraryWindow(const HandlerMessage& m, bool askPath) {
    HWND window = static_cast<HWND>(m.p3 & 0xFFFF);
    FileRef file = static_cast<FileRef>(m.p2);
    if (!IsModuleWindow(window)) return 0;
    std::string documentPath, path;
    if (!ChooseSavePath(window, file, askPath, &documentPath, &path)) return 0;
    const std::string target = LinuxPath(path.c_str());
    const SaveGuard guard = GuardWhatWasRead(file, target, askPath);
    if (guard == SaveGuard::Stop) return 0;
    if (guard == SaveGuard::SaveAs) return SaveLibraryWindow(m, true);

    std::vector<uint8_t> bytes;
    if (!DocumentBytes(window, &bytes)) {
        HostAlertWithText(0, 0, kSaveAlertStrings, kSaveFailed, kFileErrorStrings, kErrModule, path.c_str());
        return 0;
    }

    DiskStamp known;
    const std::string documentTarget = documentPath.empty() ? std::string() : LinuxPath(documentPath.c_str());
    const bool knowsStamp = !documentTarget.empty() && KnownStamp(window, documentTarget, &known);
    const bool ownFile = IsOwnFile(documentTarget, target, InspectTarget(target), knowsStamp ? &known : nullptr);
    DiskStamp written;
    if (!WriteLibrary(path, target, bytes, ownFile || guard == SaveGuard::Replace,
                      ownFile && knowsStamp ? &known : nullptr,
                      &written)) {
        return 0;
    }
    RememberSave(window, file, path, target, written);
    return 1;
}

void TitleProjectWindow(HWND window) {
    if (ModuleWindowType(window) == kTypePROJ && !ProjectName().empty()) Retitle(window, TitleFor(window, ""));
}

void Retitle(HWND window, const std::string& title) {
    char old[256] = {};
    GetWindowText(window, old, sizeof old);
    if (title == old) return;
    HandlerMessage withdrawn{kMsgTitleWithdrawn, reinterpret_cast<intptr_t>(old), 0, 0, 0};
    HideHandler(0, &withdrawn);
    SetWindowText(window, title.c_str());
    HandlerMessage shown{kMsgTitleShown, reinterpret_cast<intptr_t>(title.c_str()), 0, 0, 0};
    HideHandler(0, &shown);
}

void ForgetSavedWindow(HWND window) { State().documents.erase(window); }

void NoteDocumentRead(HWND window, const std::string& linuxPath, const DiskStamp& stamp) {
    State().documents[window] = DocumentFile{linuxPath, stamp};
}

void SimulateFullDisk(int64_t bytesLeft) { State().diskBytesLeft = bytesLeft; }

void FaultNthSaveStep(int64_t step, WriteFault fault) {
    State().faultStep = step > 0 ? State().steps + step : 0;
    State().fault = fault;
}

int64_t SaveSteps() { return State().steps; }

void ResetSaving() {
    State().documents.clear();
    State().diskBytesLeft = -1;
    State().faultStep = 0;
}

}  // namespace kv
