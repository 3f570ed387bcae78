// The steps of `kvhost run` that act as a person with mouse and keyboard:
// import files, a directory or a project file (answering the host's file
// dialogs by path), drop files as a file manager does, drag rows between
// windows, click a zone of a row, type, press a key, and edit a comment cell.
//
// Zones are found as a person finds them: the picture is where the window
// shows the picture cursor, the comment cells where it shows the text
// cursor, and the comment columns lie under the titles the header draws.
#include "key_names.h"
#include "run_steps.h"
#include "run_steps_project.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/host.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kDragSteps = 8;
constexpr int kFirstModeRadio = 10;
constexpr int kLastModeRadio = 12;
constexpr int kLibraryMode = 12;
constexpr int kEditorId = 100;

bool WindowNumber(RunSession& s, const std::string& word, HWND* window) {
    long n = 0;
    NoteWindows(s);
    if (!ParseNumber(word, &n) || n < 1 || n > static_cast<long>(s.windows.size())) {
        return Fail(s, "there is no window " + word + " (" + std::to_string(s.windows.size()) + " open)");
    }
    *window = s.windows[static_cast<size_t>(n - 1)];
    return true;
}

bool RowRect(RunSession& s, HWND window, const std::string& word, RECT* rect, bool scroll = true) {
    long row = 0;
    if (!ParseNumber(word, &row) || row < 0) return BadArgs(s, "not a row: " + word);
    HWND listBox = ListBoxOf(window);
    long count = static_cast<long>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    if (row >= count) return Fail(s, "no row " + word + " (the window has " + std::to_string(count) + ")");
    // Scrolled into view first, as a person scrolls to a row before pointing at it.
    RECT client;
    GetClientRect(listBox, &client);
    SendMessage(listBox, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(rect));
    if (rect->top < 0 || rect->bottom > client.bottom) {
        if (!scroll) return Fail(s, "rows " + word + " and the other are too far apart to drag between in this window");
        SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        PumpInput();
        SendMessage(listBox, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(rect));
    }
    MapWindowPoints(listBox, 0, reinterpret_cast<POINT*>(rect), 2);
    return true;
}

// The cursor the window under a screen point shows there, asked as Windows asks on a move.
int16_t CursorAt(int x, int y) {
    HostSetCursor(kCursorArrow);
    PlayInput({w16::MoveTo(x, y)});
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    HWND under = WindowFromPoint(p);
    if (under) SendMessage(under, WM_SETCURSOR, under, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return kv::CurrentCursorKind();
}

// The first x of a screen row from left to right where the cursor is (or is not) kind.
int ScanFor(const RECT& row, int y, int16_t kind, bool equal) {
    for (int x = row.left; x < row.right; x += 2) {
        if ((CursorAt(x, y) == kind) == equal) return x;
    }
    return -1;
}

// The screen x where the header draws the title of comment column (1 to 3), or -1.
int CommentTitleX(HWND window, int column) {
    char title[256];
    HostGetIndString(title, kHeaderStrings, static_cast<int16_t>(column + 1));
    if (!title[0]) return -1;
    w16::EnableDrawJournal(true);
    w16::ClearDrawJournal();
    RECT header;
    GetClientRect(window, &header);
    RECT box;
    GetWindowRect(ListBoxOf(window), &box);
    POINT top{0, box.top};
    ScreenToClient(window, &top);
    header.bottom = top.y;
    InvalidateRect(window, &header, TRUE);
    UpdateWindow(window);
    int x = -1;
    std::regex text(R"((?:Ext)?TextOut\(dc=\d+, (-?\d+), (-?\d+), \"([^\"]*)\")");
    for (const std::string& line : w16::DrawJournal()) {
        std::smatch m;
        if (std::regex_search(line, m, text) && m[3].str() == title) x = std::stoi(m[1].str());
    }
    w16::EnableDrawJournal(false);
    if (x < 0) return -1;
    POINT p{static_cast<int16_t>(x), 0};
    ClientToScreen(window, &p);
    return p.x;
}

// A screen point of a zone of a row: video, audio, info, or comment N (1 to 3).
bool ZonePoint(RunSession& s, HWND window, const RECT& row, const std::string& zone, POINT* point) {
    int mid = (row.top + row.bottom) / 2;
    if (zone == "video") {
        *point = POINT{static_cast<int16_t>(row.left + 3), static_cast<int16_t>(row.top + 3)};
    } else if (zone == "audio") {
        *point = POINT{static_cast<int16_t>(row.left + 3), static_cast<int16_t>(row.bottom - 2)};
    } else if (zone == "info") {
        int x = ScanFor(row, row.top + 3, kCursorPicture, false);
        if (x < 0) return Fail(s, "the row shows no information cell");
        *point = POINT{static_cast<int16_t>(x + 4), static_cast<int16_t>(mid)};
    } else if (zone.rfind("comment", 0) == 0) {
        long column = 1;
        if (zone.size() > 7 && (!ParseNumber(zone.substr(7), &column) || column < 1 || column > 3)) {
            return BadArgs(s, "comment columns are 1 to 3");
        }
        int first = ScanFor(row, mid, kCursorText, true);
        if (first < 0) return Fail(s, "the row shows no comment cells");
        int x = CommentTitleX(window, static_cast<int>(column));
        if (x < 0) {
            if (column != 1) return Fail(s, "the window shows no comment column " + zone.substr(7));
            x = first;
        }
        *point = POINT{static_cast<int16_t>(std::max(x, first) + 6), static_cast<int16_t>(mid)};
    } else {
        return BadArgs(s, "zones are video, audio, info and comment1 to comment3");
    }
    return true;
}

// Below the last row of a window's list, or false when the rows fill it.
bool BelowRows(RunSession& s, HWND window, POINT* point) {
    HWND listBox = ListBoxOf(window);
    RECT client;
    GetClientRect(listBox, &client);
    long count = static_cast<long>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    int bottom = 0;
    if (count > 0) {
        RECT last;
        SendMessage(listBox, LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
        bottom = last.bottom;
    }
    if (bottom + 4 >= client.bottom) return Fail(s, "the rows fill the window: name a row to drop on");
    POINT p{10, static_cast<int16_t>((bottom + client.bottom) / 2)};
    ClientToScreen(listBox, &p);
    *point = p;
    return true;
}

// Modifier words: the keys held around a gesture, the right button, the audio strip.
bool Modifiers(RunSession& s, const StepArgs& a, size_t from, std::vector<int>* keys, bool* right,
               bool* audio = nullptr) {
    for (size_t i = from; i < a.size(); ++i) {
        if (audio && a[i] == "audio") {
            *audio = true;
        } else if (a[i] == "shift") {
            keys->push_back(VK_SHIFT);
        } else if (a[i] == "alt") {
            keys->push_back(VK_MENU);
        } else if (a[i] == "ctrl") {
            keys->push_back(VK_CONTROL);
        } else if (right && a[i] == "right") {
            *right = true;
        } else {
            return BadArgs(s, "unexpected " + a[i]);
        }
    }
    return true;
}

void Hold(const std::vector<int>& keys, bool down) {
    std::vector<w16::InputStep> steps;
    for (int k : keys) steps.push_back(down ? w16::KeyDownStep(k) : w16::KeyUpStep(k));
    PlayInput(steps);
}

bool RunCommand(RunSession& s, HWND window, int32_t command, int dialog) {
    HostSelectWindow(window);
    HostSendWindowMessage(window, kMsgMenuCommand, command, 0, 0, 0);
    PumpInput();
    NoteWindows(s);
    if (w16::PendingDialogScripts(dialog) != 0) {
        w16::ClearDialogScripts();
        return Fail(s, "the command asked for no file");
    }
    return true;
}

void AnswerPath(int dialog, const std::string& text) {
    w16::ScriptDialog(dialog, {w16::SetTextAction(kv::kDialogPathField, text), w16::PressAction(IDOK)});
}

bool StepImport(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.empty()) return BadArgs(s, "one or more files");
    if (!ActiveWindow(s, &window)) return false;
    std::string paths;
    for (const std::string& file : a) {
        std::string path = ScriptPath(s, file);
        if (std::string why = NotAFile(path); !why.empty()) return Fail(s, why);
        paths += path + "\n";
    }
    AnswerPath(kv::kOpenFilesDialog, paths);
    return RunCommand(s, window, kCmdImportFiles, kv::kOpenFilesDialog);
}

// Files dropped at a point as a file manager drops them on the desktop window:
// imported by the window there (else the active one), into the folder of a
// folder's row; that window becomes the active one.
bool StepDropFiles(RunSession& s, const StepArgs& a) {
    if (a.size() >= 2 && a[0] == "row") {
        // Scrolled into view first, as a person drags to a row they see.
        HWND window = 0;
        RECT rect{};
        if (!ActiveWindow(s, &window) || !RowRect(s, window, a[1], &rect)) return false;
    }
    POINT point{};
    size_t used = 0;
    if (!ParsePoint(s, a, 0, &point, &used)) return false;
    if (used >= a.size()) return BadArgs(s, "a point, then one or more files");
    std::vector<std::string> paths;
    for (size_t i = used; i < a.size(); ++i) {
        std::string path = ScriptPath(s, a[i]);
        if (std::string why = NotAFile(path); !why.empty()) return Fail(s, why);
        paths.push_back(path);
    }
    const size_t since = kv::Journal().size();
    kv::DropFilesLater(point.x, point.y, paths);
    PumpInput();
    NoteWindows(s);
    const std::vector<kv::JournalEntry>& journal = kv::Journal();
    for (size_t i = since; i < journal.size(); ++i) {
        if (journal[i].kind != kv::JournalKind::HostCall || journal[i].text != "ImportDroppedFiles") continue;
        auto taker = static_cast<HWND>(journal[i].p[0] & 0xFFFF);
        if (IsWindow(taker)) s.active = taker;
        return true;
    }
    return Fail(s, "no window took the files dropped at " + std::to_string(point.x) + " " + std::to_string(point.y));
}

bool StepImportDirectory(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() != 1) return BadArgs(s, "one directory");
    if (!ActiveWindow(s, &window)) return false;
    std::string path = ScriptPath(s, a[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return Fail(s, "there is no directory " + path);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    AnswerPath(kv::kDirectoryDialog, path);
    return RunCommand(s, window, kCmdImportDirectory, kv::kDirectoryDialog);
}

// MODE: -1, -2 or -3 for a project file (the buttons of dialog 1072), 12 for a library file.
bool StepImportProject(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    long mode = 0;
    if (a.size() != 2 || !ParseNumber(a[1], &mode) || !(mode == kLibraryMode || (mode >= -3 && mode <= -1))) {
        return BadArgs(s, "a file and a mode: -1, -2, -3 (project) or 12 (library)");
    }
    if (!ActiveWindow(s, &window)) return false;
    std::string path = ScriptPath(s, a[0]);
    if (std::string why = NotAFile(path); !why.empty()) return Fail(s, why);
    TypeCode type = HostDetectFileType(path.c_str());
    if (type != kTypePROJ && type != kTypeLIBR) return Fail(s, "not a project or library file: " + path);
    if ((type == kTypeLIBR) != (mode == kLibraryMode)) {
        return Fail(s,
                    type == kTypeLIBR ? "a library file comes in with mode 12" : "a project file takes -1, -2 or -3");
    }
    AnswerPath(kv::kOpenFileDialog, path);
    if (type == kTypePROJ) {
        int radio = kFirstModeRadio + static_cast<int>(-mode) - 1;
        std::vector<w16::DialogAction> actions;
        for (int id = kFirstModeRadio; id <= kLastModeRadio; ++id) actions.push_back(w16::CheckAction(id, id == radio));
        actions.push_back(w16::PressAction(IDOK));
        w16::ScriptDialog(kProjectModeDialog, actions);
    }
    return RunCommand(s, window, kCmdImportProjectFile, kv::kOpenFileDialog);
}

// When the target window lies under the source, it is moved beside it, as a
// person arranges two windows before dragging from one into the other.
void PlaceBeside(HWND from, HWND to) {
    RECT a, b;
    GetWindowRect(from, &a);
    GetWindowRect(to, &b);
    RECT overlap;
    if (!IntersectRect(&overlap, &a, &b)) return;
    RECT frame;
    GetClientRect(HostGetFrameWindow(), &frame);
    int width = b.right - b.left;
    int left = a.right + 4;
    if (left + width > frame.right) left = std::max(0, static_cast<int>(a.left) - width - 4);
    POINT origin{static_cast<int16_t>(left), b.top};
    ScreenToClient(GetParent(to), &origin);
    SetWindowPos(to, 0, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpInput();
}

// A point of the row or the list under which entries are dropped.
bool DropPoint(RunSession& s, HWND to, const std::string& where, bool scroll, POINT* end) {
    if (where == "list") return BelowRows(s, to, end);
    RECT row;
    if (!RowRect(s, to, where, &row, scroll)) return false;
    int x = ScanFor(row, row.top + 3, kCursorPicture, false);
    *end = POINT{static_cast<int16_t>(x < 0 ? row.left + 3 : x + 4), static_cast<int16_t>((row.top + row.bottom) / 2)};
    return true;
}

bool StepDrag(RunSession& s, const StepArgs& a) {
    HWND from = 0, to = 0;
    if ((a.size() >= 3 && a[2] == "construction") || (!a.empty() && a[0] == "construction")) {
        return StepDragToConstruction(s, a);
    }
    if (a.size() < 4) return BadArgs(s, "FROM-WINDOW ROW TO-WINDOW ROW|list");
    if (!WindowNumber(s, a[0], &from) || !WindowNumber(s, a[2], &to)) return false;
    std::vector<int> keys;
    bool audio = false;
    if (!Modifiers(s, a, 4, &keys, nullptr, &audio)) return false;
    if (from != to) PlaceBeside(from, to);
    // The drop point first, then the row to drag (either may scroll its window);
    // in one window the drop point must still be in view afterwards.
    POINT end{};
    if (!DropPoint(s, to, a[3], true, &end)) return false;
    RECT fromRow;
    if (!RowRect(s, from, a[1], &fromRow)) return false;
    if (from == to && !DropPoint(s, to, a[3], false, &end)) return false;
    // From the picture, or with "audio" from the strip under it (what Shift+Alt takes).
    POINT start{static_cast<int16_t>(fromRow.left + 3),
                static_cast<int16_t>(audio ? fromRow.bottom - 2 : fromRow.top + 3)};
    POINT check = end;
    if (!IsChild(to, WindowFromPoint(check)) && WindowFromPoint(check) != to) {
        return Fail(s, "window " + a[2] + " is covered where the entries would be dropped");
    }
    Hold(keys, true);
    std::vector<w16::InputStep> steps{w16::MoveTo(start.x, start.y), w16::Press(start.x, start.y)};
    for (int i = 1; i <= kDragSteps; ++i) {
        steps.push_back(
            w16::MoveTo(start.x + (end.x - start.x) * i / kDragSteps, start.y + (end.y - start.y) * i / kDragSteps));
    }
    steps.push_back(w16::Release(end.x, end.y));
    PlayInput(steps);
    Hold(keys, false);
    NoteWindows(s);
    return true;
}

// click WINDOW ROW ZONE [right] [shift] [alt] [ctrl], or click WINDOW title name|1|2|3
bool StepClick(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() < 3) return BadArgs(s, "WINDOW ROW ZONE or WINDOW title name|1|2|3");
    if (!WindowNumber(s, a[0], &window)) return false;
    std::vector<int> keys;
    bool right = false;
    if (!Modifiers(s, a, 3, &keys, &right)) return false;
    POINT p{};
    if (a[1] == "title") {
        RECT box;
        GetWindowRect(ListBoxOf(window), &box);
        int y = box.top - 8;
        if (a[2] == "name") {
            // The name title stands over the information cells, right of the pictures.
            int x = ScanFor(box, box.top + 3, kCursorPicture, false);
            if (x < 0) return Fail(s, "the window shows no name title");
            p = POINT{static_cast<int16_t>(x + 4), static_cast<int16_t>(y)};
        } else {
            long column = 0;
            if (!ParseNumber(a[2], &column) || column < 1 || column > 3) return BadArgs(s, "titles are name, 1, 2 and 3");
            int x = CommentTitleX(window, static_cast<int>(column));
            if (x < 0) return Fail(s, "the window shows no comment column " + a[2]);
            p = POINT{static_cast<int16_t>(x + 2), static_cast<int16_t>(y)};
        }
    } else {
        RECT row;
        if (!RowRect(s, window, a[1], &row) || !ZonePoint(s, window, row, a[2], &p)) return false;
    }
    int button = right ? 1 : 0;
    Hold(keys, true);
    PlayInput({w16::MoveTo(p.x, p.y), w16::Press(p.x, p.y, button), w16::Release(p.x, p.y, button)});
    Hold(keys, false);
    NoteWindows(s);
    return true;
}

bool StepType(RunSession&, const StepArgs& a) {
    std::string text;
    for (size_t i = 0; i < a.size(); ++i) text += (i ? " " : "") + a[i];
    std::vector<w16::InputStep> steps;
    for (char c : text) steps.push_back(w16::CharStep(c));
    PlayInput(steps);
    return true;
}

bool StepKey(RunSession& s, const StepArgs& a) {
    if (a.size() != 1) return BadArgs(s, "one key name");
    std::vector<w16::InputStep> steps;
    std::string bad;
    if (!KeySteps(a[0], &steps, &bad)) return BadArgs(s, "'" + bad + "' is not a key (keys: " + KeyNameList() + ")");
    PlayInput(steps);
    NoteWindows(s);
    return true;
}

// edit ROW COLUMN TEXT: a click into the cell, the cell's text selected and
// typed over, and the editor finished as the host finishes it.
bool StepEdit(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() < 2) return BadArgs(s, "ROW COLUMN TEXT");
    if (!ActiveWindow(s, &window)) return false;
    RECT row;
    POINT p{};
    if (!RowRect(s, window, a[0], &row) || !ZonePoint(s, window, row, "comment" + a[1], &p)) return false;
    PlayInput({w16::MoveTo(p.x, p.y), w16::Press(p.x, p.y), w16::Release(p.x, p.y)});
    HWND editor = GetDlgItem(ListBoxOf(window), kEditorId);
    if (!editor) return Fail(s, "no editor opened in the cell");
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    std::string text;
    for (size_t i = 2; i < a.size(); ++i) text += (i > 2 ? " " : "") + a[i];
    if (text.empty()) {
        PlayInput({w16::CharStep('\b')});
    } else {
        std::vector<w16::InputStep> steps;
        for (char c : text) steps.push_back(w16::CharStep(c));
        PlayInput(steps);
    }
    HostSendWindowMessage(window, kMsgFinishCommentEdit, 0, 0, 0, 0);
    PumpInput();
    return true;
}

const RunStep kSteps[] = {
    {"import", "FILE...", StepImport},
    {"drop-files", "X Y|row R [DX DY] FILE...", StepDropFiles},
    {"import-dir", "DIR", StepImportDirectory},
    {"import-project", "FILE -1|-2|-3|12", StepImportProject},
    {"drag", "FROM-WINDOW ROW TO-WINDOW ROW|list [audio] [shift] [alt] [ctrl] | FROM-WINDOW ROW construction [audio] [at SECONDS] | construction SECONDS TO-WINDOW ROW|list", StepDrag},
    {"click", "WINDOW ROW video|audio|info|commentN [right] [shift] [alt] [ctrl] | WINDOW title name|N", StepClick},
    {"type", "TEXT", StepType},
    {"key", "NAME or NAME+NAME...", StepKey},
    {"edit", "ROW COLUMN TEXT", StepEdit},
};

}  // namespace

StepTable InteractSteps() { return {kSteps, sizeof kSteps / sizeof kSteps[0]}; }
