// The clip window, which shows single clips: message 17 opens clip p1 (p2 0
// for its picture, 'sfil' for its sound). The host only records it.
#include "handlers/handlers.h"

namespace kv {

int16_t ClipWindowHandler(HWND, HandlerMessage* m) {
    int16_t answer = 0;
    if (TakeMessage(kTypeClipWindow, m, &answer)) return answer;
    return 0;
}

}  // namespace kv
