// The clip window, which shows single clips: message 17 opens clip p1 in the
// clip viewer (viewer.cpp), its picture for p2 0 and its sound for p2 'sfil'.
//
//   code  what the host does                                  answer
//   17    the viewer shows clip p1 (p2 0 picture, 'sfil' sound)  1 shown, 0 not
//   any other                                                 0
#include "handlers/handlers.h"

#include <kelvarin/host.h>

namespace kv {

int16_t ClipWindowHandler(HWND, HandlerMessage* m) {
    int16_t answer = 0;
    if (TakeMessage(kTypeClipWindow, m, &answer)) return answer;
    constexpr TypeCode kSoundOfClip = KvCode("sfil");
    if (m->code == kMsgShowInClipWindow) return OpenClipViewer(static_cast<ClipId>(m->p1), m->p2 == kSoundOfClip) ? 1 : 0;
    return 0;
}

}  // namespace kv
