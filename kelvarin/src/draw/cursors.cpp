// HostSetCursor: the kinds the module asks for, as win16 cursors.
#include "draw/cursors.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/kelvarin.h>
#include <win16/headless.h>

namespace kv {

namespace {

// Kind numbers as HostSetCursor receives them; the arrow has no case in its switch and is reached
// through the fallback.
constexpr int16_t kCursorArrow = 0;
constexpr int16_t kCursorPicture = 10;
constexpr int16_t kCursorDrag = 14;
constexpr int16_t kCursorText = 17;
constexpr int16_t kCursorBusy = 42;

struct Cursors {
    HCURSOR picture = 0;
    HCURSOR drag = 0;
    int16_t current = 0;
};
Cursors& TheCursors() {
    static Cursors cursors;
    return cursors;
}

}  // namespace

void RegisterCursors() {
    Cursors& c = TheCursors();
    c.picture = w16::RegisterCursor(HostGetInstance(), "KVPICTURE");
    c.drag = w16::RegisterCursor(HostGetInstance(), "KVDRAG");
    c.current = kCursorArrow;
}

// Drops both handles without releasing them; the picture and drag kinds then show the arrow until
// RegisterCursors runs again.
void ForgetCursor() { TheCursors() = Cursors{}; }

int16_t CurrentCursorKind() { return TheCursors().current; }

}  // namespace kv

void HostSetCursor(int16_t kind) {
    kv::Cursors& c = kv::TheCursors();
    HCURSOR cursor = 0;
    switch (kind) {
    case kv::kCursorPicture: cursor = c.picture; break;
    case kv::kCursorDrag: cursor = c.drag; break;
    case kv::kCursorText: cursor = LoadCursor(0, IDC_IBEAM); break;
    case kv::kCursorBusy: cursor = LoadCursor(0, IDC_WAIT); break;
    default: break;
    }
    // Catches unknown kinds as well as a picture or drag cursor whose handle is 0.
    if (!cursor) cursor = LoadCursor(0, IDC_ARROW);
    // Keeps the kind asked for, not the one shown: kind 99 shows the arrow, yet CurrentCursorKind
    // gives 99.
    c.current = kind;
    SetCursor(cursor);
}
