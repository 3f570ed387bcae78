// Display names (never longer than a name buffer, whatever the block or the
// host holds) and the slot a new entry of a name takes.
#include "support/model_fixture.h"

namespace {

using namespace std::string_literals;

// Fills the buffer before each call, so a byte past kNameBufferSize that differs afterwards shows
// that the call wrote beyond the name.
constexpr char kCanary = 0x55;
// Preset value of the flag, which lets a test tell a flag that GetItemName stored from one it left
// alone.
constexpr uint8_t kFlagUntouched = 0xAA;

struct NameResult {
    std::string name;
    bool canaryIntact;
    uint8_t flag;
};

// The buffer is twice the size the callee may use, so an overrun lands in memory that belongs to
// this function and shows up as a changed canary instead of damaging the stack.
NameResult NameOf(const ListItem& item) {
    char buffer[kNameBufferSize * 2];
    std::memset(buffer, kCanary, sizeof buffer);
    uint8_t flag = kFlagUntouched;
    GetItemName(&item, buffer, &flag);
    bool intact = true;
    for (size_t i = kNameBufferSize; i < sizeof buffer; ++i) intact = intact && buffer[i] == kCanary;
    // strnlen keeps the read inside the name part even when no NUL was written there.
    return {std::string(buffer, strnlen(buffer, kNameBufferSize)), intact, flag};
}

TEST_F(ModelTest, FolderNamesFitTheBufferWhateverTheBlockHolds) {
    struct Case {
        std::string block;
        std::string name;
    };
    // A name ends at the first NUL, at the end of its block or after 31 characters, whichever
    // comes first: "a\0b\0" gives "a", and 40 letters without a NUL give 31.
    const Case cases[] = {
        {"Rushes\0"s, "Rushes"},
        {"Rushes"s, "Rushes"},                          // no NUL
        {""s, ""},
        {"a\0b\0"s, "a"},
        {std::string(40, 'n'), std::string(31, 'n')},   // too long, no NUL
        {std::string(31, 'm') + '\0', std::string(31, 'm')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.block));
        ListItem folder = Folder("x");
        // The folder's own name block is set aside while the case's block stands in its place. The
        // test disposes of the case's block itself and puts the first one back, so
        // ReleaseItemContents gets the folder as it was made.
        Handle given = folder.folderName;
        folder.folderName = Block(c.block);
        NameResult r = NameOf(folder);
        EXPECT_EQ(r.name, c.name);
        EXPECT_TRUE(r.canaryIntact);
        // Asking for a folder's name must not store a flag; for a clip the flag is stored, as the
        // next test expects.
        EXPECT_EQ(r.flag, kFlagUntouched);
        HostDisposeHandle(folder.folderName);
        folder.folderName = given;
        ReleaseItemContents(folder);
    }
    ListItem nameless = Folder("x");
    Handle name = nameless.folderName;
    // A folder without a name block must give an empty name, not fail. The handle is put back
    // before the release, or the block would be lost.
    nameless.folderName = 0;
    EXPECT_EQ(NameOf(nameless).name, "");
    nameless.folderName = name;
    ReleaseItemContents(nameless);
}

TEST_F(ModelTest, ClipNamesComeFromTheHostAndFitTheBuffer) {
    Handle list = Tree({Clip("Interview"), Clip(std::string(60, 'L'))});
    NameResult shortName = NameOf(RecordAt(list, 0));
    EXPECT_EQ(shortName.name, "Interview");
    EXPECT_NE(shortName.flag, kFlagUntouched);
    // The host's name for this clip is 60 characters long, so the limit must be applied to names
    // from the host as well as to folder blocks.
    NameResult longName = NameOf(RecordAt(list, 1));
    EXPECT_LE(longName.name.size(), 31u);
    EXPECT_TRUE(longName.canaryIntact);

    char buffer[kNameBufferSize];
    uint8_t flag = 0;
    GetItemNameAt(0, buffer, &flag, list);
    EXPECT_STREQ(buffer, "Interview");
    // The list holds two records, so index 2 is the first past the end. The buffer still says
    // "Interview" from the call before, so an empty result proves that the callee wrote it.
    GetItemNameAt(2, buffer, &flag, list);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ModelTest, NameSlotIsBeforeTheFirstGreaterNameCaseBlind) {
    struct Case {
        std::vector<std::string> names;  // "[x]" is a folder named x
        const char* name;
        int16_t slot;
    };
    // The slot is the index of the first record with a greater name, or the record count when
    // there is none. For "B" in {"a", "[b]", "c"}: "a" is smaller, "b" is equal and is passed, "c"
    // is greater, so the slot is 2.
    const Case cases[] = {
        {{"a", "C", "b"}, "b", 1},  // an unsorted list: the scan stops at C
        {{}, "b", 0},
        {{"a", "b"}, "c", 2},
        {{"a", "B"}, "b", 2},       // equal is not greater
        {{"[Z]", "a"}, "y", 0},     // folders count
        {{"a", "[b]", "c"}, "B", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.names) + " " + c.name);
        Handle list = Tree({});
        for (const std::string& n : c.names) {
            // substr drops the two brackets: "[Z]" has three characters, so one is taken from
            // position 1.
            ListItem r = n[0] == '[' ? Folder(n.substr(1, n.size() - 2)) : Clip(n);
            // Records are appended in the order given, not by slot, because some cases need an
            // unsorted list.
            HostInsertRecord(kAppendIndex, list, kListItemSize, &r);
        }
        EXPECT_EQ(FindNameSlot(c.name, list), c.slot);
    }
}

// The finder must give the scan's slot at every step of a run of placements,
// also when the list changes behind its back between two of them.
TEST_F(ModelTest, TheSlotFinderGivesTheScansSlotAtEveryStep) {
    // What happens to the list between two placements without the finder being told.
    enum class Meddle { None, Remove, Insert, Rename, SkipPlacing };
    struct Case {
        const char* label;
        std::vector<std::string> start;  // "[x]" is a folder named x
        std::vector<std::string> placed;
        Meddle meddle = Meddle::None;    // done before the third placement
    };
    const Case cases[] = {
        {"empty, increasing", {}, {"a", "b", "c", "d"}},
        {"empty, any order", {}, {"m", "c", "x", "a", "b", "C", "m", "c"}},
        {"sorted start", {"b", "[d]", "f"}, {"a", "e", "g", "D", "c"}},
        {"unsorted start", {"x", "c", "m"}, {"d", "b", "y", "a", "n"}},
        {"unsorted at the end", {"a", "b", "c", "d", "e", "f", "g", "h", "C"}, {"ca", "b", "i"}},
        {"a record removed", {"a", "c", "e", "g"}, {"b", "d", "f", "h", "ca", "ea", "ga", "aa"}, Meddle::Remove},
        {"a record put out of order", {"a", "c", "e", "g"}, {"b", "d", "f", "h", "ca", "ea", "ga", "aa"}, Meddle::Insert},
        {"a name changed", {"a", "c", "e", "g"}, {"b", "d", "f", "h", "ca", "ea", "ga", "aa"}, Meddle::Rename},
        {"a slot not taken", {"a", "c", "e", "g"}, {"b", "d", "f", "h", "ca", "ea", "ga", "aa"}, Meddle::SkipPlacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Handle list = Tree({});
        for (const std::string& n : c.start) {
            ListItem r = n[0] == '[' ? Folder(n.substr(1, n.size() - 2)) : Clip(n);
            HostInsertRecord(kAppendIndex, list, kListItemSize, &r);
        }
        // One finder serves the whole run, so anything it keeps from earlier steps is put to the
        // test when the list has changed since.
        NameSlotFinder finder;
        for (size_t i = 0; i < c.placed.size(); ++i) {
            SCOPED_TRACE(c.placed[i]);
            bool place = true;
            // Two placements have been made by now. In the meddling cases the list {a, c, e, g}
            // has taken "b" and "d" and stands as a, b, c, d, e, g.
            if (i == 2) {
                switch (c.meddle) {
                case Meddle::None: break;
                case Meddle::Remove: {
                    // The record is copied before it leaves the list, because its contents must be
                    // released separately and can only be reached through the copy. Here "b" goes,
                    // one of the records the finder placed.
                    ListItem gone = RecordAt(list, 1);
                    HostRemoveRecord(1, list, kListItemSize);
                    ReleaseItemContents(gone);
                    break;
                }
                case Meddle::Insert: {
                    // With "zz" at index 1 the scan for "f" stops there and gives slot 1, although
                    // smaller names follow.
                    ListItem late = Clip("zz");
                    HostInsertRecord(1, list, kListItemSize, &late);
                    break;
                }
                case Meddle::Rename: {
                    // The record the finder placed last now stands under another name.
                    ListItem renamed = Folder("zz");
                    // The slot lies behind the last placed name, since equal names are passed, so
                    // one less is that record itself: "d" gives slot 4 and index 3. The count
                    // stays the same after the exchange, so it cannot give the change away.
                    int16_t at = FindNameSlot(c.placed[1].c_str(), list) - 1;
                    ListItem old = RecordAt(list, at);
                    HostRemoveRecord(at, list, kListItemSize);
                    ReleaseItemContents(old);
                    HostInsertRecord(at, list, kListItemSize, &renamed);
                    break;
                }
                // The finder is still asked for a slot, but no record goes in, so its next call
                // meets a list without the placement it might expect.
                case Meddle::SkipPlacing: place = false; break;
                }
            }
            // The plain scan runs on the very list the finder is about to see, which makes it the
            // reference at each step.
            int16_t expected = FindNameSlot(c.placed[i].c_str(), list);
            int16_t slot = finder.Find(c.placed[i].c_str(), list);
            EXPECT_EQ(slot, expected);
            if (!place) continue;
            ListItem r = Clip(c.placed[i]);
            HostInsertRecord(slot, list, kListItemSize, &r);
        }
    }
}

}  // namespace
