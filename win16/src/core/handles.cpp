#include "internal/handles.h"

#include <vector>

namespace w16 {

namespace {

struct Slot {
    ObjectKind kind = ObjectKind::None;
    void* object = nullptr;
};

struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(0x10000);
    // Handles are issued in rising order and only reused after a wrap, so a
    // stale handle rarely names a new object.
    uint32_t next = kFirstHandle;
    int counts[16] = {};
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

HANDLE NewHandle(ObjectKind kind, void* object) {
    HandleTable& t = Table();
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        uint32_t h = t.next;
        t.next = (t.next >= 0xFFFF) ? kFirstHandle : t.next + 1;
        if (t.slots[h].kind == ObjectKind::None) {
            t.slots[h] = {kind, object};
            ++t.counts[static_cast<int>(kind)];
            return static_cast<HANDLE>(h);
        }
    }
    return 0;
}

void FreeHandle(HANDLE handle) {
    HandleTable& t = Table();
    Slot& s = t.slots[handle];
    if (s.kind == ObjectKind::None) return;
    --t.counts[static_cast<int>(s.kind)];
    s = {};
}

ObjectKind KindOf(HANDLE handle) { return Table().slots[handle].kind; }

void* ObjectOf(HANDLE handle, ObjectKind kind) {
    const Slot& s = Table().slots[handle];
    return s.kind == kind ? s.object : nullptr;
}

int CountHandles(ObjectKind kind) { return Table().counts[static_cast<int>(kind)]; }

void ResetHandles() {
    HandleTable& t = Table();
    for (Slot& s : t.slots) s = {};
    for (int& c : t.counts) c = 0;
    t.next = kFirstHandle;
}

}  // namespace w16
