// The PROJ chunk: records of both layouts, folders with their names and
// lists, and the view and placement chunks that follow the items.
#include "library_fixture.h"

namespace {

class LibraryItemsTest : public LibraryTest {
protected:
    // Gives clips 1 to 3, of a type that needs no media on disk, with one plain item each. The
    // tests on records replace those items; the tests on view settings and placement keep them.
    static kv::LibraryDescription ThreeColours() { return ClipsOf({"a.col", "b.col", "c.col"}, kTypeCOLR); }
};

TEST_F(LibraryItemsTest, OldRecordsAreClipsWithSelectionAndPosition) {
    kv::LibraryDescription library = ThreeColours();
    library.items = {kv::OldClipItem(1, true, 5, -7), kv::OldClipItem(2, false, 0, 0), kv::ClipItem(3)};
    // An old record is a clip whatever byte 8 says, and only its comments follow it.
    library.items[1].kind = 1;
    library.items[1].comments = kv::CommentBlock("old", "", "");
    HWND window = Open(WriteLibrary(library));
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"a", "b", "c"}));
    std::vector<ListItem> records = Records(Items(window));
    ASSERT_EQ(records.size(), 3u);
    // An old record is held in memory like a new one, with the full flag set. Its position is
    // carried over with its sign, so -7 stays -7.
    EXPECT_EQ(+records[0].recordFlags, kRecordFlagFull);
    EXPECT_EQ(+records[0].kind, kKindClip);
    EXPECT_EQ(+records[0].posX, 5);
    EXPECT_EQ(+records[0].posY, -7);
    EXPECT_EQ(+records[1].kind, kKindClip);
    // Each of the three texts keeps its NUL even when empty: 4 + 1 + 1 = 6 bytes.
    EXPECT_EQ(BytesOf(records[1].comments), std::string("old\0\0\0", 6));
    HostCloseWindow(window);
}

TEST_F(LibraryItemsTest, FoldersOpenClosedWithListsOfTheirOwn) {
    kv::LibraryDescription library = ThreeColours();
    kv::LibraryItem inner = kv::FolderItem("Inner", {kv::ClipItem(3)});
    inner.folderView = 0x9D;
    inner.windowLeft = 12;
    inner.windowTop = 34;
    inner.windowWidth = 300;
    inner.windowHeight = 200;
    // A nonzero window in the file must not survive the reading; the loop below expects 0, a
    // closed folder.
    inner.storedFolderWindow = 5;
    library.items = {kv::FolderItem("Outer", {kv::ClipItem(1), inner, kv::FolderItem("Empty")}), kv::ClipItem(2)};
    HWND window = Open(WriteLibrary(library));
    // Only the window's own list is sorted: "b" moves ahead of "Outer", which precedes it in the
    // file. Inside "Outer" the file's order stays, so "Inner" comes before "Empty".
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"b", "[Outer]", "  a", "  [Inner]", "    c", "  [Empty]"}));
    for (const ListItem& r : Records(Items(window))) {
        if (!IsFolder(r)) continue;
        EXPECT_EQ(+r.kind, kKindFolder);
        EXPECT_EQ(+r.folderWindow, 0);
        // This holds for "Empty" too: a folder without entries has a list with no records, not a
        // handle of 0.
        EXPECT_NE(+r.subItems, 0u);
        if (BytesOf(r.folderName) == std::string("Inner\0", 6)) {
            EXPECT_EQ(+r.folderView, 0x9D);
            EXPECT_EQ(+r.windowLeft, 12);
            EXPECT_EQ(+r.windowTop, 34);
            EXPECT_EQ(+r.windowWidth, 300);
            EXPECT_EQ(+r.windowHeight, 200);
        }
    }
    HostCloseWindow(window);
}

// ---- view settings and placement -----------------------------------------

std::vector<uint8_t> ViewSettingsBytes(uint8_t viewSize, uint8_t viewMode, bool noPictures, uint16_t frameRate,
                                       uint16_t sortKey) {
    // Bytes not set below stay 0. The size sits above bit 0 of byte 2, so 2 is stored as 4, and
    // the top bit of byte 3 turns pictures off, leaving the lower bits to the mode. The frame rate
    // is stored low byte first, and the sort key has to fit in one byte.
    std::vector<uint8_t> bytes(34, 0);
    bytes[2] = static_cast<uint8_t>(viewSize << 1);
    bytes[3] = static_cast<uint8_t>(viewMode | (noPictures ? 0x80 : 0));
    bytes[4] = static_cast<uint8_t>(frameRate);
    bytes[5] = static_cast<uint8_t>(frameRate >> 8);
    bytes[6] = static_cast<uint8_t>(sortKey);
    return bytes;
}

TEST_F(LibraryItemsTest, StoredViewSettingsGoToTheWindow) {
    kv::LibraryDescription library = ThreeColours();
    library.viewSettings = ViewSettingsBytes(2, 0, true, 25, 2);
    HWND window = Open(WriteLibrary(library));
    // The spy copies the block before it passes the message on, so the comparison below sees the
    // bytes as the host delivered them, whatever the window does with the block afterwards.
    std::vector<SpiedMessage> applied = MessagesWithCode(51);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].window, window);
    EXPECT_EQ(applied[0].block, *library.viewSettings);
    WindowInstance* instance = Instance(window);
    EXPECT_EQ(instance->viewSize, 2);
    EXPECT_EQ(instance->noPictures, 1);
    EXPECT_EQ(instance->frameRate, 25);
    EXPECT_EQ(instance->sortKey, 2);
    HostCloseWindow(window);
}

TEST_F(LibraryItemsTest, WithoutUsableViewSettingsTheWindowGetsANullBlock) {
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> settings;
    } cases[] = {{"no PREF chunk", std::nullopt}, {"a block too short", std::vector<uint8_t>{1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::LibraryDescription library = ThreeColours();
        library.viewSettings = c.settings;
        // The list of messages is static and outlives a window. Without this, the second case
        // would also find the message of the first and count two.
        SpiedMessages().clear();
        HWND window = Open(WriteLibrary(library));
        std::vector<SpiedMessage> applied = MessagesWithCode(51);
        ASSERT_EQ(applied.size(), 1u);
        // The message arrives even when there is nothing to apply. A block of 3 bytes is treated
        // like a missing one, without an alert.
        EXPECT_EQ(applied[0].p1, 0);
        EXPECT_EQ(Instance(window)->viewSize, 3) << "the defaults stay";
        EXPECT_TRUE(Alerts().empty());
        HostCloseWindow(window);
    }
}

TEST_F(LibraryItemsTest, StoredPlacementMovesAndSizesTheWindow) {
    kv::LibraryDescription library = ThreeColours();
    library.placement = kv::LibraryPlacement{40, 30, 300, 150, 1, 0};
    HWND window = Open(WriteLibrary(library));
    int16_t placement[4] = {};
    HostGetWindowPlacement(window, placement);
    EXPECT_EQ(std::vector<int16_t>(placement, placement + 4), (std::vector<int16_t>{40, 30, 300, 150}));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    HostCloseWindow(window);
}

TEST_F(LibraryItemsTest, PlacementStateHidesOrMinimizesWithoutActivating) {
    const struct {
        const char* name;
        uint8_t state;
        bool visible;
        bool iconic;
    } cases[] = {{"shown", 1, true, false}, {"hidden", 0, false, false}, {"minimized", 0xFF, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::LibraryDescription library = ThreeColours();
        library.placement = kv::LibraryPlacement{20, 20, 250, 120, c.state, 0};
        std::string path = WriteLibrary(library);
        // The window is created without WS_VISIBLE, so whether it shows afterwards is the work of
        // the placement chunk alone. Reading directly also keeps XNEW from having a say in it.
        HWND window = NewPlainWindow();
        Handle items = HostNewHandle(0);
        EXPECT_EQ(ReadDirectly(path, window, items), 0);
        EXPECT_EQ(IsWindowVisible(window) != 0, c.visible);
        // A minimized window still counts as visible to IsWindowVisible, which is why state 0xFF
        // expects both to be true.
        EXPECT_EQ(IsIconic(window) != 0, c.iconic);
        EXPECT_NE(GetActiveWindow(), window);
        // No library window owns this list, so the test has to release it and what its items hold.
        DisposeOwnedList(items);
        DestroyWindow(window);
    }
}

}  // namespace

// ---- stored text ------------------------------------------------------------

// The original system stored Windows-1252 ("é" as byte E9); this one stores
// UTF-8. A text that is not valid UTF-8 reads as Windows-1252, so an old
// library shows as it did, and a UTF-8 text stays as it is.
TEST_F(LibraryItemsTest, OldWindows1252TextsReadAsTheyDidAndUtf8StaysUtf8) {
    kv::LibraryDescription library = ClipsOf({"caf\xE9 cr\xE8me.col", "\xE6\x97\xA5\xE6\x9C\xAC.col"}, kTypeCOLR);
    const std::string longOld(31, '\xE9');  // 31 bytes, 62 as UTF-8: cut at a character
    // The literals are split after \xE9 because a hex escape takes in every hex digit that
    // follows, and the "d" and "a" of "dia" would be read as part of it.
    library.items = {kv::FolderItem("M\xE9" "dia \x80", {kv::ClipItem(1)}), kv::FolderItem(longOld),
                     kv::ClipItem(2)};
    // The encoding is decided for each text, not for the block: the first and third are converted,
    // while the second is already valid UTF-8 and must not be encoded twice.
    library.items[0].comments = kv::CommentBlock("\xE9t\xE9", "caf\xC3\xA9", "\x93quoted\x94");
    library.items[2].comments = kv::CommentBlock("\xE6\x97\xA5", "", "");
    HWND window = Open(WriteLibrary(library));
    std::string cut;
    // 31 bytes would end in the middle of the sixteenth two-byte character, so 15 characters, 30
    // bytes, are left.
    for (int i = 0; i < 15; ++i) cut += "\xC3\xA9";
    // Folders come in name order, and "é" sorts as an "e".
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"[" + cut + "]", "[M\xC3\xA9" "dia \xE2\x82\xAC]",
                                                               "  caf\xC3\xA9 cr\xC3\xA8me", "\xE6\x97\xA5\xE6\x9C\xAC"}));
    std::vector<ListItem> records = Records(Items(window));
    ASSERT_EQ(records.size(), 4u);
    // Records come in the order of the tree, a folder before its contents, so 1 is the "M" folder
    // and 3 the last clip. The lengths add up to 6 + 6 + 13 = 25, since each curly quote takes
    // three bytes.
    EXPECT_EQ(BytesOf(records[1].comments),
              std::string("\xC3\xA9t\xC3\xA9\0caf\xC3\xA9\0\xE2\x80\x9Cquoted\xE2\x80\x9D\0", 25));
    EXPECT_EQ(BytesOf(records[3].comments), std::string("\xE6\x97\xA5\0\0\0", 6));
    HostCloseWindow(window);
}
