// Writing to the host's journal (kv::Journal reads it).
#pragma once

#include <kelvarin/host.h>

#include <string>

namespace kv {

void RecordJournal(JournalEntry entry);
// A message that one of the host's own handlers received.
void RecordHandlerMessage(TypeCode handler, const HandlerMessage& message);
// A call of the module that changes what the host keeps (windows, menus, files).
void RecordHostCall(const char* operation, intptr_t p0 = 0, intptr_t p1 = 0);
bool EchoingAlerts();
// Takes win16's beeps into the journal now.
void NoteBeeps();
// A new journal for a new host.
void StartJournal();

}  // namespace kv
