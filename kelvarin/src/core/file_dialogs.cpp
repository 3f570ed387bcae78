// The host's file dialogs: open (one or several files), choose a directory,
// save and locate a missing file. Each is a host dialog with an edit field
// (kDialogPathField) that the user, or a script, fills, and OK and Cancel.
// OK is taken only when what was typed is there (the files exist, the
// directory exists); otherwise the host beeps and the dialog stays open.
//
// A selection (HostOpenFilesDialog, HostOpenFileDialog) is the list of the
// chosen paths, one per line; HostNextSelectedFile takes them out in order.
//
// The open, directory and locate dialogs also browse the file system: a list
// (kDialogBrowseList) of the current directory (kDialogDirectoryText) with
// "[..]" and "[subdirectory]" first, then the files, each sorted by name. A
// click on a file (or, choosing a directory, on a subdirectory) puts its path
// into the edit field; a double click on a directory goes into it, on a file
// chooses it as OK would.
#include "core/dialogs.h"
#include "core/paths.h"

#include <kelvarin/host.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kv {
namespace {

constexpr size_t kSelectionSize = 2048;
constexpr size_t kSelectedPathSize = 512;
constexpr size_t kPathSize = 260;

enum class FileDialogKind { OpenMany, OpenOne, Directory, Save, Locate };

struct BrowsedEntry {
    std::string name;
    bool directory = false;
};

struct FileDialogRun {
    FileDialogKind kind;
    std::string title;
    std::string prompt;
    std::string initial;
    std::string chosen;
    std::string directory;               // the one the list shows
    std::vector<BrowsedEntry> entries;   // the list's rows
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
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
            if (lines.empty() || chosen.size() >= kSelectionSize) return false;
            run.chosen = chosen;
            return true;
        }
        case FileDialogKind::OpenOne:
        case FileDialogKind::Locate:
            if (lines.size() != 1 || !HostFileExists(lines[0].c_str(), 0, 0, 0) || lines[0].size() >= kPathSize) return false;
            run.chosen = lines[0];
            return true;
        case FileDialogKind::Directory:
            if (lines.size() != 1 || !IsDirectory(lines[0]) || lines[0].size() >= kSelectionSize) return false;
            run.chosen = lines[0];
            return true;
        case FileDialogKind::Save:
            if (lines.size() != 1 || lines[0].size() >= kPathSize) return false;
            run.chosen = lines[0];
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Browsing
// ---------------------------------------------------------------------------

std::string Joined(const std::string& directory, const std::string& name) {
    if (name == "..") {
        std::filesystem::path parent = std::filesystem::path(directory).parent_path();
        return parent.empty() ? directory : parent.string();
    }
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Where the list starts: the directory of what the edit field holds, else the media directory, else here.
std::string StartDirectory(const FileDialogRun& run) {
    std::error_code ec;
    if (!run.initial.empty()) {
        std::filesystem::path p(LinuxPath(run.initial.c_str()));
        if (std::filesystem::is_directory(p, ec)) return p.string();
        if (std::filesystem::is_directory(p.parent_path(), ec)) return p.parent_path().string();
    }
    const HostGlobals* g = HostGetGlobals();
    if (g && g->defaultMediaDirectory[0] && std::filesystem::is_directory(LinuxPath(g->defaultMediaDirectory), ec))
        return LinuxPath(g->defaultMediaDirectory);
    return std::filesystem::current_path(ec).string();
}

void ShowDirectory(HWND dialog, FileDialogRun& run, const std::string& directory) {
    HWND list = GetDlgItem(dialog, kDialogBrowseList);
    if (!list) return;
    std::error_code ec;
    std::vector<BrowsedEntry> dirs, files;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code kind;
        (it->is_directory(kind) ? dirs : files).push_back({name, it->is_directory(kind)});
    }
    if (ec) {
        HostBeep();
        return;
    }
    auto byName = [](const BrowsedEntry& a, const BrowsedEntry& b) { return a.name < b.name; };
    std::sort(dirs.begin(), dirs.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    run.directory = directory;
    run.entries.clear();
    if (std::filesystem::path(directory).has_parent_path() && std::filesystem::path(directory) != "/")
        run.entries.push_back({"..", true});
    run.entries.insert(run.entries.end(), dirs.begin(), dirs.end());
    run.entries.insert(run.entries.end(), files.begin(), files.end());
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const BrowsedEntry& e : run.entries) {
        std::string shown = e.directory ? "[" + e.name + "]" : e.name;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetDlgItemText(dialog, kDialogDirectoryText, directory.c_str());
}

// A click or double click in the list; true when the dialog should take it as OK.
bool Browse(HWND dialog, FileDialogRun& run, WORD notification) {
    LRESULT row = SendDlgItemMessage(dialog, kDialogBrowseList, LB_GETCURSEL, 0, 0);
    if (row < 0 || static_cast<size_t>(row) >= run.entries.size()) return false;
    const BrowsedEntry entry = run.entries[static_cast<size_t>(row)];
    const std::string path = Joined(run.directory, entry.name);
    const bool choosingDirectory = run.kind == FileDialogKind::Directory;
    if (notification == LBN_DBLCLK && entry.directory) {
        ShowDirectory(dialog, run, path);
        if (choosingDirectory) SetDlgItemText(dialog, kDialogPathField, run.directory.c_str());
        return false;
    }
    if (entry.directory != choosingDirectory) return false;
    if (notification == LBN_SELCHANGE || notification == LBN_DBLCLK) SetDlgItemText(dialog, kDialogPathField, path.c_str());
    return notification == LBN_DBLCLK;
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
            ShowDirectory(dialog, *run, StartDirectory(*run));
            HostCenterDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            if (wParam == kDialogBrowseList) {
                if (Browse(dialog, *run, HIWORD(static_cast<DWORD>(lParam)))) PostMessage(dialog, WM_COMMAND, IDOK, 0);
                return TRUE;
            }
            if (wParam == IDOK) {
                std::vector<char> text(kSelectionSize + 1, '\0');
                GetDlgItemText(dialog, kDialogPathField, text.data(), static_cast<int>(text.size()));
                if (!Accept(*run, text.data())) {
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

bool Run(int templateId, FileDialogRun& run) {
    return RunHostDialog(templateId, GetLastActivePopup(HostGetFrameWindow()), FileDialogProc,
                         reinterpret_cast<LPARAM>(&run)) == IDOK;
}

void CopyOut(char* out, const std::string& text, size_t size) {
    size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The first of the allowed types that the chosen file is, else keep *type.
void ChooseType(int16_t typeCount, const TypeCode* types, TypeCode* type, const std::string& path) {
    if (!type) return;
    TypeCode detected = HostDetectFileType(path.c_str());
    for (int16_t i = 0; types && i < typeCount; ++i) {
        if (types[i] == detected && detected != 0) {
            *type = detected;
            return;
        }
    }
}

int16_t OpenDialog(FileDialogKind kind, int templateId, TypeCode* chosenType, char* selection, const char* title) {
    if (!selection) return 0;
    FileDialogRun run{kind, title ? title : "", "", "", "", "", {}};
    if (chosenType) *chosenType = 0;
    if (!Run(templateId, run)) {
        selection[0] = '\0';
        return 0;
    }
    CopyOut(selection, run.chosen, kSelectionSize);
    return 1;
}

}  // namespace
}  // namespace kv

int16_t HostOpenFilesDialog(int16_t, const TypeCode*, TypeCode* chosenType, char* selection, const char* title, int16_t) {
    return kv::OpenDialog(kv::FileDialogKind::OpenMany, kv::kOpenFilesDialog, chosenType, selection, title);
}

int16_t HostOpenFileDialog(int16_t, const TypeCode*, TypeCode* chosenType, char* selection, const char* title, int16_t) {
    return kv::OpenDialog(kv::FileDialogKind::OpenOne, kv::kOpenFileDialog, chosenType, selection, title);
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
        kv::CopyOut(path, line, kv::kSelectedPathSize);
        return 1;
    }
}

int16_t HostChooseDirectoryDialog(char* path, int16_t) {
    if (!path) return 0;
    kv::FileDialogRun run{kv::FileDialogKind::Directory, "", "", "", "", "", {}};
    if (!kv::Run(kv::kDirectoryDialog, run)) return 0;
    kv::CopyOut(path, run.chosen, kv::kSelectionSize);
    return 1;
}

int16_t HostFileDialog(int16_t, const TypeCode*, char* name, const char* prompt, int16_t templateId) {
    if (!name) return 0;
    kv::FileDialogRun run{kv::FileDialogKind::Save, "", prompt ? prompt : "", name, "", "", {}};
    if (!kv::Run(templateId, run)) return 0;
    kv::CopyOut(name, run.chosen, kv::kPathSize);
    return 1;
}

int16_t HostLocateFileDialog(int16_t typeCount, const TypeCode* types, TypeCode* type, char* chosenPath, const char* path) {
    if (!chosenPath) return 0;
    std::string prompt = std::string("Where is ") + (path && *path ? path : "the file") + "?";
    kv::FileDialogRun run{kv::FileDialogKind::Locate, "", prompt, "", "", "", {}};
    if (!kv::Run(kv::kLocateFileDialog, run)) return 0;
    kv::CopyOut(chosenPath, run.chosen, kv::kPathSize);
    kv::ChooseType(typeCount, types, type, run.chosen);
    return 1;
}
