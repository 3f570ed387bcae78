// The host's file dialogs: open (one or several files), choose a directory,
// save and locate a missing file. Each is a host dialog with an edit field
// (kDialogPathField) that the user, or a script, fills, and OK and Cancel.
// OK is taken only when what was typed is there (the files exist, the
// directory exists); otherwise the host beeps and the dialog stays open.
//
// The open and directory dialogs also browse the file system: their list
// shows "[..]", the subdirectories as "[name]" and, to open, the files of the
// offered types (every file when none is offered); hidden entries are left
// out. A click on files puts their paths into the field, a double-click on a
// directory enters it, on a file takes it.
//
// The name field has the focus first. Return there takes what was typed: a
// directory typed into an open dialog is entered, a name without a directory
// is taken from the directory shown, and a path that is not there is said
// so in the dialog's message line. Return in the list enters the directory
// or takes the file chosen there; Escape cancels from anywhere (also from the
// several-line field of the open-files dialog, whose lines come from the list).
//
// A selection (HostOpenFilesDialog, HostOpenFileDialog) is the list of the
// chosen paths, one per line; HostNextSelectedFile takes them out in order.
#include "core/dialogs.h"
#include "core/media_ahead.h"
#include "core/paths.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kv {
namespace {

constexpr size_t kPathSize = 260;

enum class FileDialogKind { OpenMany, OpenOne, Directory, Save, Locate };

// The window holds only a pointer to this, which stays good because the dialog is modal and ends
// before the opening function returns.
struct FileDialogRun {
    FileDialogKind kind;
    std::string title;
    std::string prompt;
    std::string initial;
    std::string chosen;
    std::vector<TypeCode> types;  // offered by an open dialog; none: every file
    std::string directory;        // the directory the list shows
};

// The brackets make it pass IsDirectoryEntry, so a double-click enters it like a subdirectory.
constexpr const char* kParentEntry = "[..]";

bool Browses(const FileDialogRun& run) {
    return run.kind == FileDialogKind::OpenMany || run.kind == FileDialogKind::OpenOne ||
           run.kind == FileDialogKind::Directory;
}

// With no types given, detection is skipped and even files of unknown type are listed. Otherwise a
// file of type 0 is left out.
bool Offered(const FileDialogRun& run, const std::string& path) {
    if (run.types.empty()) return true;
    TypeCode type = HostDetectFileType(path.c_str());
    return type != 0 && std::find(run.types.begin(), run.types.end(), type) != run.types.end();
}

// Tries the initial path, then the host's media directory, then the current directory. The error
// code overloads do not throw, and a current directory that cannot be read gives an empty string,
// hence the last resort of the root.
std::string StartDirectory(const FileDialogRun& run) {
    std::error_code ec;
    if (!run.initial.empty() && std::filesystem::is_directory(LinuxPath(run.initial.c_str()), ec)) return run.initial;
    const char* media = HostGetGlobals()->defaultMediaDirectory;
    if (media[0] && std::filesystem::is_directory(LinuxPath(media), ec)) return media;
    std::string current = std::filesystem::current_path(ec).string();
    return current.empty() ? "/" : current;
}

// Rebuilds the list from run.directory, so set that first. A template without a list is left
// alone.
void FillBrowseList(HWND dialog, FileDialogRun& run) {
    HWND list = GetDlgItem(dialog, kDialogBrowseList);
    if (!list) return;
    SetDlgItemText(dialog, kDialogDirectoryText, run.directory.c_str());
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::filesystem::path here(LinuxPath(run.directory.c_str()));
    std::vector<std::string> directories;
    std::vector<std::string> files;
    std::error_code ec;
    // An error ends the loop instead of throwing, so an unreadable directory still gets its "[..]"
    // entry to leave by.
    for (std::filesystem::directory_iterator it(here, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Kept apart from ec, so one entry that cannot be examined, such as a dangling link, is
        // skipped without ending the listing.
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            directories.push_back("[" + name + "]");
        } else if (run.kind != FileDialogKind::Directory && it->is_regular_file(kindError) &&
                   Offered(run, (here / name).string())) {
            files.push_back(name);
        }
    }
    // Sorted by byte value, so "Zoo" comes before "apple"; directories and files are sorted apart
    // to keep directories first.
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
    // The root counts as its own parent, so the first test alone would offer "[..]" there too.
    if (here.has_parent_path() && here != here.root_path()) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kParentEntry));
    }
    for (const std::string& d : directories) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.c_str()));
    for (const std::string& f : files) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
}

std::string ItemText(HWND list, int index) {
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length < 0) return {};
    // The reported length leaves out the terminator, which the list writes as well.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

bool IsDirectoryEntry(const std::string& item) { return item.size() > 2 && item.front() == '[' && item.back() == ']'; }

// The directory an entry of the list names.
std::string EntryDirectory(const FileDialogRun& run, const std::string& item) {
    std::filesystem::path here(LinuxPath(run.directory.c_str()));
    if (item == kParentEntry) return here.parent_path().string();
    // Strips the brackets: in /media, "[takes]" gives /media/takes.
    return (here / item.substr(1, item.size() - 2)).string();
}

// The list's style decides the messages: a multiple-selection list is asked item by item, a
// single-selection one for its current item. No selection gives an empty result.
std::vector<std::string> SelectedItems(HWND list) {
    std::vector<std::string> items;
    if (GetWindowLong(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
        LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) items.push_back(ItemText(list, i));
        }
    } else {
        LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
        if (index != LB_ERR) items.push_back(ItemText(list, static_cast<int>(index)));
    }
    return items;
}

// A click in the list: the chosen files (or, choosing a directory, the directory) into the field.
void OnBrowseSelection(HWND dialog, FileDialogRun& run) {
    std::string text;
    std::filesystem::path here(LinuxPath(run.directory.c_str()));
    for (const std::string& item : SelectedItems(GetDlgItem(dialog, kDialogBrowseList))) {
        if (run.kind == FileDialogKind::Directory) {
            // A directory dialog takes one path, so this assigns where the branch below appends.
            if (IsDirectoryEntry(item)) text = EntryDirectory(run, item);
        } else if (!IsDirectoryEntry(item)) {
            // One path per line, the form that Lines splits again on OK.
            text += (text.empty() ? "" : "\n") + (here / item).string();
        }
    }
    // A click that yields no path, such as one on a directory while opening files, leaves the
    // typed text as it was.
    if (!text.empty()) SetDlgItemText(dialog, kDialogPathField, text.c_str());
}

// A double-click: a directory is entered, a file taken.
bool OnBrowseOpen(HWND dialog, FileDialogRun& run) {
    std::vector<std::string> items = SelectedItems(GetDlgItem(dialog, kDialogBrowseList));
    // Entering or taking needs a single target; with several items selected nothing happens.
    if (items.size() != 1) return false;
    if (IsDirectoryEntry(items[0])) {
        run.directory = EntryDirectory(run, items[0]);
        FillBrowseList(dialog, run);
        // The field follows the directory entered, so that OK takes the one now shown.
        if (run.kind == FileDialogKind::Directory) SetDlgItemText(dialog, kDialogPathField, run.directory.c_str());
        return false;
    }
    return true;  // the file: as OK
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The equal case lets an empty last piece through once; setting start past the end then stops
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.substr(first));
        start = end + 1;
    }
    return lines;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    std::string linux = LinuxPath(path.c_str());
    return !linux.empty() && ::stat(linux.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A typed name without a directory is in the directory the dialog shows.
std::string Resolved(const FileDialogRun& run, const std::string& line) {
    if (!Browses(run) || line.empty() || line[0] == '/') return line;
    return (std::filesystem::path(LinuxPath(run.directory.c_str())) / line).lexically_normal().string();
}

std::string ResolvedLines(const FileDialogRun& run, const std::string& typed) {
    std::string out;
    for (const std::string& line : Lines(typed)) out += (out.empty() ? "" : "\n") + Resolved(run, line);
    return out;
}

// The first typed path that OK cannot take, for the message line.
std::string FirstMissing(const FileDialogRun& run, const std::string& typed) {
    for (const std::string& line : Lines(typed)) {
        bool there = run.kind == FileDialogKind::Directory ? IsDirectory(line) : HostFileExists(line.c_str(), 0, 0, 0);
        if (!there) return line;
    }
    return {};
}

// What OK takes from the typed text, or false when it cannot be taken.
bool Accept(FileDialogRun& run, const std::string& typed) {
    std::vector<std::string> lines = Lines(typed);
    switch (run.kind) {
        case FileDialogKind::OpenMany: {
            std::string chosen;
            for (const std::string& line : lines) {
                if (!HostFileExists(line.c_str(), 0, 0, 0) || line.size() >= kSelectedPathSize) return false;
                chosen += line + "\n";
            }
            if (lines.empty() || chosen.size() >= kFileSelectionSize) return false;
            run.chosen = chosen;
            return true;
        }
        case FileDialogKind::OpenOne:
        case FileDialogKind::Locate:
            if (lines.size() != 1 || !HostFileExists(lines[0].c_str(), 0, 0, 0) || lines[0].size() >= kPathSize) return false;
            run.chosen = lines[0];
            return true;
        case FileDialogKind::Directory:
            if (lines.size() != 1 || !IsDirectory(lines[0]) || lines[0].size() >= kFileSelectionSize) return false;
            run.chosen = lines[0];
            return true;
        case FileDialogKind::Save:
            if (lines.size() != 1 || lines[0].size() >= kPathSize) return false;
            run.chosen = lines[0];
            return true;
    }
    return false;
}

BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<FileDialogRun*>(GetWindowLong(dialog, GWL_USERDATA));
    switch (message) {
        case WM_INITDIALOG:
            run = reinterpret_cast<FileDialogRun*>(lParam);
            SetWindowLong(dialog, GWL_USERDATA, lParam);
            if (!run->title.empty()) SetWindowText(dialog, run->title.c_str());
            SetDlgItemText(dialog, kDialogMessageText, run->prompt.c_str());
            SetDlgItemText(dialog, kDialogPathField, run->initial.c_str());
            if (Browses(*run)) {
                run->directory = StartDirectory(*run);
                FillBrowseList(dialog, *run);
            }
            HostCenterDialog(dialog);
            // The name field first: what is typed is a name, not a search in the list.
            SetFocus(GetDlgItem(dialog, kDialogPathField));
            SendDlgItemMessage(dialog, kDialogPathField, EM_SETSEL, 0, MAKELONG(0, -1));
            return FALSE;
        case WM_COMMAND:
            if (wParam == kDialogBrowseList && run) {
                WORD code = HIWORD(static_cast<DWORD>(lParam));
                if (code == LBN_SELCHANGE) OnBrowseSelection(dialog, *run);
                if (code != LBN_DBLCLK || !OnBrowseOpen(dialog, *run)) return TRUE;
                OnBrowseSelection(dialog, *run);
                wParam = IDOK;
            }
            if (wParam == IDOK && run && Browses(*run) && GetFocus() == GetDlgItem(dialog, kDialogBrowseList)) {
                // Return in the list: as a double-click there.
                if (!OnBrowseOpen(dialog, *run)) return TRUE;
                OnBrowseSelection(dialog, *run);
            }
            if (wParam == IDOK) {
                std::vector<char> text(kFileSelectionSize + 1, '\0');
                GetDlgItemText(dialog, kDialogPathField, text.data(), static_cast<int>(text.size()));
                std::string typed = ResolvedLines(*run, text.data());
                std::vector<std::string> lines = Lines(typed);
                if (Browses(*run) && run->kind != FileDialogKind::Directory && lines.size() == 1 && IsDirectory(lines[0])) {
                    run->directory = lines[0];
                    FillBrowseList(dialog, *run);
                    SetDlgItemText(dialog, kDialogPathField, "");
                    SetDlgItemText(dialog, kDialogMessageText, run->prompt.c_str());
                    return TRUE;
                }
                if (!Accept(*run, typed)) {
                    std::string missing = FirstMissing(*run, typed);
                    std::string said = lines.empty() ? "Type a name, or choose one from the list."
                                       : missing.empty() ? "That cannot be taken here."
                                       : (run->kind == FileDialogKind::Directory ? "There is no directory \"" : "There is no file \"") + missing + "\".";
                    SetDlgItemText(dialog, kDialogMessageText, said.c_str());
                    HostBeep();
                    return TRUE;
                }
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

// The owner is the frame's last active popup, so a file dialog opened from another dialog belongs
// to that one. True means that run.chosen is filled.
bool Run(int templateId, FileDialogRun& run) {
    return RunHostDialog(templateId, GetLastActivePopup(HostGetFrameWindow()), FileDialogProc,
                         reinterpret_cast<LPARAM>(&run)) == IDOK;
}

// Text of size characters or more is cut to size - 1 so the terminator fits; size must be at least
// 1.
void CopyOut(char* out, const std::string& text, size_t size) {
    size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The first of the allowed types that the chosen file is, else keep *type.
void ChooseType(int16_t typeCount, const TypeCode* types, TypeCode* type, const std::string& path) {
    if (!type) return;
    // The type is taken from the file's detection, not from its place in the list. Without a match
    // the caller's value stands.
    TypeCode detected = HostDetectFileType(path.c_str());
    for (int16_t i = 0; types && i < typeCount; ++i) {
        if (types[i] == detected && detected != 0) {
            *type = detected;
            return;
        }
    }
}

// Files given before the dialog would run (dropped on a window): the next
// open-files dialog takes them without showing itself.
std::string& GivenSelection() {
    static std::string given;
    return given;
}

int16_t OpenDialog(FileDialogKind kind, int templateId, int16_t typeCount, const TypeCode* types, TypeCode* chosenType,
                   char* selection, const char* title) {
    if (!selection) return 0;
    if (kind == FileDialogKind::OpenMany && !GivenSelection().empty()) {
        CopyOut(selection, GivenSelection(), kFileSelectionSize);
        GivenSelection().clear();
        if (chosenType) *chosenType = 0;
        return 1;
    }
    FileDialogRun run{kind, title ? title : "", "", "", "", {}, ""};
    for (int16_t i = 0; types && i < typeCount; ++i) run.types.push_back(types[i]);
    if (chosenType) *chosenType = 0;
    if (!Run(templateId, run)) {
        selection[0] = '\0';
        return 0;
    }
    CopyOut(selection, run.chosen, kFileSelectionSize);
    return 1;
}

}  // namespace

bool GiveNextOpenFiles(const std::vector<std::string>& paths) {
    std::string selection;
    for (const std::string& path : paths) {
        if (path.empty() || path.size() >= kSelectedPathSize || path.find('\n') != std::string::npos) continue;
        if (selection.size() + path.size() + 1 >= kFileSelectionSize) break;
        selection += path + "\n";
    }
    GivenSelection() = selection;
    return !selection.empty();
}

void ForgetGivenOpenFiles() { GivenSelection().clear(); }

}  // namespace kv

int16_t HostOpenFilesDialog(int16_t typeCount, const TypeCode* types, TypeCode* chosenType, char* selection,
                            const char* title, int16_t) {
    int16_t chosen = kv::OpenDialog(kv::FileDialogKind::OpenMany, kv::kOpenFilesDialog, typeCount, types, chosenType,
                                    selection, title);
    if (chosen) kv::ProbeSelectionAhead(selection);
    return chosen;
}

// The selection is a single path with no newline after it, which HostNextSelectedFile accepts too.
int16_t HostOpenFileDialog(int16_t typeCount, const TypeCode* types, TypeCode* chosenType, char* selection,
                           const char* title, int16_t) {
    return kv::OpenDialog(kv::FileDialogKind::OpenOne, kv::kOpenFileDialog, typeCount, types, chosenType, selection,
                          title);
}

int16_t HostNextSelectedFile(char* selection, char* path) {
    if (!selection || !path) return 0;
    for (;;) {
        size_t length = std::strlen(selection);
        if (length == 0) {
            path[0] = '\0';
            return 0;
        }
        char* end = std::strchr(selection, '\n');
        size_t lineLength = end ? static_cast<size_t>(end - selection) : length;
        size_t rest = end ? lineLength + 1 : lineLength;
        std::string line(selection, lineLength);
        std::memmove(selection, selection + rest, length - rest + 1);
        if (line.empty()) continue;
        kv::CopyOut(path, line, kSelectedPathSize);
        return 1;
    }
}

int16_t HostChooseDirectoryDialog(char* path, int16_t) {
    if (!path) return 0;
    kv::FileDialogRun run{kv::FileDialogKind::Directory, "", "", "", "", {}, ""};
    if (!kv::Run(kv::kDirectoryDialog, run)) return 0;
    kv::CopyOut(path, run.chosen, kFileSelectionSize);
    kv::ProbeDirectoryAhead(path);
    return 1;
}

// The name goes in as the field's first text and comes out as the choice, in a buffer of 260
// bytes. On cancel it keeps its old value.
int16_t HostFileDialog(int16_t, const TypeCode*, char* name, const char* prompt, int16_t templateId) {
    if (!name) return 0;
    kv::FileDialogRun run{kv::FileDialogKind::Save, "", prompt ? prompt : "", name, "", {}, ""};
    if (!kv::Run(templateId, run)) return 0;
    kv::CopyOut(name, run.chosen, kv::kPathSize);
    return 1;
}

int16_t HostLocateFileDialog(int16_t typeCount, const TypeCode* types, TypeCode* type, char* chosenPath, const char* path) {
    if (!chosenPath) return 0;
    std::string prompt = std::string("Where is ") + (path && *path ? path : "the file") + "?";
    kv::FileDialogRun run{kv::FileDialogKind::Locate, "", prompt, "", "", {}, ""};
    if (!kv::Run(kv::kLocateFileDialog, run)) return 0;
    kv::CopyOut(chosenPath, run.chosen, kv::kPathSize);
    // Done only after OK, so a cancel leaves both the path and the type as the caller set them.
    kv::ChooseType(typeCount, types, type, run.chosen);
    return 1;
}
