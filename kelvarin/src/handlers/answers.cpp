// Answers a test sets for the host's handlers, and the journal entry every
// handler message gets.
#include "handlers/handlers.h"

#include "host/journal.h"

#include <functional>
#include <map>
#include <utility>

namespace kv {
namespace {

std::map<std::pair<TypeCode, int32_t>, int16_t>& Answers() {
    static std::map<std::pair<TypeCode, int32_t>, int16_t> answers;
    return answers;
}

using Action = std::function<void(HandlerMessage*)>;

std::map<std::pair<TypeCode, int32_t>, Action>& Actions() {
    static std::map<std::pair<TypeCode, int32_t>, Action> actions;
    return actions;
}

}  // namespace

// Records the message before an action can change it, then runs the action, then looks for an
// answer. Without one it returns false and leaves *answer alone, and the handler goes on with its
// own work even if an action ran.
bool TakeMessage(TypeCode handler, HandlerMessage* message, int16_t* answer) {
    RecordHandlerMessage(handler, *message);
    if (auto action = Actions().find({handler, message->code}); action != Actions().end()) {
        Action run = action->second;  // the action may set or clear actions
        run(message);
    }
    // Looked up after the action, so an answer set by the action already counts for this message.
    auto it = Answers().find({handler, message->code});
    if (it == Answers().end()) return false;
    *answer = it->second;
    return true;
}

HostHandlerProc HandlerForType(TypeCode type) {
    if (type == kTypeHIDE) return HideHandler;
    if (type == kTypeCOMP) return CompHandler;
    if (type == kTypeSTAT) return StatHandler;
    if (type == kTypeClipWindow) return ClipWindowHandler;
    return nullptr;
}

// Setting the same pair again replaces the answer. An answer of 0 is still an answer, since
// TakeMessage tests for the entry and not its value.
void SetHandlerAnswer(TypeCode handler, int32_t code, int16_t answer) { Answers()[{handler, code}] = answer; }

void SetHandlerAction(TypeCode handler, int32_t code, Action action) { Actions()[{handler, code}] = std::move(action); }

void ClearHandlerAnswers() {
    Answers().clear();
    Actions().clear();
}

}  // namespace kv
