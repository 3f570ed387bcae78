// Memory blocks: the handle table, fixed pointers and the moving mode.
//
// In the moving mode every resize gives the block new storage. The old bytes
// are poisoned; under AddressSanitizer they are freed at once, so a stale
// pointer is reported where it is used, and otherwise they wait in a
// quarantine that is checked later, so a write through a stale pointer is
// still caught (when the quarantine is checked: on eviction, in the census
// and when the host stops).
#include "core/memory.h"

#include "host/host_state.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Hands out memory as checked handles, each naming a slot in a block table and the generation of
// its use. Calls on a handle go through LiveBlock, which aborts the process on a stale or foreign
// one, so misuse is reported where it happens. Freeing marks the slot dead and queues it; a later
// allocation takes it with a new generation. Blocks belong either to the host or to a module, and
// only module blocks are counted as live and subject to forced allocation failure. Fixed pointers
// are tracked separately in a set.
#define KV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ASAN 1
#endif
#endif

namespace kv {
namespace {

// A handle has the slot in its low 20 bits and the generation in the upper 12.
constexpr uint32_t kSlotBits = 20;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
// 4096, so generations run from 1 to 4095 and then start at 1 again.
constexpr uint32_t kGenerationLimit = 1u << (32 - kSlotBits);
// A freed slot is used again only after this many later frees.
constexpr size_t kReuseDelay = 4096;
constexpr uint8_t kMovedPoison = 0xDB;
#if !defined(KV_ASAN)
constexpr uint8_t kFreedPoison = 0xDD;
// The quarantine of moved-from storage (builds without AddressSanitizer).
constexpr size_t kQuarantineBlocks = 256;
constexpr size_t kQuarantineBytes = 8u << 20;
#endif

struct Block {
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t capacity = 0;     // bytes allocated; a growing block gets room ahead
    uint32_t generation = 0;
    // While this is above 0, resizing or freeing the block aborts, which keeps a locked address
    // valid.
    uint16_t locks = 0;
    bool live = false;
    bool hostOwned = false;
    uint64_t serial = 0;      // order of allocation, for the leak report
};

// Storage a block has left, still allocated so that a late write to it can be seen. The handle is
// kept only for the report.
struct MovedStorage {
    uint8_t* data;
    int32_t size;
    Handle handle;
};

struct MemoryState {
    std::vector<Block> blocks = std::vector<Block>(1);  // slot 0 is never used
    std::deque<uint32_t> freeSlots;
    std::unordered_set<void*> pointers;
    std::deque<MovedStorage> quarantine;
    size_t quarantineBytes = 0;
    int liveModuleBlocks = 0;
    bool moveBlocks = false;
    uint64_t nextSerial = 1;
};

MemoryState& State() {
    static MemoryState state;
    return state;
}

// Asks for at least one byte, so a block of size 0 still has an address and null can only mean
// failure.
uint8_t* AllocateStorage(int32_t size) {
    return static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
}

// Any byte that no longer holds the poison was written after the move. The process then aborts,
// naming the block's handle.
void CheckQuarantined(const MovedStorage& moved) {
    for (int32_t i = 0; i < moved.size; ++i) {
        if (moved.data[i] != kMovedPoison)
            MemoryMisuse("HostSetHandleSize", "a block was written through a pointer kept across its move; handle",
                         moved.handle);
    }
}

void Quarantine(uint8_t* data, int32_t size, Handle h) {
    MemoryState& s = State();
#if defined(KV_ASAN)
    (void)h;
    std::memset(data, kMovedPoison, static_cast<size_t>(size));
    std::free(data);
    (void)s;
#else
    std::memset(data, kMovedPoison, static_cast<size_t>(size));
    s.quarantine.push_back({data, size, h});
    s.quarantineBytes += static_cast<size_t>(size);
    // Passing either bound evicts the oldest first, and each block is checked before it is freed.
    // A single block above 8 MiB empties the queue and is itself checked and freed at once.
    while (s.quarantine.size() > kQuarantineBlocks || s.quarantineBytes > kQuarantineBytes) {
        MovedStorage oldest = s.quarantine.front();
        s.quarantine.pop_front();
        s.quarantineBytes -= static_cast<size_t>(oldest.size);
        CheckQuarantined(oldest);
        std::free(oldest.data);
    }
#endif
}

void FreeStorage(uint8_t* data, int32_t size) {
#if !defined(KV_ASAN)
    std::memset(data, kFreedPoison, static_cast<size_t>(size));
#else
    (void)size;
#endif
    std::free(data);
}

// Slot 5 in its first use, generation 1, becomes 0x100005.
Handle MakeHandle(uint32_t slot, uint32_t generation) { return (generation << kSlotBits) | slot; }

// The live block of a handle, or a loud failure naming the operation.
Block& LiveBlock(Handle h, const char* operation) {
    MemoryState& s = State();
    uint32_t slot = h & kSlotMask;
    uint32_t generation = h >> kSlotBits;
    if (slot == 0 || slot >= s.blocks.size()) MemoryMisuse(operation, "not a handle the host issued", h);
    Block& b = s.blocks[slot];
    // Comparing generations catches a handle whose slot has since been given to another block. The
    // reference returned below holds only until the table grows, which NewBlock can cause.
    if (!b.live || b.generation != generation) MemoryMisuse(operation, "the block was already freed; handle", h);
    return b;
}

// Returns 0 for a negative size, a forced failure, a full table or no memory. It may grow the
// table, so a Block reference taken before the call must not be used after it.
Handle NewBlock(int32_t size, bool clear, bool hostOwned) {
    if (size < 0) return 0;
    // Host blocks skip the countdown, so the host's own allocations do not shift which module
    // request fails.
    if (!hostOwned && AllocationShouldFail()) return 0;
    MemoryState& s = State();
    uint32_t slot;
    if (s.freeSlots.size() > kReuseDelay) {
        slot = s.freeSlots.front();
        s.freeSlots.pop_front();
    } else {
        if (s.blocks.size() > kSlotMask) return 0;
        slot = static_cast<uint32_t>(s.blocks.size());
        s.blocks.emplace_back();
    }
    uint8_t* data = AllocateStorage(size);
    if (!data) {
        // The slot goes back unused, whether it came from the queue or was just made; its
        // generation has not been raised yet.
        s.freeSlots.push_front(slot);
        return 0;
    }
    if (clear) std::memset(data, 0, static_cast<size_t>(size > 0 ? size : 1));
    Block& b = s.blocks[slot];
    // Raised at allocation rather than at free, so old handles to this slot stop matching.
    // Generation 4095 is followed by 1, and 0 is left to slots never used.
    b.generation = b.generation + 1 >= kGenerationLimit ? 1 : b.generation + 1;
    b.data = data;
    b.size = size;
    b.capacity = size > 0 ? size : 1;
    b.locks = 0;
    b.live = true;
    b.hostOwned = hostOwned;
    b.serial = s.nextSerial++;
    if (!hostOwned) ++s.liveModuleBlocks;
    return MakeHandle(slot, b.generation);
}

}  // namespace

// Does not return: it prints one line, flushes it and aborts. Callers rely on this and go on
// without a check.
void MemoryMisuse(const char* operation, const char* what, uint64_t value) {
    std::fprintf(stderr, "kelvarin: %s: %s 0x%llx\n", operation, what, static_cast<unsigned long long>(value));
    std::fflush(stderr);
    std::abort();
}

// Each call counts as one request. A countdown of 3 lets two through, fails the third and then
// stays at 0, where requests succeed again.
bool AllocationShouldFail() {
    HostState& hs = Host();
    if (hs.failCountdown <= 0) return false;
    if (--hs.failCountdown == 0) return true;
    return false;
}

Handle NewHostBlock(int32_t size) { return NewBlock(size, true, true); }

// The data must be readable for the whole size; null is not handled here, unlike in
// HostNewHandleFromData.
Handle NewHostBlockFromData(const void* data, int32_t size) {
    Handle h = NewBlock(size, false, true);
    if (h && size > 0) std::memcpy(HostHandlePtr(h), data, static_cast<size_t>(size));
    return h;
}

// Moves a block between the two groups and keeps the live count in step. Setting the same owner
// again changes nothing, so the count is not adjusted twice.
void SetHostOwned(Handle h, bool owned) {
    Block& b = LiveBlock(h, "SetHostOwned");
    if (b.hostOwned == owned) return;
    b.hostOwned = owned;
    State().liveModuleBlocks += owned ? -1 : 1;
}

// The same test as LiveBlock, but it answers false instead of aborting.
bool IsLiveHandle(Handle h) {
    MemoryState& s = State();
    uint32_t slot = h & kSlotMask;
    if (slot == 0 || slot >= s.blocks.size()) return false;
    const Block& b = s.blocks[slot];
    return b.live && b.generation == (h >> kSlotBits);
}

void StartMemory(bool moveBlocksOnResize) {
    StopMemory();
    State().moveBlocks = moveBlocksOnResize;
}

// Frees all storage, live blocks and pointers included. The quarantine is checked before it is
// freed, as its bytes are gone afterwards. Slots stay in the table and are queued for use again.
void StopMemory() {
    MemoryState& s = State();
    CheckMovedBlocks();
    for (MovedStorage& m : s.quarantine) std::free(m.data);
    s.quarantine.clear();
    s.quarantineBytes = 0;
    for (Block& b : s.blocks) {
        if (b.live) std::free(b.data);
    }
    for (void* p : s.pointers) std::free(p);
    // Generations carry on, so a handle from before a restart stays stale.
    std::vector<Block> kept(s.blocks.size());
    for (size_t i = 0; i < s.blocks.size(); ++i) kept[i].generation = s.blocks[i].generation;
    s.blocks.swap(kept);
    s.freeSlots.clear();
    for (uint32_t i = 1; i < s.blocks.size(); ++i) s.freeSlots.push_back(i);
    s.pointers.clear();
    s.liveModuleBlocks = 0;
}

int LiveModuleBlocks() { return State().liveModuleBlocks; }

// The highest serials are the newest. Fewer sizes than asked for come back when fewer module
// blocks are live.
std::vector<int32_t> NewestModuleBlockSizes(size_t count) {
    std::vector<std::pair<uint64_t, int32_t>> live;
    for (const Block& b : State().blocks) {
        if (b.live && !b.hostOwned) live.emplace_back(b.serial, b.size);
    }
    std::sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<int32_t> sizes;
    for (size_t i = 0; i < live.size() && i < count; ++i) sizes.push_back(live[i].second);
    return sizes;
}
int LivePointers() { return static_cast<int>(State().pointers.size()); }

void CheckMovedBlocks() {
    for (const MovedStorage& m : State().quarantine) CheckQuarantined(m);
}

}  // namespace kv

using kv::State;

// ---------------------------------------------------------------------------
// Blocks
// ---------------------------------------------------------------------------

Handle HostNewHandle(int32_t size) { return kv::NewBlock(size, false, false); }

Handle HostNewHandleClear(int32_t size) { return kv::NewBlock(size, true, false); }

Handle HostNewHandleFromData(const void* data, int32_t size) {
    Handle h = kv::NewBlock(size, false, false);
    if (h && size > 0 && data) std::memcpy(HostHandlePtr(h), data, static_cast<size_t>(size));
    // Null data with a positive size gives a cleared block rather than uninitialised bytes.
    if (h && size > 0 && !data) std::memset(HostHandlePtr(h), 0, static_cast<size_t>(size));
    return h;
}

namespace {

// Raised on every resize and free, so that a caller may keep a block's
// address for as long as the count stands still.
volatile uint32_t blockMoves = 0;

}  // namespace

// Compare the count before and after other calls: if it has not changed, an address taken earlier
// from a live block still holds.
const volatile uint32_t* HostBlockMoveCount() { return &blockMoves; }

// Handle 0 is ignored, so optional handles can be passed unchecked. A second free or a locked
// block aborts.
void HostDisposeHandle(Handle h) {
    if (h == 0) return;
    kv::Block& b = kv::LiveBlock(h, "HostDisposeHandle");
    if (b.locks) kv::MemoryMisuse("HostDisposeHandle", "the block is locked; handle", h);
    blockMoves = blockMoves + 1;
    kv::FreeStorage(b.data, b.size);
    if (!b.hostOwned) --State().liveModuleBlocks;
    b.data = nullptr;
    b.size = 0;
    b.live = false;
    b.hostOwned = false;
    // Queued at the back while allocation takes from the front, so the slot waits its turn and old
    // handles fail for longer.
    State().freeSlots.push_back(h & kv::kSlotMask);
}

int32_t HostGetHandleSize(Handle h) {
    if (h == 0) return 0;
    return kv::LiveBlock(h, "HostGetHandleSize").size;
}

// A failed resize leaves the block, its size and its address as they were. Bytes added by growing
// are not cleared.
HostErr HostSetHandleSize(Handle h, int32_t size) {
    if (h == 0 || size < 0) return kErrNoMemory;
    kv::Block& b = kv::LiveBlock(h, "HostSetHandleSize");
    if (b.locks) kv::MemoryMisuse("HostSetHandleSize", "the block is locked; handle", h);
    if (kv::State().moveBlocks) {
        uint8_t* moved = kv::AllocateStorage(size);
        if (!moved) return kErrNoMemory;
        std::memcpy(moved, b.data, static_cast<size_t>(size < b.size ? size : b.size));
        // Only after the copy, since this poisons the old bytes.
        kv::Quarantine(b.data, b.size, h);
        b.data = moved;
        b.capacity = size > 0 ? size : 1;
    } else if (size > b.capacity || size < b.capacity / 4) {
        // Room ahead, so that appending record after record stays cheap.
        int64_t wanted = size > b.capacity ? std::max<int64_t>(size, static_cast<int64_t>(b.capacity) * 3 / 2) : size;
        if (wanted > INT32_MAX) wanted = size;
        if (wanted < 1) wanted = 1;
        void* grown = std::realloc(b.data, static_cast<size_t>(wanted));
        if (!grown) return kErrNoMemory;
        b.data = static_cast<uint8_t*>(grown);
        b.capacity = static_cast<int32_t>(wanted);
    }
    b.size = size;
    // Raised even when the storage stayed in place, so holders of an address fetch it again after
    // any resize.
    blockMoves = blockMoves + 1;
    return kErrNone;
}

// Replaces the handle with one to an unlocked, module-owned copy. The original stays live and the
// caller must still hold its handle to free it. On failure the handle is unchanged.
HostErr HostHandToHand(Handle* h) {
    if (!h || *h == 0) return kErrNoMemory;
    kv::Block& source = kv::LiveBlock(*h, "HostHandToHand");
    int32_t size = source.size;
    Handle copy = kv::NewBlock(size, false, false);
    if (!copy) return kErrNoMemory;
    // The table may have grown: reach the source again.
    std::memcpy(HostHandlePtr(copy), HostHandlePtr(*h), static_cast<size_t>(size));
    *h = copy;
    return kErrNone;
}

// Locks nest, so each needs its own unlock. The address holds until the last one is gone.
void* HostLockHandle(Handle h) {
    if (h == 0) return nullptr;
    kv::Block& b = kv::LiveBlock(h, "HostLockHandle");
    if (b.locks == UINT16_MAX) kv::MemoryMisuse("HostLockHandle", "too many locks on handle", h);
    ++b.locks;
    return b.data;
}

void HostUnlockHandle(Handle h) {
    if (h == 0) return;
    kv::Block& b = kv::LiveBlock(h, "HostUnlockHandle");
    if (b.locks == 0) kv::MemoryMisuse("HostUnlockHandle", "the block is not locked; handle", h);
    --b.locks;
}

// Takes no lock, so the address is good only until the block is next resized or freed.
void* HostHandlePtr(Handle h) {
    if (h == 0) return nullptr;
    return kv::LiveBlock(h, "HostHandlePtr").data;
}

// ---------------------------------------------------------------------------
// Fixed pointers
// ---------------------------------------------------------------------------

void* HostNewPtr(int32_t size) {
    if (size < 0 || kv::AllocationShouldFail()) return nullptr;
    void* p = kv::AllocateStorage(size);
    if (p) State().pointers.insert(p);
    return p;
}

void* HostNewPtrClear(int32_t size) {
    void* p = HostNewPtr(size);
    if (p) std::memset(p, 0, static_cast<size_t>(size > 0 ? size : 1));
    return p;
}

// Only addresses in the set are accepted, so a second free or a pointer from elsewhere aborts
// before it reaches free.
void HostDisposePtr(void* p) {
    if (!p) return;
    if (State().pointers.erase(p) == 0)
        kv::MemoryMisuse("HostDisposePtr", "not a live pointer of the host", reinterpret_cast<uintptr_t>(p));
    std::free(p);
}

void HostClearMemory(void* p, int32_t size) {
    if (p && size > 0) std::memset(p, 0, static_cast<size_t>(size));
}
