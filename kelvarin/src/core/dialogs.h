// Running the host's dialogs and keeping the journal of dialog runs.
#pragma once

#include <kelvarin/host.h>

namespace kv {

// Runs one of the host's templates modally (owner: the main window when 0)
// and journals the run.
int RunHostDialog(int templateId, HWND owner, DLGPROC proc, LPARAM param);
// The host's beep: a message beep and a journal entry.
void HostBeep();
// Copies the dialog runs that win16 recorded since the last call into the journal.
void SyncDialogRuns();
void ResetDialogs();

// Registers the host's dialog templates under HostGetInstance().
void RegisterHostDialogTemplates();

}  // namespace kv
