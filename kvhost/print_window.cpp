/*
 * Sends a window the Print command with the printer set to write a PDF, then judges the outcome
 * from the host's journal and the file. NotWrittenReason reads the printer's last failure, so it
 * belongs right after a failed print.
 */
#include "print_window.h"

#include <kelvarin/host.h>
#include <kelvarin/messages.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <filesystem>

namespace {

bool AlertSince(size_t first) {
    const std::vector<kv::JournalEntry>& journal = kv::Journal();
    for (size_t i = first; i < journal.size(); ++i) {
        const kv::JournalEntry& e = journal[i];
        if (e.kind == kv::JournalKind::Alert && e.code == kAlertStrings && e.p[0] == kAlertPrintNotWritten) return true;
    }
    return false;
}

}  // namespace

int PrintWindowToPdf(HWND window, const std::string& pdf) {
    w16::PrinterSettings settings = w16::Printer();
    settings.outputPath = pdf;
    settings.cancelDialog = false;
    w16::SetPrinter(settings);
    // Nobody presses Cancel on the progress dialog.
    w16::ScriptDialog(kPrintProgressDialog, {});
    // Taken before the command, so that an alert from an earlier print does not count.
    size_t journalBefore = kv::Journal().size();
    HostSendWindowMessage(window, kMsgMenuCommand, kCmdPrint, 0, 0, 0);
    while (w16::PendingDialogScripts(kPrintProgressDialog) > 0) w16::ClearDialogScripts();
    // Both tests are needed: a file left from before would exist even though this print raised the
    // alert.
    if (AlertSince(journalBefore) || !std::filesystem::exists(pdf)) return -1;
    return w16::PrintedPageCount();
}

std::string NotWrittenReason() {
    const std::string& reason = w16::PrintFailureReason();
    if (reason.empty()) return "";
    return ": " + reason;
}
