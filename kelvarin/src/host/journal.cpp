// The journal: every alert, beep, status report, message to the host's own
// handlers, dialog run and host call of note, in order.
#include "host/journal.h"

#include <win16/headless.h>

#include <vector>

namespace kv {
namespace {

// Collects entries in one static list that recording functions append to and readers query. Beeps
// are not reported here but counted by win16, so the list catches up with that counter before it
// is extended, read or cleared. StartJournal sets the starting point for a run.
struct JournalState {
    std::vector<JournalEntry> entries;
    bool echo = false;
    int beepsSeen = 0;
};

JournalState& State() {
    static JournalState state;
    return state;
}

// Beeps are counted by win16, whoever beeps; each new one becomes an entry.
void SyncBeeps() {
    JournalState& s = State();
    int beeps = w16::BeepCount();
    // A lower count means win16 began counting again, so its beeps are all new.
    if (beeps < s.beepsSeen) s.beepsSeen = 0;
    for (; s.beepsSeen < beeps; ++s.beepsSeen) {
        JournalEntry e;
        e.kind = JournalKind::Beep;
        s.entries.push_back(std::move(e));
    }
}

}  // namespace

void RecordJournal(JournalEntry entry) {
    // Earlier beeps go in first, which keeps them ahead of this entry.
    SyncBeeps();
    State().entries.push_back(std::move(entry));
}

void NoteBeeps() { SyncBeeps(); }

void StartJournal() {
    State().entries.clear();
    State().echo = false;
    // Beeps made before the start are skipped.
    State().beepsSeen = w16::BeepCount();
}

void RecordHandlerMessage(TypeCode handler, const HandlerMessage& message) {
    JournalEntry e;
    e.kind = JournalKind::HandlerMessage;
    e.handler = handler;
    e.code = message.code;
    e.p[0] = message.p1;
    e.p[1] = message.p2;
    e.p[2] = message.p3;
    e.p[3] = message.p4;
    RecordJournal(std::move(e));
}

void RecordHostCall(const char* operation, intptr_t p0, intptr_t p1) {
    JournalEntry e;
    e.kind = JournalKind::HostCall;
    e.text = operation;
    e.p[0] = p0;
    e.p[1] = p1;
    RecordJournal(std::move(e));
}

bool EchoingAlerts() { return State().echo; }

// Refers to the live list, which later recording changes.
const std::vector<JournalEntry>& Journal() {
    SyncBeeps();
    return State().entries;
}

void ClearJournal() {
    // Pending beeps are taken in and cleared too; otherwise they would turn up in the next
    // reading.
    SyncBeeps();
    State().entries.clear();
}

std::vector<JournalEntry> JournalMessages(TypeCode handler, int32_t code) {
    SyncBeeps();
    std::vector<JournalEntry> found;
    for (const JournalEntry& e : State().entries) {
        if (e.kind == JournalKind::HandlerMessage && e.handler == handler && e.code == code) found.push_back(e);
    }
    return found;
}

void EchoAlertsToStderr(bool echo) { State().echo = echo; }

}  // namespace kv
