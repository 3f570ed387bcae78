// Running the host's dialogs and keeping the journal of dialog runs.
#pragma once

#include <kelvarin/host.h>

#include <string>

namespace kv {

// Runs one of the host's templates modally (owner: the main window when 0)
// and journals the run.
int RunHostDialog(int templateId, HWND owner, DLGPROC proc, LPARAM param);
// A host alert (buttons 0: OK, 1: OK and Cancel) whose text from list and
// index gets first for "^0" and second for "^1"; 1 = OK, 2 = Cancel.
int16_t AlertWithTexts(int16_t buttons, int16_t list, int16_t index, const std::string& first,
                       const std::string& second);
// The host's beep: a message beep and a journal entry.
void HostBeep();
// From StartHost on, every dialog run (scripted or not) goes into the journal.
void StartDialogs();
void StopDialogs();

// Registers the host's dialog templates under HostGetInstance().
void RegisterHostDialogTemplates();

}  // namespace kv
