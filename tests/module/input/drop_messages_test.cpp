// Clips dropped by other host windows (message 8): where they land, and a
// duplicate when the tree holds the clip already.
#include "support/interaction_fixture.h"

#include "edits/adding.h"

namespace {

// Sends clip-drop messages to a list window that starts with one clip and one folder, and checks
// which record list grows. Points are chosen in client coordinates and packed as screen
// coordinates. One test makes several drops on the same window, the other drops on a folder whose
// own window is open.
class ClipDropTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        AddClipRow(NamedClip("a"));
        folder_ = AppendFolder(Items(), "Box");
        Refill(window_);
    }
    intptr_t At(POINT client) {
        POINT s = ToScreen(window_, client);
        // Each coordinate is cut to 16 bits, x in the low word and y in the high, so a negative
        // one keeps its bit pattern.
        return static_cast<intptr_t>(MAKELONG(static_cast<WORD>(s.x), static_cast<WORD>(s.y)));
    }
    int16_t FolderRow() {
        for (int16_t i = 0; i < RecordCount(Items()); ++i) {
            ListItem item;
            if (ReadRecord(Items(), i, &item) && IsFolder(item)) return i;
        }
        return -1;
    }
    Handle folder_ = 0;
};

TEST_F(ClipDropTest, WhereADroppedClipLands) {
    ClipId clip = NamedClip("new");
    struct Case {
        const char* name;
        POINT at;
        intptr_t kinds;
        int16_t own;
        int16_t inFolder;
    };
    // Counts carry over from case to case, so the order matters: 2 records at first, 4 after two
    // drops, then one in the folder, then no change.
    const Case cases[] = {
        {"below the rows", POINT{20, 380}, 0x01, 3, 0}, {"on a clip row", RowPoint(window_, 0, kZoneInfo), 0x02, 4, 0},
        {"on the folder", POINT{-1, -1}, 0x03, 4, 1},   {"data it does not take", POINT{20, 380}, 0x80, 4, 1},
        {"the header", POINT{2, 3}, 0x01, 4, 1},
    };
    for (const Case& c : cases) {
        kv::ClearJournal();
        POINT at = c.at;
        // The point {-1, -1} stands for the folder's row, looked up only now because earlier drops
        // may have moved it.
        if (at.x < 0) at = RowPoint(window_, FolderRow(), kZoneInfo);
        Message(window_, kMsgClipDrop, At(at), clip, 0, c.kinds);
        EXPECT_EQ(RecordCount(Items()), c.own) << c.name;
        EXPECT_EQ(RecordCount(folder_), c.inFolder) << c.name;
        // Expected even for the drops that add nothing.
        EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u) << c.name << ": the undo snapshot";
        EXPECT_EQ(I()->dropHighlight, kNoDropTarget);
    }
    // The first drop took the clip itself, the later ones duplicates.
    EXPECT_TRUE(ContainsClip(clip, I()));
    int same = 0;
    for (int16_t i = 0; i < RecordCount(Items()); ++i) {
        ListItem item;
        ReadRecord(Items(), i, &item);
        same += item.clipId == clip;
    }
    EXPECT_EQ(same, 1);
}

TEST_F(ClipDropTest, OnAFolderWithAnOpenWindowItGoesToThatWindow) {
    HWND folder = OpenFolder(window_, Items(), 1);
    ClipId clip = NamedClip("new");
    Message(window_, kMsgClipDrop, At(RowPoint(window_, 1, kZoneInfo)), clip, 0, 0x01);
    EXPECT_EQ(RecordCount(Instance(folder)->items), 1);
    EXPECT_EQ(SendMessage(ListBox(folder), LB_GETCOUNT, 0, 0), 1);
    HostCloseWindow(folder);
}

}  // namespace
