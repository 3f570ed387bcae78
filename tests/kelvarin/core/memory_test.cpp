// Blocks as the module sees them: they move on resize in test builds, misuse
// fails loudly, allocations can be made to fail, and records go in and out
// of a block at an index.
#include "support/host_fixture.h"

#include <kelvarin/host.h>

#include <cstring>
#include <vector>

namespace {

// Tests the host's memory: blocks reached through handles, plain pointers, and records of a fixed
// size kept in a block. A handle keeps its value when its block is resized, but the address from
// HostHandlePtr can change, so it has to be fetched again afterwards. Misuse is tried in death
// tests, which run in a child process and leave the parent's blocks alone. Failure handling is
// tested by repeating one scenario with a different allocation failing each time and comparing
// against baseline_. The final test starts and stops the host itself, because it needs another
// option.
class MemoryTest : public HostTest {};
using MemoryDeathTest = MemoryTest;

TEST_F(MemoryTest, ResizeMovesTheBlockAndPoisonsTheOldBytes) {
    Handle h = HostNewHandle(16);
    ASSERT_NE(h, 0u);
    std::memset(HostHandlePtr(h), 0x5A, 16);
    // volatile makes the compiler really read the old address later on, instead of assuming what
    // it holds.
    auto* before = static_cast<volatile uint8_t*>(HostHandlePtr(h));
    ASSERT_EQ(HostSetHandleSize(h, 32), kErrNone);
    auto* after = static_cast<uint8_t*>(HostHandlePtr(h));
    EXPECT_NE(static_cast<void*>(after), const_cast<uint8_t*>(before));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], 0x5A) << "byte " << i;
    EXPECT_EQ(HostGetHandleSize(h), 32);
#if !defined(__SANITIZE_ADDRESS__)
    // The stale pointer still reads, but only poison.
    EXPECT_NE(before[0], 0x5A);
#endif
    HostDisposeHandle(h);
}

// The store is volatile so that it is not optimised away. The census call after it triggers the
// check of moved blocks, so without it a build lacking AddressSanitizer would have nothing to
// report. The two halves of the pattern match the two kinds of build.
TEST_F(MemoryDeathTest, AWriteThroughAPointerKeptAcrossAResizeIsReported) {
    // Under AddressSanitizer the write itself is reported; otherwise the host
    // finds the changed poison when it checks its moved blocks.
    EXPECT_DEATH(
        {
            Handle h = HostNewHandle(8);
            auto* stale = static_cast<volatile uint8_t*>(HostHandlePtr(h));
            HostSetHandleSize(h, 64);
            stale[0] = 1;
            kv::TakeCensus();
        },
        "use-after-free|written through a pointer kept across its move");
}

TEST_F(MemoryDeathTest, MisuseOfAHandleFailsLoudlyWithTheOperationsName) {
    EXPECT_DEATH(
        {
            Handle h = HostNewHandle(4);
            HostDisposeHandle(h);
            HostDisposeHandle(h);
        },
        "HostDisposeHandle: the block was already freed");
    // A lock promises that the address stays put, so resizing is refused even though the handle
    // itself is valid.
    EXPECT_DEATH(
        {
            Handle h = HostNewHandle(4);
            HostLockHandle(h);
            HostSetHandleSize(h, 8);
        },
        "HostSetHandleSize: the block is locked");
    EXPECT_DEATH(
        {
            Handle h = HostNewHandle(4);
            HostLockHandle(h);
            HostDisposeHandle(h);
        },
        "HostDisposeHandle: the block is locked");
    EXPECT_DEATH(
        {
            Handle h = HostNewHandle(4);
            HostDisposeHandle(h);
            HostLockHandle(h);
        },
        "HostLockHandle: the block was already freed");
    EXPECT_DEATH(HostUnlockHandle(HostNewHandle(4)), "HostUnlockHandle: the block is not locked");
    // This number was not issued by HostNewHandle, so the pattern asks for the operation's name
    // alone.
    EXPECT_DEATH(HostDisposeHandle(0x00012345), "HostDisposeHandle");
    EXPECT_DEATH(HostDisposePtr(reinterpret_cast<void*>(0x1000)), "HostDisposePtr: not a live pointer");
}

TEST_F(MemoryTest, AFreedHandlesNumberIsNotSoonIssuedAgain) {
    Handle first = HostNewHandle(4);
    HostDisposeHandle(first);
    std::vector<Handle> later;
    for (int i = 0; i < 10000; ++i) {
        Handle h = HostNewHandle(1);
        EXPECT_NE(h, first);
        EXPECT_NE(h, 0u);
        later.push_back(h);
        // Every second pass frees the oldest handle, so 5000 of the 10000 are freed along the way.
        // Freed numbers are therefore at hand throughout, and the first one still must not come
        // back.
        if (i % 2) {
            HostDisposeHandle(later.front());
            later.erase(later.begin());
        }
    }
    for (Handle h : later) HostDisposeHandle(h);
}

TEST_F(MemoryTest, LocksNestAndTheBlockStaysWhileLocked) {
    Handle h = HostNewHandleClear(10);
    void* a = HostLockHandle(h);
    void* b = HostLockHandle(h);
    EXPECT_EQ(a, b);
    HostUnlockHandle(h);
    HostUnlockHandle(h);
    // Resizing a locked block ends the program, so success here proves that two unlocks undid two
    // locks.
    EXPECT_EQ(HostSetHandleSize(h, 20), kErrNone);
    HostDisposeHandle(h);
}

TEST_F(MemoryTest, NewBlocksCopiesAndFixedPointers) {
    const char text[] = "abc";
    // The size 4 includes the terminating zero, which the string comparison on the copy needs.
    Handle h = HostNewHandleFromData(text, 4);
    Handle copy = h;
    // The call replaces the handle it is given with that of the new block, so h has to be kept
    // separately or the original would be lost.
    ASSERT_EQ(HostHandToHand(&copy), kErrNone);
    EXPECT_NE(copy, h);
    EXPECT_STREQ(static_cast<const char*>(HostHandlePtr(copy)), "abc");
    Handle zeros = HostNewHandleClear(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<uint8_t*>(HostHandlePtr(zeros))[i], 0);
    EXPECT_EQ(HostNewHandle(-1), 0u);
    // A size of zero gives a real block with a nonzero handle that must be disposed of, whereas a
    // negative size gives handle 0.
    Handle empty = HostNewHandle(0);
    EXPECT_NE(empty, 0u);
    EXPECT_EQ(HostGetHandleSize(empty), 0);
    EXPECT_EQ(HostGetHandleSize(0), 0);

    auto* p = static_cast<uint8_t*>(HostNewPtrClear(8));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(kv::TakeCensus().pointers, baseline_.pointers + 1);
    HostClearMemory(p, 8);
    HostDisposePtr(p);
    HostDisposePtr(nullptr);
    for (Handle x : {h, copy, zeros, empty}) HostDisposeHandle(x);
}

// A small scenario that allocates in many places: a list of records, each
// owning a text, copied once.
HostErr SmallScenario() {
    Handle list = HostNewHandle(0);
    if (!list) return kErrNoMemory;
    HostErr err = kErrNone;
    for (int i = 0; i < 5 && err == kErrNone; ++i) {
        Handle text = HostNewHandleFromData("name", 5);
        if (!text) {
            err = kErrNoMemory;
            break;
        }
        // The list holds the text's handle, not its characters. Once the insert succeeds the list
        // owns the text; if it fails, the text still belongs to this loop and is freed on the next
        // line.
        err = HostInsertRecord(kAppendIndex, list, sizeof text, &text);
        if (err != kErrNone) HostDisposeHandle(text);
    }
    // Starting as the list's own handle lets the comparison below tell whether there is a second
    // block to free.
    Handle copy = list;
    if (err == kErrNone) err = HostHandToHand(&copy);
    void* scratch = err == kErrNone ? HostNewPtr(64) : nullptr;
    if (err == kErrNone && !scratch) err = kErrNoMemory;
    HostDisposePtr(scratch);
    if (copy != list) HostDisposeHandle(copy);
    // The count comes from the block's size, so a list cut short by a failure is freed correctly:
    // if the third text fails, two handles are there. The copy holds the same text handles, so
    // they are freed through the list alone, otherwise each would be freed twice.
    int count = HostGetHandleSize(list) / static_cast<int>(sizeof(Handle));
    for (int i = 0; i < count; ++i) HostDisposeHandle(static_cast<Handle*>(HostHandlePtr(list))[i]);
    HostDisposeHandle(list);
    return err;
}

TEST_F(MemoryTest, EveryAllocationOfAScenarioCanFailWithoutALeak) {
    ASSERT_EQ(SmallScenario(), kErrNone);
    int failures = 0;
    // The scenario makes eight allocations that can be failed, so from 9 upwards it succeeds and
    // the range leaves room for more.
    for (int n = 1; n < 40; ++n) {
        kv::FailNthAllocation(n);
        if (SmallScenario() != kErrNone) ++failures;
        // Zero cancels a failure that has not happened yet; for n above 8 it would otherwise stay
        // armed and hit a later allocation.
        kv::FailNthAllocation(0);
        ASSERT_EQ(kv::LeakReport(baseline_), "") << "allocation " << n << " failed";
    }
    // Growing the list inside HostInsertRecord is not among the allocations counted here.
    EXPECT_EQ(failures, 8);  // 1 list, 5 texts, 1 copy, 1 pointer
}

TEST_F(MemoryTest, RecordsGoInBeforeAnIndexAndComeOutAtOne) {
    struct Step {
        const char* action;  // "i" insert, "r" remove
        int16_t index;
        char record;
        const char* after;   // the records afterwards
        HostErr result;
    };
    // An insert index at or beyond the end appends, as 3 does on "bca" and 40 on "bcad", and a
    // negative one is refused. Removal needs an existing record: 3 works on "cade" but fails on
    // the "cad" it leaves. A refused step must leave the list unchanged.
    const Step steps[] = {
        {"i", 0x7fff, 'a', "a", kErrNone},   {"i", 0, 'b', "ba", kErrNone},
        {"i", 1, 'c', "bca", kErrNone},      {"i", 3, 'd', "bcad", kErrNone},
        {"i", 40, 'e', "bcade", kErrNone},   {"i", -1, 'x', "bcade", kErrModule},
        {"r", 0, 0, "cade", kErrNone},       {"r", 3, 0, "cad", kErrNone},
        {"r", 3, 0, "cad", kErrModule},      {"r", -2, 0, "cad", kErrModule},
        {"r", 1, 0, "cd", kErrNone},
    };
    Handle list = HostNewHandle(0);
    for (const Step& s : steps) {
        // The record repeats its letter three times to match the record size of 3, and the check
        // below reads the first byte of each.
        char record[3] = {s.record, s.record, s.record};
        HostErr err = s.action[0] == 'i' ? HostInsertRecord(s.index, list, 3, record) : HostRemoveRecord(s.index, list, 3);
        EXPECT_EQ(err, s.result) << s.action << " " << s.index;
        std::string got;
        for (int i = 0; i < HostGetHandleSize(list); i += 3) got += static_cast<const char*>(HostHandlePtr(list))[i];
        EXPECT_EQ(got, s.after) << s.action << " " << s.index;
    }
    HostDisposeHandle(list);
}

TEST_F(MemoryTest, ARecordFromInsideTheListItselfIsCopiedBeforeTheListMoves) {
    Handle list = HostNewHandle(0);
    for (char c : {'a', 'b', 'c'}) {
        char record[8];
        std::memset(record, c, sizeof record);
        HostInsertRecord(kAppendIndex, list, 8, record);
    }
    // Inserting grows the block from 24 to 32 bytes, which moves it and makes this pointer stale,
    // so the record has to be saved before the resize.
    const void* inside = static_cast<const char*>(HostHandlePtr(list)) + 8;  // record "b"
    ASSERT_EQ(HostInsertRecord(0, list, 8, inside), kErrNone);
    std::string firsts;
    // Offset 7 is the last byte of each 8-byte record, so a record copied only in part would show
    // up here.
    for (int i = 0; i < 4; ++i) firsts += static_cast<const char*>(HostHandlePtr(list))[i * 8 + 7];
    EXPECT_EQ(firsts, "babc");
    HostDisposeHandle(list);
}

}  // namespace

namespace {

// The host as a release program runs it: blocks stay where they are when they can.
TEST(MemoryWithoutMovingTest, BlocksGrowAndShrinkKeepingTheirBytes) {
    kv::HostOptions options;
    options.moveBlocksOnResize = false;
    ASSERT_TRUE(kv::StartHost(options));
    Handle list = HostNewHandle(0);
    for (int i = 0; i < 5000; ++i) {
        uint16_t record = static_cast<uint16_t>(i);
        ASSERT_EQ(HostInsertRecord(kAppendIndex, list, 2, &record), kErrNone);
    }
    ASSERT_EQ(HostGetHandleSize(list), 10000);
    const auto* values = static_cast<const uint16_t*>(HostHandlePtr(list));
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(values[i], i);
    // Six bytes are three records of 2 bytes, so index 2 is the last that survives the shrink.
    ASSERT_EQ(HostSetHandleSize(list, 6), kErrNone);
    EXPECT_EQ(HostGetHandleSize(list), 6);
    EXPECT_EQ(static_cast<const uint16_t*>(HostHandlePtr(list))[2], 2);
    HostDisposeHandle(list);
    // The report is taken before StopHost, while the host still runs.
    EXPECT_EQ(kv::LeakReport(), "");
    kv::StopHost();
}

}  // namespace
