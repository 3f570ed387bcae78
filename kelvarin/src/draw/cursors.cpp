// HostSetCursor: the kinds the module asks for, as win16 cursors.
#include "draw/cursors.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/kelvarin.h>
#include <win16/headless.h>

namespace kv {

namespace {

// The two handles are 0 until RegisterCursors has run and again after ForgetCursor; HostSetCursor
// then shows the arrow for those kinds.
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

void ForgetCursor() { TheCursors() = Cursors{}; }

int16_t CurrentCursorKind() { return TheCursors().current; }

}  // namespace kv

void HostSetCursor(int16_t kind) {
    kv::Cursors& c = kv::TheCursors();
    HCURSOR cursor = 0;
    switch (kind) {
    case ::kCursorPicture: cursor = c.picture; break;
    case ::kCursorDrag: cursor = c.drag; break;
    case ::kCursorText: cursor = LoadCursor(0, IDC_IBEAM); break;
    case ::kCursorBusy: cursor = LoadCursor(0, IDC_WAIT); break;
    default: break;
    }
    // Catches both a kind without a case above and a handle that is still 0.
    if (!cursor) cursor = LoadCursor(0, IDC_ARROW);
    // Keeps the kind asked for even when the arrow stands in for it, so CurrentCursorKind reports
    // the request.
    c.current = kind;
    SetCursor(cursor);
}
