// The host's block table, as the rest of kelvarin sees it.
//
// A handle is (generation << 20) | slot. Slot 0 is never used, so 0 is never
// a handle; a freed slot waits behind many other frees before it is used
// again, and then with a new generation, so a stale handle is caught.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>
#include <vector>

namespace kv {

// Blocks the host keeps for itself (file information, the clipboard's
// copies, the global tables): they never fail and the census leaves them out.
Handle NewHostBlock(int32_t size);
Handle NewHostBlockFromData(const void* data, int32_t size);
// Moves a block between the module's and the host's side of the census.
void SetHostOwned(Handle h, bool owned);
bool IsLiveHandle(Handle h);

// Called by StartHost and StopHost: a clean table, and the moving mode.
void StartMemory(bool moveBlocksOnResize);
void StopMemory();

int LiveModuleBlocks();
// The sizes of the module's newest live blocks, newest first.
std::vector<int32_t> NewestModuleBlockSizes(size_t count);
int LivePointers();
// Checks that no moved block was written after it moved; a loud failure if one was.
void CheckMovedBlocks();

// A programmer's mistake with a block: the message on stderr, then abort.
[[noreturn]] void MemoryMisuse(const char* operation, const char* what, uint64_t value);

// Allocation fault injection (kv::FailNthAllocation): true when this allocation must fail.
bool AllocationShouldFail();

}  // namespace kv
