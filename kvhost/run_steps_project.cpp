// `kvhost run` steps of projects: a new project (the host's new-project
// dialog answered with the name), a drag of a row into the construction
// window, and the construction's listing.
#include "run_steps_project.h"
#include "session.h"

#include <kelvarin/host.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The pointer makes this many moves between press and release. Move i lands at start + (end -
// start) * i / 8, so a drag from x 100 to x 180 passes 110, 120 and so on, and the last move falls
// exactly on the end point.
constexpr int kDragSteps = 8;

bool StepConstruction(RunSession& s, const StepArgs& a) {
    if (!a.empty()) return Fail(s, "no arguments");
    if (!kv::ConstructionWindow()) return Fail(s, "there is no construction window (open a project first)");
    for (const std::string& line : kv::ConstructionLines()) std::printf("%s\n", line.c_str());
    // Flushed here so that a reader on a pipe gets the listing before the next step runs.
    std::fflush(stdout);
    return true;
}

const RunStep kSteps[] = {
    {"construction", "", StepConstruction},
};

}  // namespace

StepTable ProjectSteps() { return {kSteps, sizeof kSteps / sizeof kSteps[0]}; }

// a[0] is the word of the form itself, so a name can only be a[1]; without one the project is
// called Untitled.
bool StepNewProject(RunSession& s, const StepArgs& a) {
    if (a.size() > 2) return Fail(s, "project [NAME]");
    std::string name = a.size() == 2 ? a[1] : "Untitled";
    // The answer has to be queued before the window is opened, because the dialog runs inside
    // OpenModuleWindow.
    w16::ScriptDialog(kv::kNewProjectDialog, {w16::SetTextAction(kv::kDialogPathField, name), w16::PressAction(IDOK)});
    HWND window = 0;
    uint8_t failed = kv::OpenModuleWindow(kTypePROJ, nullptr, &window);
    // A script still pending means that no dialog consumed it. It is cleared so that it cannot
    // answer a dialog of a later step.
    if (w16::PendingDialogScripts(kv::kNewProjectDialog) != 0) {
        w16::ClearDialogScripts();
        return Fail(s, "the new-project dialog did not run");
    }
    if (failed != 0 || !window) return Fail(s, "no project window opened");
    PumpInput();
    NoteWindows(s);
    // NoteWindows must have run by now: the index passed is that of the last window in the list, 2
    // when three are open.
    GiveUsefulPlacement(window, static_cast<int>(s.windows.size()) - 1);
    kv::PlaceConstructionBeside(window);
    Activate(s, window);
    return true;
}

// Every check comes before PlayInput, so a step that fails has pressed no button.
bool StepDragFromConstruction(RunSession& s, const StepArgs& a) {
    // drag construction SECONDS TO ROW|list
    if (a.size() != 4) return Fail(s, "construction SECONDS TO-WINDOW ROW|list");
    char* endText = nullptr;
    double seconds = std::strtod(a[1].c_str(), &endText);
    // strtod must consume something and stop at the terminator: "2.5" passes, while "2.5s" and an
    // empty word fail.
    if (endText == a[1].c_str() || *endText || seconds < 0) return Fail(s, "not a time in seconds: " + a[1]);
    long to = 0;
    NoteWindows(s);
    if (!ParseNumber(a[2], &to) || to < 1 || to > static_cast<long>(s.windows.size())) {
        return Fail(s, "there is no window " + a[2] + " (" + std::to_string(s.windows.size()) + " open)");
    }
    HWND target = s.windows[static_cast<size_t>(to - 1)];
    POINT start{};
    if (!kv::ConstructionPointAt(seconds, &start)) return Fail(s, "there is no construction window (open a project first)");
    HWND listBox = ListBoxOf(target);
    RECT client{};
    GetClientRect(listBox, &client);
    // The point for "list": halfway across and 4 pixels above the bottom edge, so (100, 296) in a
    // client area of 200 by 300. A row number replaces it with the centre of that row.
    POINT end{static_cast<int16_t>(client.right / 2), static_cast<int16_t>(client.bottom - 4)};
    if (a[3] != "list") {
        long row = 0;
        if (!ParseNumber(a[3], &row) || row < 0 || row >= static_cast<long>(SendMessage(listBox, LB_GETCOUNT, 0, 0))) {
            return Fail(s, "no row " + a[3]);
        }
        RECT rect{};
        SendMessage(listBox, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        end = POINT{static_cast<int16_t>((rect.left + rect.right) / 2), static_cast<int16_t>((rect.top + rect.bottom) / 2)};
    }
    // Up to here the point is in the list's client coordinates; WindowFromPoint and the played
    // input need screen coordinates.
    ClientToScreen(listBox, &end);
    if (WindowFromPoint(end) != listBox) return Fail(s, "window " + a[2] + " is covered where the clip would be dropped");
    std::vector<w16::InputStep> steps{w16::MoveTo(start.x, start.y), w16::Press(start.x, start.y)};
    for (int i = 1; i <= kDragSteps; ++i) {
        steps.push_back(w16::MoveTo(start.x + (end.x - start.x) * i / kDragSteps, start.y + (end.y - start.y) * i / kDragSteps));
    }
    steps.push_back(w16::Release(end.x, end.y));
    PlayInput(steps);
    NoteWindows(s);
    return true;
}

// Reads a[0] and a[1] without checking the size. StepDrag calls it only when a[0] is
// "construction" or when a[2] is, which guarantees three words for the code below the hand-over.
bool StepDragToConstruction(RunSession& s, const StepArgs& a) {
    // drag FROM ROW construction [audio] [at SECONDS]
    if (a[0] == "construction") return StepDragFromConstruction(s, a);
    long from = 0, row = 0;
    NoteWindows(s);
    if (!ParseNumber(a[0], &from) || from < 1 || from > static_cast<long>(s.windows.size())) {
        return Fail(s, "there is no window " + a[0] + " (" + std::to_string(s.windows.size()) + " open)");
    }
    HWND source = s.windows[static_cast<size_t>(from - 1)];
    if (!ParseNumber(a[1], &row) || row < 0) return Fail(s, "not a row: " + a[1]);
    bool audio = false;
    // Stays -1 when no "at" is given and goes to ConstructionPointAt like that. A typed time
    // cannot be mistaken for it, since negative ones are rejected.
    double seconds = -1;
    for (size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "audio") {
            audio = true;
        } else if (a[i] == "at" && i + 1 < a.size()) {
            char* end = nullptr;
            seconds = std::strtod(a[i + 1].c_str(), &end);
            if (end == a[i + 1].c_str() || *end || seconds < 0) return Fail(s, "not a time in seconds: " + a[i + 1]);
            // Steps over the time just read. An "at" with nothing after it never gets here and is
            // reported as unexpected.
            ++i;
        } else {
            return Fail(s, "unexpected " + a[i]);
        }
    }
    if (!kv::ConstructionWindow()) return Fail(s, "there is no construction window (open a project first)");
    HWND listBox = ListBoxOf(source);
    long count = static_cast<long>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    if (row >= count) return Fail(s, "no row " + a[1] + " (the window has " + std::to_string(count) + ")");
    // With the row scrolled towards the top, its rectangle can be pointed at. The rectangle is
    // read only after the scroll, as the earlier position would no longer hold.
    SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
    PumpInput();
    RECT rect{};
    SendMessage(listBox, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    // The rectangle is converted as two points, its top left and bottom right corners.
    MapWindowPoints(listBox, 0, reinterpret_cast<POINT*>(&rect), 2);
    POINT end{};
    if (!kv::ConstructionPointAt(seconds, &end)) return Fail(s, "the construction window cannot be pointed at");
    // The release goes to whatever window is topmost at the point, so another window lying there
    // would receive the drop.
    if (WindowFromPoint(end) != kv::ConstructionWindow()) return Fail(s, "the construction window is covered there");
    // From the picture, or (audio) from the strip under it with Shift+Alt: the sound alone.
    POINT start{static_cast<int16_t>(rect.left + 3), static_cast<int16_t>(audio ? rect.bottom - 2 : rect.top + 3)};
    std::vector<w16::InputStep> steps;
    // The keys travel in the same input list as the mouse, down before the press and up after the
    // release, so they are held for the whole gesture.
    if (audio) steps = {w16::KeyDownStep(VK_SHIFT), w16::KeyDownStep(VK_MENU)};
    steps.push_back(w16::MoveTo(start.x, start.y));
    steps.push_back(w16::Press(start.x, start.y));
    for (int i = 1; i <= kDragSteps; ++i) {
        steps.push_back(w16::MoveTo(start.x + (end.x - start.x) * i / kDragSteps, start.y + (end.y - start.y) * i / kDragSteps));
    }
    steps.push_back(w16::Release(end.x, end.y));
    if (audio) {
        steps.push_back(w16::KeyUpStep(VK_MENU));
        steps.push_back(w16::KeyUpStep(VK_SHIFT));
    }
    PlayInput(steps);
    NoteWindows(s);
    return true;
}
