// Cursors and icons: the predefined ones and those a host registers by name
// under its instance. They carry no pixels; they are names the host and the
// module pass around.
#include "internal/handles.h"
#include "internal/system.h"

#include <win16/headless.h>

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

namespace w16 {

namespace {

// Keeps one list of cursors and icons, looked up by kind, instance and name, where a name is
// either a number or a text. Registering searches first, so a repeated name gets the handle it
// already has, while loading only searches. A reset empties the list, puts the predefined entries
// back under instance 0 and makes the arrow the current cursor.
struct Resource {
    ObjectKind kind;
    HINSTANCE instance;
    uintptr_t number;   // a name given as a number
    std::string name;   // otherwise
    HANDLE handle = 0;
};

struct ResourceState {
    std::vector<std::unique_ptr<Resource>> all;
    HCURSOR current = 0;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Numbers match only numbers and texts only texts. Texts are compared without regard to case, so
// "Hand" finds "HAND".
bool SameName(const Resource& r, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return r.name.empty() && r.number == reinterpret_cast<uintptr_t>(name);
    return !r.name.empty() && strcasecmp(r.name.c_str(), name) == 0;
}

Resource* Find(ObjectKind kind, HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    for (auto& r : State().all)
        if (r->kind == kind && r->instance == instance && SameName(*r, name)) return r.get();
    return nullptr;
}

HANDLE Register(ObjectKind kind, HINSTANCE instance, LPCSTR name) {
    if (!name) return 0;
    if (Resource* r = Find(kind, instance, name)) return r->handle;
    auto r = std::make_unique<Resource>();
    r->kind = kind;
    r->instance = instance;
    if (IS_INTRESOURCE(name))
        r->number = reinterpret_cast<uintptr_t>(name);
    else
        r->name = name;
    // The handle table gets the bare pointer. It stays valid when the vector grows, because only
    // the unique_ptr moves, not the Resource.
    r->handle = NewHandle(kind, r.get());
    HANDLE h = r->handle;
    State().all.push_back(std::move(r));
    return h;
}

}  // namespace

void ResetCursorsAndIcons() {
    // The handles must go before the state is replaced, since the list is what knows them.
    for (auto& r : State().all) FreeHandle(r->handle);
    State() = ResourceState{};
    for (LPCSTR c : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS}) Register(ObjectKind::Cursor, 0, c);
    Register(ObjectKind::Icon, 0, IDI_APPLICATION);
    State().current = Find(ObjectKind::Cursor, 0, IDC_ARROW)->handle;
}

HICON RegisterIcon(HINSTANCE instance, LPCSTR name) { return Register(ObjectKind::Icon, instance, name); }
HCURSOR RegisterCursor(HINSTANCE instance, LPCSTR name) { return Register(ObjectKind::Cursor, instance, name); }

}  // namespace w16

using namespace w16;

// The instance has to match exactly, so the predefined cursors are found only with instance 0.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    Resource* r = Find(ObjectKind::Cursor, instance, name);
    return r ? r->handle : 0;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    Resource* r = Find(ObjectKind::Icon, instance, name);
    return r ? r->handle : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = State().current;
    // Zero is accepted and means no cursor. A handle of another kind changes nothing, yet the
    // current cursor is still returned.
    if (!cursor || KindOf(cursor) == ObjectKind::Cursor) State().current = cursor;
    return old;
}

HCURSOR GetCursor() { return State().current; }
