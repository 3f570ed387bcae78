// `kvhost run`: the session a script drives, and the step tables. Each group
// of steps lives in a file of its own (run_steps_edit.cpp: windows, selection,
// commands, answers, clips, listing, saving, pictures and raw input) and hands
// job_run.cpp its table; a step reports failure with Fail(), which the job
// prints with the script's line number, and words it cannot take with
// BadArgs(), which adds the step's usage.
#pragma once

#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>
#include <win16/headless.h>

#include <cstddef>
#include <string>
#include <vector>

struct RunSession {
    std::string scriptDirectory;  // relative paths of a script are from here
    std::vector<HWND> windows;    // the module windows in opening order (closed ones are dropped)
    HWND active = 0;              // the window the steps act on
    std::string error;            // what went wrong in the current step
    bool badArguments = false;    // the step's words were wrong: the error ends with the step's usage
    std::vector<int> answeredDialogs;  // dialog templates an answer step named, checked at the end
};

using StepArgs = std::vector<std::string>;
using StepProc = bool (*)(RunSession& session, const StepArgs& args);

struct RunStep {
    const char* name;
    const char* usage;  // the arguments, for the error message and the README
    StepProc run;
};

struct StepTable {
    const RunStep* steps;
    size_t count;
};

// The step groups; job_run.cpp joins them in this order.
StepTable EditSteps();
StepTable InteractSteps();  // run_steps_interact.cpp: import, drop-files, drag, click, type, key, edit
StepTable DialogSteps();  // run_steps_dialogs.cpp: find, options, print, export, message
StepTable ViewerSteps();  // run_steps_viewer.cpp: the clip viewer

// ---------------------------------------------------------------------------
// Helpers every group may use
// ---------------------------------------------------------------------------

// Records the error and answers false, so a step can `return Fail(s, "...")`.
bool Fail(RunSession& session, const std::string& message);
// The same for words the step cannot take: the job adds the step's usage.
bool BadArgs(RunSession& session, const std::string& message);
// A script path: absolute as given, else from the script's directory.
std::string ScriptPath(const RunSession& session, const std::string& path);
// The active window; false (with the error set) when there is none.
bool ActiveWindow(RunSession& session, HWND* window);
// Adds module windows opened since the last step (in the host's order) and drops closed ones.
void NoteWindows(RunSession& session);
// Makes window the active one, as a click on its caption would.
void Activate(RunSession& session, HWND window);
// Why path is no regular file to read ("there is no file P", "P is a
// directory, not a file", ...), or "" when it is one.
std::string NotAFile(const std::string& path);
// False (with the error set: why, when the path is too long) when a run of
// the host's save dialog since journal entry `since` did not take path.
bool SaveDialogTook(RunSession& session, size_t since, const std::string& path);
// A whole decimal number; false when the text is not one.
bool ParseNumber(const std::string& text, long* value);
// The screen point of args[at...]: "X Y" on the screen, or "row R [DX DY]" in
// the active window's row R (from its top left, 3 3 by default); *used is the
// number of words it took.
bool ParsePoint(RunSession& session, const StepArgs& args, size_t at, POINT* point, size_t* used);

// The list box every module window shows its rows in (kListBoxId).
HWND ListBoxOf(HWND window);
// Pumps messages until the queued input has been played (within a bound), then once more.
void PumpInput();
// Queues the input steps and plays them.
void PlayInput(const std::vector<w16::InputStep>& steps);
