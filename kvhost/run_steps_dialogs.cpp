// The steps of `kvhost run` for the list window's dialogs: find, window
// options, print, text listing, any host message (message 187 shows dialog
// 1071), and the time format the host gives its windows.
#include "print_window.h"
#include "run_steps.h"

#include <kelvarin/host.h>
#include <kelvarin/messages.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs a menu command in the active window as the host's menu would.
bool RunCommand(RunSession& s, uint16_t command) {
    HWND window = 0;
    if (!ActiveWindow(s, &window)) return false;
    // The window is selected before the menu state is brought up to date, so that the state and
    // the command both belong to it.
    HostSelectWindow(window);
    kv::UpdateMenuState();
    kv::RunMenuCommand(command);
    NoteWindows(s);
    return true;
}

// Takes back the answers of a dialog that did not come.
bool DialogCame(RunSession& s, int templateId, const char* what) {
    // The answers are queued before the command runs, and a dialog that comes uses them up. A
    // script still waiting afterwards therefore means no dialog came, and it is cleared so it
    // cannot answer a later one.
    if (w16::PendingDialogScripts(templateId) == 0) return true;
    w16::ClearDialogScripts();
    return Fail(s, std::string("the window showed no ") + what + " dialog");
}

std::vector<int> SelectedRows(HWND window) {
    HWND listBox = ListBoxOf(window);
    std::vector<int> rows(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(listBox, LB_GETSELCOUNT, 0, 0))));
    if (!rows.empty()) SendMessage(listBox, LB_GETSELITEMS, static_cast<WPARAM>(rows.size()), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
}

std::string WindowName(const RunSession& s, HWND window) {
    char title[256] = "";
    GetWindowText(window, title, sizeof title);
    size_t number = std::find(s.windows.begin(), s.windows.end(), window) - s.windows.begin() + 1;
    return "window " + std::to_string(number) + " \"" + title + "\"";
}

// What Find did: nothing (it beeps), or the entries it selected in each
// window whose selection it changed, and the windows it opened.
void PrintFindResult(const RunSession& s, const std::string& text, bool beeped, const std::vector<HWND>& before,
                     const std::vector<std::vector<int>>& selectedBefore) {
    if (beeped) {
        std::printf("find \"%s\": nothing found\n", text.c_str());
        std::fflush(stdout);
        return;
    }
    std::string where;
    size_t total = 0;
    for (HWND w : s.windows) {
        auto known = std::find(before.begin(), before.end(), w);
        bool opened = known == before.end();
        std::vector<int> rows = SelectedRows(w);
        if (rows.empty() || (!opened && rows == selectedBefore[static_cast<size_t>(known - before.begin())])) continue;
        total += rows.size();
        where += "; " + std::to_string(rows.size()) + " in " + WindowName(s, w) + (opened ? ", opened" : "");
    }
    // Found again what was selected: the front window shows it.
    std::vector<HWND> front = kv::ModuleWindows();
    if (total == 0 && !front.empty()) {
        total = SelectedRows(front[0]).size();
        where = "; " + std::to_string(total) + " in " + WindowName(s, front[0]);
    }
    std::printf("find \"%s\": %zu entr%s selected%s\n", text.c_str(), total, total == 1 ? "y" : "ies", where.c_str());
    std::fflush(stdout);
}

bool StepFind(RunSession& s, const StepArgs& a) {
    if (a.size() < 2 || (a.back() != "next" && a.back() != "all"))
        return BadArgs(s, "TEXT [names] [c1] [c2] [c3] next|all");
    std::vector<w16::DialogAction> script{w16::SetTextAction(kFindTextField, a[0])};
    if (a.size() > 2) {
        bool chosen[4] = {};
        for (size_t i = 1; i + 1 < a.size(); ++i) {
            const std::string& word = a[i];
            int box = word == "names" ? 0 : word == "c1" ? 1 : word == "c2" ? 2 : word == "c3" ? 3 : -1;
            if (box < 0) return BadArgs(s, "not a text to search: " + word + " (names, c1, c2, c3)");
            chosen[box] = true;
        }
        for (int box = 0; box < 4; ++box) script.push_back(w16::CheckAction(kFindNamesBox + box, chosen[box] ? 1 : 0));
    }
    script.push_back(w16::PressAction(a.back() == "next" ? kFindNextButton : kFindAllButton));
    script.push_back(
        w16::PressAction(IDCANCEL));  // Find Next leaves the dialog open, and so does Find All without a match
    w16::ScriptDialog(kFindDialog, script);
    NoteWindows(s);
    const std::vector<HWND> before = s.windows;
    std::vector<std::vector<int>> selectedBefore;
    for (HWND w : before) selectedBefore.push_back(SelectedRows(w));
    const int beeps = w16::BeepCount();
    if (!RunCommand(s, kCmdFind)) return false;
    if (!DialogCame(s, kFindDialog, "find")) return false;
    PrintFindResult(s, a[0], w16::BeepCount() != beeps, before, selectedBefore);
    return true;
}

bool StepOptions(RunSession& s, const StepArgs& a) {
    if (a.empty() || (a.back() != "ok" && a.back() != "cancel")) {
        return BadArgs(s, "[size=N] [sort=K] [pictures=0|1] [mark=0|1] [collect=0|1] ok|cancel");
    }
    std::vector<w16::DialogAction> script;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const std::string& word = a[i];
        size_t equals = word.find('=');
        long value = 0;
        if (equals == std::string::npos || !ParseNumber(word.substr(equals + 1), &value)) {
            return BadArgs(s, "not an option: " + word);
        }
        std::string name = word.substr(0, equals);
        if (name == "size" && value >= 1 && value <= 4) {
            script.push_back(w16::PressAction(kOptionsFirstSizeButton + static_cast<int>(value) - 1));
        } else if (name == "sort" && value >= 0 && value <= 3) {
            script.push_back(w16::PressAction(kOptionsFirstSortButton + static_cast<int>(value)));
        } else if ((name == "pictures" || name == "mark" || name == "collect") && (value == 0 || value == 1)) {
            int box = name == "pictures" ? kOptionsShowPicturesBox
                      : name == "mark"   ? kOptionsMarkCopiesBox
                                         : kOptionsCollectCopiesBox;
            script.push_back(w16::CheckAction(box, static_cast<int>(value)));
        } else {
            return BadArgs(s, "not an option: " + word + " (size=1..4, sort=0..3, pictures, mark, collect = 0|1)");
        }
    }
    script.push_back(w16::PressAction(a.back() == "ok" ? IDOK : IDCANCEL));
    w16::ScriptDialog(kOptionsDialog, script);
    if (!RunCommand(s, kCmdWindowOptions)) return false;
    return DialogCame(s, kOptionsDialog, "options");
}

bool StepPrint(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() != 1) return BadArgs(s, "one PDF path");
    if (!ActiveWindow(s, &window)) return false;
    std::string pdf = ScriptPath(s, a[0]);
    int pages = PrintWindowToPdf(window, pdf);
    if (pages < 0) return Fail(s, pdf + " was not written" + NotWrittenReason());
    std::printf("wrote %d page%s to %s\n", pages, pages == 1 ? "" : "s", a[0].c_str());
    std::fflush(stdout);
    return true;
}

bool StepExport(RunSession& s, const StepArgs& a) {
    if (a.size() != 1) return BadArgs(s, "one path");
    std::string path = ScriptPath(s, a[0]);
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
    size_t journalBefore = kv::Journal().size();
    if (!RunCommand(s, kCmdTextListing)) return false;
    if (!DialogCame(s, kSaveDialog, "save") || !SaveDialogTook(s, journalBefore, path)) return false;
    const std::vector<kv::JournalEntry>& journal = kv::Journal();
    for (size_t i = journalBefore; i < journal.size(); ++i) {
        if (journal[i].kind == kv::JournalKind::Alert && journal[i].code == kAlertStrings &&
            journal[i].p[0] == kAlertListingNotSaved) {
            return Fail(s, journal[i].text);
        }
    }
    return true;
}

// What each parameter of a host message to a module window holds, so that the
// message step hands on only what names something alive: a message given a
// dead clip, block or window would be a fault of the host's, not the module's.
enum class Param {
    Number,    // a value, a position or a flag
    Clip,      // a live clip
    File,      // a live file reference
    Window,    // an open module window
    Closed,    // a window that has closed: no open module window
    Settings,  // a view settings block (none from a script: 0)
    Address,   // an address in the host's memory: a script has none, so 0
    Transfer,  // a transfer block of a drag: none from a script (drag makes one)
    Tree       // what the module's own windows tell one another of their tree
};

struct MessageParams {
    int32_t code;
    Param p[4];
};

constexpr Param N = Param::Number;
constexpr MessageParams kMessageParams[] = {
    {kMsgClipDrop, {N, Param::Clip, N, N}},
    {kMsgAddClip, {Param::Clip, N, Param::Address, N}},
    {kMsgAddClipCopy, {Param::Clip, N, N, N}},
    {kMsgClipChanged, {Param::Clip, N, N, N}},
    {kMsgFileClipsGone, {Param::File, N, N, N}},
    {kMsgHoldsClip, {Param::Clip, N, N, N}},
    {kMsgShowsFile, {Param::File, N, N, N}},
    {kMsgShowClip, {Param::Clip, N, N, N}},
    {kMsgApplyViewSettings, {Param::Settings, N, N, N}},
    {kMsgDocumentName, {Param::Address, N, N, N}},
    {kMsgItemsDrop, {N, Param::Transfer, Param::Window, N}},
    {kMsgItemsDropShared, {N, Param::Transfer, Param::Window, N}},
    {kMsgFolderClosed, {Param::Closed, Param::Address, N, N}},
    {kMsgNewParent, {Param::Tree, N, N, N}},
    {kMsgNewFolderName, {Param::Tree, N, N, N}},
    {kMsgFillPrefs, {Param::Address, N, N, N}},
    {kMsgWindowInTree, {Param::Window, N, N, N}},
    {kMsgFolderChanged, {Param::Window, N, N, N}},
};

bool IsModuleWindow(long value) {
    std::vector<HWND> open = kv::ModuleWindows();
    return value > 0 && value <= 0xFFFF && std::find(open.begin(), open.end(), static_cast<HWND>(value)) != open.end();
}

// What is wrong with value as a parameter of the kind, or "" when it may go.
std::string ParamProblem(Param kind, long value) {
    switch (kind) {
    case Param::Number:
        return "";
    case Param::Clip:
        return value > 0 && value <= 0xFFFF && kv::IsLiveClip(static_cast<ClipId>(value)) ? "" : "is no clip";
    case Param::File:
        return value > 0 && value <= 0x7FFF && kv::IsLiveFileRef(static_cast<FileRef>(value)) ? ""
                                                                                              : "is no file reference";
    case Param::Window:
        return IsModuleWindow(value) ? "" : "is no open module window";
    case Param::Closed:
        return IsModuleWindow(value) ? "is a window that is still open" : "";
    case Param::Settings:
        return value == 0 ? "" : "is a view settings block, which a script cannot make (give 0)";
    case Param::Address:
        return value == 0 ? "" : "is an address, which a script cannot give (give 0)";
    case Param::Transfer:
        return "is a transfer block, which a script cannot make (drag entries instead)";
    case Param::Tree:
        return "is the module's own: its windows send this one another";
    }
    return "";
}

bool StepMessage(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    long values[5] = {};
    if (a.empty() || a.size() > 5) return BadArgs(s, "CODE [P1 [P2 [P3 [P4]]]]");
    for (size_t i = 0; i < a.size(); ++i) {
        if (!ParseNumber(a[i], &values[i])) return BadArgs(s, "not a number: " + a[i]);
    }
    if (!ActiveWindow(s, &window)) return false;
    for (const MessageParams& m : kMessageParams) {
        if (m.code != values[0]) continue;
        for (size_t i = 0; i < 4; ++i) {
            std::string problem = ParamProblem(m.p[i], values[i + 1]);
            if (problem.empty()) continue;
            std::string given = i + 1 < a.size() ? a[i + 1] : "0";
            return Fail(s, "p" + std::to_string(i + 1) + " = " + given + " of message " + a[0] + " " + problem);
        }
    }
    HandlerMessage message{static_cast<int32_t>(values[0]), values[1], values[2], values[3], values[4]};
    int16_t result = HostSendWindowRecordMessage(window, &message);
    // The view settings block the window made is the sender's to free.
    if (values[0] == kMsgMakeViewSettings && message.p1) HostDisposeHandle(static_cast<Handle>(message.p1));
    NoteWindows(s);
    std::printf("message %ld: %d\n", values[0], result);
    std::fflush(stdout);
    return true;
}

// frames, seconds, feet, or timecode RATE: the host's time format for every window.
bool StepTimeFormat(RunSession& s, const StepArgs& a) {
    constexpr int16_t kFrames = 1, kSeconds = 2, kFeet = 3, kFirstRate = 4, kLastRate = 600;
    long rate = 0;
    int16_t format = 0;
    if (a.size() == 1 && a[0] == "frames") format = kFrames;
    else if (a.size() == 1 && a[0] == "seconds") format = kSeconds;
    else if (a.size() == 1 && a[0] == "feet") format = kFeet;
    else if (a.size() == 2 && a[0] == "timecode" && ParseNumber(a[1], &rate) && rate >= kFirstRate && rate <= kLastRate)
        format = static_cast<int16_t>(rate);
    if (!format) return BadArgs(s, "not a time format");
    kv::SetTimeFormat(format);
    w16::PumpMessages();
    return true;
}

const RunStep kSteps[] = {
    {"find", "TEXT [names] [c1] [c2] [c3] next|all", StepFind},
    {"options", "[size=N] [sort=K] [pictures=0|1] [mark=0|1] [collect=0|1] ok|cancel", StepOptions},
    {"print", "PDF", StepPrint},
    {"export", "PATH", StepExport},
    {"message", "CODE [P1 [P2 [P3 [P4]]]]", StepMessage},
    {"time-format", "frames | seconds | feet | timecode RATE (4 to 600)", StepTimeFormat},
};

}  // namespace

// The count comes from the array, so a new row needs no other change here.
StepTable DialogSteps() { return {kSteps, sizeof kSteps / sizeof kSteps[0]}; }
