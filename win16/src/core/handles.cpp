/*
 * Hands out 16-bit handles for objects of different kinds and turns them back into pointers. A
 * single table, indexed by handle, stores the kind and the object, and a lookup succeeds only when
 * the kind matches too. The table does not own the objects: freeing a handle empties its slot and
 * lowers the count, and the object is left to its owner.
 */
#include "internal/handles.h"

#include <algorithm>
#include <vector>

namespace w16 {

namespace {

struct Slot {
    ObjectKind kind = ObjectKind::None;
    void* object = nullptr;
};

constexpr size_t kHandleSlots = 0x10000;

struct HandleTable {
    // Grown as handles are given out, up to every 16-bit handle.
    std::vector<Slot> slots;
    // Handles are issued in rising order and only reused after a wrap, so a
    // stale handle rarely names a new object.
    uint32_t next = kFirstHandle;
    // Indexed by ObjectKind, so the values of the kinds must stay below 16.
    int counts[16] = {};
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

const Slot* Find(HANDLE handle) {
    const HandleTable& t = Table();
    return handle < t.slots.size() ? &t.slots[handle] : nullptr;
}

}  // namespace

HANDLE NewHandle(ObjectKind kind, void* object) {
    HandleTable& t = Table();
    // Enough tries to go once round the whole range; 0 means that no handle is free.
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        uint32_t h = t.next;
        t.next = (t.next >= 0xFFFF) ? kFirstHandle : t.next + 1;
        // Doubles the table as far as the limit: handle 256 in a table of 256 slots makes it 512.
        if (h >= t.slots.size()) t.slots.resize(std::min(kHandleSlots, std::max<size_t>(h + 1, t.slots.size() * 2)));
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
    if (handle >= t.slots.size()) return;
    Slot& s = t.slots[handle];
    if (s.kind == ObjectKind::None) return;
    --t.counts[static_cast<int>(s.kind)];
    s = {};
}

ObjectKind KindOf(HANDLE handle) {
    const Slot* s = Find(handle);
    return s ? s->kind : ObjectKind::None;
}

void* ObjectOf(HANDLE handle, ObjectKind kind) {
    const Slot* s = Find(handle);
    return s && s->kind == kind ? s->object : nullptr;
}

int CountHandles(ObjectKind kind) { return Table().counts[static_cast<int>(kind)]; }

void ResetHandles() {
    HandleTable& t = Table();
    t.slots.clear();
    for (int& c : t.counts) c = 0;
    t.next = kFirstHandle;
}

}  // namespace w16
