// The STAT handler: the status window. Message 44 shows a clip (p1, -1 to
// clear) with the frame rate and time format in p4's low and high words;
// the host only keeps what it was told.
#include "handlers/handlers.h"

#include "host/journal.h"

namespace kv {
namespace {

StatusShown shown{};

}  // namespace

int16_t StatHandler(HWND, HandlerMessage* m) {
    int16_t answer = 0;
    if (TakeMessage(kTypeSTAT, m, &answer)) return answer;
    if (m->code == kMsgShowClipStatus) {
        shown.clip = static_cast<int32_t>(m->p1);
        shown.frameRate = static_cast<int16_t>(LOWORD(static_cast<DWORD>(m->p4)));
        shown.timeFormat = static_cast<int16_t>(HIWORD(static_cast<DWORD>(m->p4)));
        JournalEntry e;
        e.kind = JournalKind::Status;
        e.handler = kTypeSTAT;
        e.code = m->code;
        e.p[0] = shown.clip;
        e.p[1] = shown.frameRate;
        e.p[2] = shown.timeFormat;
        RecordJournal(std::move(e));
    }
    return 0;
}

StatusShown StatusDisplay() { return shown; }

void ResetStat() { shown = StatusShown{-1, 0, 0}; }

}  // namespace kv
