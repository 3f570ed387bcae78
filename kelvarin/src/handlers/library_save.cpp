// The host's save of a library window (HIDE 76, Save; HIDE 77, Save As): the
// window's tree, every clip and file it uses, its view settings (message 50)
// and its placement, written in the library file's canonical layout.
//
// A save never damages the earlier file: the bytes go to a temporary file
// beside the target, which is flushed to the disk and then renamed over the
// target. A failed save leaves the earlier file whole, says which file could
// not be saved and why, and leaves the document modified.
#include "handlers/handlers.h"

#include "core/file_refs.h"
#include "core/paths.h"
#include "core/window_list.h"
#include "host/journal.h"

#include <kelvarin/library_writer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

constexpr int16_t kSaveAlerts = 1100;
constexpr int16_t kSaveFailed = 1;
constexpr int16_t kFileErrors = 1010;
constexpr int16_t kSavePrompts = 1020;
constexpr int16_t kLibraryPrompt = 19;
constexpr int16_t kTitlePrefixes = 1000;
constexpr int16_t kLibraryPrefix = 9;
constexpr int16_t kProjectPrefix = 7;
constexpr HostErr kErrPathNotFound = 3;
constexpr HostErr kErrWrite = 29;
constexpr HostErr kErrDiskFull = 39;

// The file is written in blocks of this size: each block is one step of the save.
constexpr size_t kWriteBlock = 16 * 1024;

struct SaveState {
    std::map<HWND, std::string> untitledPaths;  // untitled documents saved under a name
    int64_t diskBytesLeft = -1;                 // simulated free space; -1: the real disk
    int64_t steps = 0;                          // file-system steps of every save so far
    int64_t faultStep = 0;                      // the step that faults; 0: none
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
    case EROFS:
        return kErrAccessDenied;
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

bool WriteAll(int fd, const uint8_t* bytes, size_t size, int* error) {
    while (size > 0) {
        size_t chunk = size < kWriteBlock ? size : kWriteBlock;
        if (!Step(error)) return false;
        int64_t& left = State().diskBytesLeft;
        if (left >= 0) {
            if (left == 0) {
                *error = ENOSPC;
                return false;
            }
            if (static_cast<int64_t>(chunk) > left) chunk = static_cast<size_t>(left);
        }
        ssize_t written = write(fd, bytes, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        if (left >= 0) left -= written;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the bytes to a temporary file beside path and renames it over path.
HostErr WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = path + ".saving-XXXXXX";
    int error = 0;
    if (!Step(&error)) return ErrorOf(error);
    int fd = mkstemp(temporary.data());
    if (fd < 0) return ErrorOf(errno);
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), &error);
    if (ok && (!Step(&error) || fsync(fd) != 0)) {
        if (!error) error = errno;
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && (!Step(&error) || rename(temporary.c_str(), path.c_str()) != 0)) {
        if (!error) error = errno;
        ok = false;
    }
    // The rename is on the disk only once the directory is.
    if (ok) {
        std::string directory = path.substr(0, path.find_last_of('/') + 1);
        int dir = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    if (!ok) {
        unlink(temporary.c_str());
        return ErrorOf(error);
    }
    return kErrNone;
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

std::string PathOf(FileRef file) {
    FileSpec spec{};
    HostGetFileSpec(file, &spec);
    spec.path[sizeof spec.path - 1] = 0;
    return spec.path;
}

// The window's title for a document at path, as the module builds it.
std::string TitleFor(HWND window, const std::string& path) {
    char prefix[256];
    HostGetIndString(prefix, kTitlePrefixes, ModuleWindowType(window) == kTypePROJ ? kProjectPrefix : kLibraryPrefix);
    char name[256];
    std::snprintf(name, sizeof name, "%s", HostPathFileName(path.c_str()));
    HostCopyDisplayName(name, name);
    return std::string(prefix) + name;
}

void Retitle(HWND window, const std::string& path) {
    char old[256] = {};
    GetWindowText(window, old, sizeof old);
    HandlerMessage withdrawn{kMsgTitleWithdrawn, reinterpret_cast<intptr_t>(old), 0, 0, 0};
    HideHandler(0, &withdrawn);
    std::string title = TitleFor(window, path);
    SetWindowText(window, title.c_str());
    HandlerMessage shown{kMsgTitleShown, reinterpret_cast<intptr_t>(title.c_str()), 0, 0, 0};
    HideHandler(0, &shown);
}

}  // namespace

int16_t SaveLibraryWindow(const HandlerMessage& m, bool askPath) {
    HWND window = static_cast<HWND>(m.p3 & 0xFFFF);
    FileRef file = static_cast<FileRef>(m.p2);
    if (!IsModuleWindow(window)) return 0;
    const bool hasFile = file != kNoFile && file != 0;
    const std::string filePath = hasFile ? PathOf(file) : std::string();
    auto remembered = State().untitledPaths.find(window);
    std::string path = filePath;
    if (!hasFile && remembered != State().untitledPaths.end()) path = remembered->second;
    if (askPath || path.empty()) {
        char name[sizeof(FileSpec::path)] = {};
        std::snprintf(name, sizeof name, "%s", path.c_str());
        char prompt[256];
        HostGetIndString(prompt, kSavePrompts, kLibraryPrompt);
        TypeCode types[1] = {kTypeLIBR};
        if (!HostFileDialog(1, types, name, prompt, kSaveDialog) || !name[0]) return 0;
        path = name;
    }
    std::string target = LinuxPath(path.c_str());
    switch (GuardWhatWasRead(file, target, askPath)) {
        case SaveGuard::Stop: return 0;
        case SaveGuard::SaveAs: return SaveLibraryWindow(m, true);
        case SaveGuard::Go: break;
    }

    LibraryDescription library;
    HostErr error = Describe(window, &library) ? WriteReplacing(target, BuildLibraryFile(library)) : kErrModule;
    if (error != kErrNone) {
        HostAlertWithText(0, 0, kSaveAlerts, kSaveFailed, kFileErrors, error, path.c_str());
        return 0;
    }
    bool renamed = path != filePath;
    if (hasFile) {
        if (renamed) {
            FileSpec spec{};
            std::snprintf(spec.path, sizeof spec.path, "%s", target.c_str());
            HostSetFileSpec(file, &spec);
        }
    } else {
        State().untitledPaths[window] = target;
    }
    if (renamed) Retitle(window, target);
    HostSetFileModified(file, 0);
    RecordHostCall("SaveLibraryWindow", window);
    return 1;
}

void ForgetSavedWindow(HWND window) { State().untitledPaths.erase(window); }

void SimulateFullDisk(int64_t bytesLeft) { State().diskBytesLeft = bytesLeft; }

void FaultNthSaveStep(int64_t step, WriteFault fault) {
    State().faultStep = step > 0 ? State().steps + step : 0;
    State().fault = fault;
}

int64_t SaveSteps() { return State().steps; }

void ResetSaving() {
    State().untitledPaths.clear();
    State().diskBytesLeft = -1;
    State().faultStep = 0;
}

}  // namespace kv
