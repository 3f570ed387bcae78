// Flat indexes and the one-pass walk over a tree of lists: visiting order,
// counts, local indexes and containing lists, writing back, and trees that
// are deep, large or change between steps.
#include "support/model_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace {

struct Visit {
    std::string what;   // as ModelTest::Describe
    // Counts the records of that list whether or not the walk reports them: #3 is 2 in F because
    // #1 and G stand before it.
    int16_t local;      // index in the containing list
    int16_t depth;      // 1: the top list
    std::string in;     // the folder whose list holds it; "" for the top list
};

// A set of options with the records it must report. The position in visits is also the flat index
// of the record under those options, so the same record can have different flat indexes.
struct WalkCase {
    WalkOptions options;
    std::vector<Visit> visits;
};

// The tree [F{#1, G{#2}, #3}, E{}, #4].
const WalkCase kWalkCases[] = {
    {walkClips, {{"#4", 2, 1, ""}}},
    {walkFolders, {{"[F]", 0, 1, ""}, {"[E]", 1, 1, ""}, {"#4", 2, 1, ""}}},
    {walkNested, {{"#1", 0, 2, "F"}, {"#2", 0, 3, "G"}, {"#3", 2, 2, "F"}, {"#4", 2, 1, ""}}},
    {walkFolders | walkNested,
     {{"[F]", 0, 1, ""},
      {"#1", 0, 2, "F"},
      {"[G]", 1, 2, "F"},
      {"#2", 0, 3, "G"},
      {"#3", 2, 2, "F"},
      {"[E]", 1, 1, ""},
      {"#4", 2, 1, ""}}},
};

class ItemWalkTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        top_ = Tree({Folder("F", {Tagged(1), Folder("G", {Tagged(2)}), Tagged(3)}), Folder("E"), Tagged(4)});
        // The walk reports a containing list as a handle; this map turns it back into the folder's
        // name for comparison with Visit::in. It is filled from the records because the handles
        // are known only once the tree is built.
        listName_[top_] = "";
        ListItem f = RecordAt(top_, 0);
        listName_[f.subItems] = "F";
        // G is record 1 of F, behind #1.
        listName_[RecordAt(f.subItems, 1).subItems] = "G";
        listName_[RecordAt(top_, 1).subItems] = "E";
    }
    Handle top_ = 0;
    std::map<Handle, std::string> listName_;
};

TEST_F(ItemWalkTest, EveryWalkVisitsInPreOrderAndFlatIndexesAgree) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE("walk options " + std::to_string(c.options));
        EXPECT_EQ(CountItems(c.options, top_), static_cast<int16_t>(c.visits.size()));

        ItemWalk walk(top_, c.options);
        ListItem record;
        size_t n = 0;
        for (; walk.Next(&record); ++n) {
            // Stops the test before visits is read out of range when the walk reports too many
            // records; too few are caught by the comparison of n after the loop.
            ASSERT_LT(n, c.visits.size());
            const Visit& v = c.visits[n];
            EXPECT_EQ(Describe(record), v.what);
            EXPECT_EQ(walk.localIndex(), v.local) << v.what;
            EXPECT_EQ(walk.depth(), v.depth) << v.what;
            EXPECT_EQ(listName_[walk.list()], v.in) << v.what;
            EXPECT_EQ(walk.flatIndex(), static_cast<int16_t>(n));

            ListItem byIndex = Bare();
            // No index can be -9, so the value shows whether the call stored one.
            int16_t local = -9;
            Handle containing = 0;
            ASSERT_TRUE(GetItemAtEx(static_cast<int16_t>(n), c.options, &byIndex, top_, &local, &containing));
            // The whole record is compared byte by byte, so the look-up must deliver the same
            // handles and fields as the walk.
            EXPECT_EQ(std::memcmp(&byIndex, &record, kListItemSize), 0) << v.what;
            EXPECT_EQ(local, v.local);
            EXPECT_EQ(containing, walk.list());
        }
        EXPECT_EQ(n, c.visits.size());

        // One past the last: not found, and the outputs are left alone.
        ListItem untouched = Tagged(77);
        int16_t local = -9;
        Handle containing = 123;
        // After the loop n equals the number of visits, which makes it the first invalid flat
        // index. -1 must be refused as well, without touching the record.
        EXPECT_FALSE(GetItemAt(static_cast<int16_t>(n), c.options, &untouched, top_));
        EXPECT_FALSE(GetItemAtEx(static_cast<int16_t>(n), c.options, &untouched, top_, &local, &containing));
        EXPECT_FALSE(GetItemAt(-1, c.options, &untouched, top_));
        EXPECT_EQ(int16_t{untouched.posX}, 77);
        EXPECT_EQ(local, -9);
        EXPECT_EQ(containing, 123u);
    }
}

TEST_F(ItemWalkTest, GetItemAtExStoresOnlyTheLocalIndexWhenNoListIsAsked) {
    ListItem record = Bare();
    int16_t local = -9;
    // With folders and nesting the flat order starts [F], #1, [G], #2, so index 3 is #2, the first
    // record in G's own list.
    ASSERT_TRUE(GetItemAtEx(3, walkFolders | walkNested, &record, top_, &local, nullptr));
    EXPECT_EQ(Describe(record), "#2");
    EXPECT_EQ(local, 0);
}

TEST_F(ItemWalkTest, PutItemAtWritesTheRecordAndReportsTopLevelIndexesOnly) {
    struct Case {
        int16_t flatIndex;
        WalkOptions options;
        int16_t result;
    };
    // The result is the record's index in the top list, or -1 when it lies deeper. [E] has flat
    // index 5 because F's contents come before it, yet it is record 1 of the top list.
    const Case cases[] = {
        {1, walkFolders | walkNested, -1},  // #1 inside F
        {3, walkFolders | walkNested, -1},  // #2 two levels down
        {5, walkFolders | walkNested, 1},   // [E]
        {6, walkFolders | walkNested, 2},   // #4
        {0, walkFolders, 0},                // [F]
        {2, walkNested, -1},                // #3
        {0, walkClips, 2},                        // #4, the only record walk 0 visits
    };
    // Each case writes a new value, 501 onwards. #4 is written twice, as 504 and as 507, so a
    // value left from the earlier case could not pass for the later one.
    int16_t mark = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE("flat index " + std::to_string(c.flatIndex) + " of walk " + std::to_string(c.options));
        ListItem record = Bare();
        ASSERT_TRUE(GetItemAt(c.flatIndex, c.options, &record, top_));
        record.posY = ++mark;
        EXPECT_EQ(PutItemAt(c.flatIndex, c.options, &record, top_), c.result);
        ListItem again = Bare();
        // Reading back through the same flat index shows that a nested record was written even
        // though the result was -1.
        ASSERT_TRUE(GetItemAt(c.flatIndex, c.options, &again, top_));
        EXPECT_EQ(int16_t{again.posY}, mark);
    }

    // No record at that index: -1 and nothing written anywhere.
    ListItem stray = Tagged(99);
    // The full walk reports seven records, so 6 is the last valid flat index.
    EXPECT_EQ(PutItemAt(7, walkFolders | walkNested, &stray, top_), -1);
    EXPECT_EQ(PutItemAt(-1, walkFolders | walkNested, &stray, top_), -1);
    // This walk reports folders and nested records alike, so it would meet a stray 99 at any
    // level.
    ItemWalk walk(top_, walkFolders | walkNested);
    ListItem record;
    while (walk.Next(&record)) EXPECT_NE(int16_t{record.posX}, 99);
}

TEST_F(ModelTest, EmptyListsAndEmptyFolders) {
    Handle empty = Tree({});
    Handle onlyEmptyFolder = Tree({Folder("E")});
    struct Case {
        Handle list;
        WalkOptions options;
        int16_t count;
    };
    // A zero handle counts as an empty list. An empty folder is one record where folders are
    // reported, and nothing where only clips are.
    const Case cases[] = {
        {empty, walkFolders | walkNested, 0}, {0, walkFolders | walkNested, 0},
        {onlyEmptyFolder, walkFolders, 1},    {onlyEmptyFolder, walkFolders | walkNested, 1},
        {onlyEmptyFolder, walkNested, 0},     {onlyEmptyFolder, walkClips, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.options));
        EXPECT_EQ(CountItems(c.options, c.list), c.count);
        ListItem record = Tagged(5);
        // Index 0 exists exactly when the count is above zero, and the count itself is the first
        // index that must be refused.
        EXPECT_EQ(GetItemAt(0, c.options, &record, c.list), c.count > 0);
        EXPECT_FALSE(GetItemAt(c.count, c.options, &record, c.list));
        ItemWalk walk(c.list, c.options);
        int16_t visited = 0;
        while (walk.Next(&record)) ++visited;
        EXPECT_EQ(visited, c.count);
    }
}

// A random tree: the one-pass walk and the flat-index look-ups must agree on
// every record, for every combination of options.
TEST_F(ModelTest, OnePassWalkAgreesWithFlatIndexOnARandomTree) {
    // The fixed seed and plain remainders give the same tree shape on every run; the results of
    // the standard distributions may differ between libraries.
    std::mt19937 random(20240611);
    int16_t nextTag = 0;
    // A std::function, because the lambda has to call itself by name. A list gets 0 to 6 records,
    // and folders are made only above depth 5, which bounds the recursion at six levels of lists.
    std::function<Handle(int)> build = [&](int depth) -> Handle {
        Handle list = HostNewHandle(0);
        int records = static_cast<int>(random() % 7);
        for (int i = 0; i < records; ++i) {
            ListItem r = (depth < 5 && random() % 3 == 0) ? FolderOf("f" + std::to_string(nextTag), build(depth + 1))
                                                          : Tagged(0);
            // The number identifies the record, so comparing posX is enough below. A folder gets
            // its number after its contents, because the inner build has already returned.
            r.posX = nextTag++;
            HostInsertRecord(kAppendIndex, list, kListItemSize, &r);
        }
        return list;
    };
    Handle top = build(0);
    Own(top);

    for (WalkOptions options : {walkClips, walkFolders, walkNested, walkFolders | walkNested}) {
        SCOPED_TRACE("walk options " + std::to_string(options));
        ItemWalk walk(top, options);
        ListItem record;
        int16_t n = 0;
        for (; walk.Next(&record); ++n) {
            ListItem byIndex = Bare();
            int16_t local = -1;
            Handle containing = 0;
            ASSERT_TRUE(GetItemAtEx(n, options, &byIndex, top, &local, &containing));
            EXPECT_EQ(int16_t{byIndex.posX}, int16_t{record.posX});
            EXPECT_EQ(local, walk.localIndex());
            EXPECT_EQ(containing, walk.list());
        }
        // Catches a walk that ends early, which the look-ups inside the loop cannot notice.
        EXPECT_EQ(n, CountItems(options, top));
    }
}

// Each step reads its record afresh: a record written between steps is seen
// as written, and a block that moved (every resize moves it here) is followed.
TEST_F(ModelTest, WalkSeesWritesAndMovesBetweenSteps) {
    Handle top = Tree({Tagged(1), Folder("F", {Tagged(2), Tagged(3)}), Tagged(4)});
    // The handle stays good when the block moves, so it can be used for the write below and by the
    // walk afterwards.
    Handle inner = RecordAt(top, 1).subItems;
    std::vector<int16_t> seen;
    ItemWalk walk(top, walkFolders | walkNested);
    ListItem record;
    while (walk.Next(&record)) {
        seen.push_back(int16_t{record.posX});
        if (record.posX == 1) {
            // The change is made while #1 is current, before the walk has entered F. A walk that
            // had copied the list in advance would still report 3 instead of 30.
            ListItem later = RecordAt(inner, 1);
            later.posX = 30;
            WriteRecord(inner, 1, later);
            // The size stays as it is; the calls are made only for the move they cause, first of
            // the list still to be entered, then of the one being walked.
            HostSetHandleSize(inner, HostGetHandleSize(inner));
            HostSetHandleSize(top, HostGetHandleSize(top));
        }
    }
    // The 0 is the folder F, whose posX was never set to a tag.
    EXPECT_EQ(seen, (std::vector<int16_t>{1, 0, 2, 30, 4}));
}

TEST_F(ModelTest, WalkOfAListThatShrinksStopsAtItsNewEnd) {
    Handle top = Tree({Tagged(1), Tagged(2), Tagged(3)});
    std::vector<int16_t> seen;
    ItemWalk walk(top, walkFolders | walkNested);
    ListItem record;
    while (walk.Next(&record)) {
        seen.push_back(int16_t{record.posX});
        if (record.posX == 1) {
            // The last record goes first, so that index 1 still means #2 in the second call. One
            // record remains, and the walk is already on it.
            HostRemoveRecord(2, top, kListItemSize);
            HostRemoveRecord(1, top, kListItemSize);
        }
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{1}));
}

// A folder's contents are entered in the step after the folder itself was reported, so a list
// stored through Put in between is the one that must be walked.
TEST_F(ModelTest, WalkEntersTheListAFolderWasGivenByPut) {
    Handle top = Tree({Folder("F", {Tagged(1)}), Folder("G", {Tagged(2)})});
    Handle replaced = 0;
    std::vector<std::string> seen;
    ItemWalk walk(top, walkFolders | walkNested);
    ListItem record;
    while (walk.Next(&record)) {
        seen.push_back(Describe(record));
        if (seen.back() == "[F]") {
            // Once the record is overwritten, the tree no longer leads to the old list. Its handle
            // is kept here so that it can be disposed of after the walk.
            replaced = record.subItems;
            record.subItems = NewList({Tagged(9), Tagged(8)});
            walk.Put(record);
        }
    }
    DisposeOwnedList(replaced);
    // #1 belonged to the replaced list and must not appear; G kept its own list.
    EXPECT_EQ(seen, (std::vector<std::string>{"[F]", "#9", "#8", "[G]", "#2"}));
}

// A chain of nested folders far deeper than a recursive walk could go.
TEST_F(ModelTest, DeeplyNestedTreeIsWalkedCopiedAndReleasedWithoutRecursion) {
    constexpr int kDepth = 100000;
    Handle list = NewList({Tagged(1)});
    // Built from the innermost list outwards: each round wraps the list so far in a new one of two
    // records, a clip and the folder holding it. The remainder keeps the tag within 16 bits.
    for (int d = kDepth - 1; d >= 0; --d) list = NewList({Tagged(static_cast<int16_t>(d % 30000)), FolderOf("d", list)});
    Own(list);

    EXPECT_EQ(CountItems(walkFolders | walkNested, list), 32767);  // saturated: 2 * kDepth + 1 records
    // Without nesting only the top list counts, with its clip and its folder, however deep the
    // tree goes.
    EXPECT_EQ(CountItems(walkFolders, list), 2);
    ItemWalk walk(list, walkFolders | walkNested);
    ListItem record;
    // 32 bits wide, because the 200001 records would overflow the 16-bit type that the counts use.
    int32_t visited = 0;
    int16_t deepest = 0;
    while (walk.Next(&record)) {
        ++visited;
        deepest = std::max(deepest, walk.depth());
    }
    EXPECT_EQ(visited, 2 * kDepth + 1);
    // The top list has depth 1, so the innermost one would be 100001, far beyond what int16_t
    // holds.
    EXPECT_EQ(deepest, 32767);  // depth() saturates too

    // Copying and disposing face the same 100000 levels as the walk. The copy belongs to the test,
    // so it is disposed of here.
    Handle copy = DuplicateItemList(list);
    ASSERT_NE(copy, 0u);
    DisposeItemList(copy);
}

// More entries than a 16-bit count holds: the count saturates instead of
// wrapping, and every entry is still visited once.
TEST_F(ModelTest, TreesBeyondSixteenBitCountsSaturate) {
    Handle top = Tree({});
    // 40 folders of 999 clips make 39960 records, more than 32767, while no single list comes near
    // the limit.
    for (int16_t f = 0; f < 40; ++f) {
        Handle inner = HostNewHandle(0);
        for (int16_t i = 0; i < 999; ++i) {
            ListItem r = Tagged(i);
            // posY holds the folder and posX the place in it, so a record found by flat index
            // tells where it came from.
            r.posY = f;
            HostInsertRecord(kAppendIndex, inner, kListItemSize, &r);
        }
        ListItem folder = FolderOf("f", inner);
        HostInsertRecord(kAppendIndex, top, kListItemSize, &folder);
    }
    EXPECT_EQ(CountItems(walkNested, top), 32767);
    EXPECT_EQ(CountItems(walkFolders, top), 40);

    ListItem record = Bare();
    // The highest index below the saturated count. It must still reach the exact record, which
    // lies in folder 32.
    ASSERT_TRUE(GetItemAt(32766, walkNested, &record, top));
    EXPECT_EQ(int16_t{record.posY}, 32);  // 32766 = 32 * 999 + 798
    EXPECT_EQ(int16_t{record.posX}, 798);

    ItemWalk walk(top, walkNested);
    int32_t visited = 0;
    while (walk.Next(&record)) ++visited;
    EXPECT_EQ(visited, 40 * 999);
    // The flat index stays at its limit while the walk goes on through the remaining records; it
    // must not wrap to a negative number.
    EXPECT_EQ(walk.flatIndex(), 32767);
}

}  // namespace
