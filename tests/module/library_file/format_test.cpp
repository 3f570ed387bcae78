// The file as bytes: header, directory, chunks and blocks, and files that do
// not hold what they claim. Whatever the bytes, the window opens with what
// could be read, the alert says so when something could not, and nothing
// leaks.
#include "library_fixture.h"

#include <algorithm>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the value low byte first, going through uint32_t so that shifting a negative value is
// well defined: -2 becomes FE FF FF FF. The bytes are overwritten in place and the vector does not
// grow; at() throws when the offset lies outside it.
void PutI32(Bytes& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
// Reverses PutI32: the four bytes are gathered unsigned and only then turned signed, so FE FF FF
// FF comes back as -2.
int32_t GetI32(const Bytes& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return static_cast<int32_t>(v);
}

// Directory entry i of a canonical file, and the fields of an entry.
constexpr size_t kEntryCountAt = 16;
// Entries start right after the four-byte count at 16 and take 32 bytes each. Entry 2 thus begins
// at 84, and its chunk offset is at 92.
size_t EntryAt(int i) { return 20 + 32 * static_cast<size_t>(i); }
constexpr size_t kEntryType = 0;
constexpr size_t kEntryOffset = 8;
constexpr int kProjEntry = 2;  // FILE, CLIP, PROJ

// Two synthetic media files (never looked for on disk), a clip of each, a
// clip at the top and a folder holding the other.
kv::LibraryDescription TwoClipsAndAFolder() {
    kv::LibraryDescription library;
    library.files = {{1, "alpha.col", kTypeCOLR, {}, 0}, {2, "beta.col", kTypeCOLR, {}, 0}};
    kv::LibraryClip a;
    a.clipId = 11;
    a.fileId = 1;
    kv::LibraryClip b;
    b.clipId = 12;
    b.fileId = 2;
    library.clips = {a, b};
    // The clip with the comment block comes first, because the cases that damage a block length
    // reach into the first record of PROJ.
    library.items = {kv::ClipItem(11, kv::CommentBlock("a1", "", "")), kv::FolderItem("F", {kv::ClipItem(12)})};
    return library;
}

// Looks the place up in the directory. The result only makes sense while the PROJ entry still has
// its original offset, so a case must not change that entry first.
size_t ProjOffset(const Bytes& bytes) { return static_cast<size_t>(GetI32(bytes, EntryAt(kProjEntry) + kEntryOffset)); }

// Moves a copy of chunk `entry` (up to the next one) to the end of the file,
// with a count of 200: the count promises more records than the file holds.
void MoveChunkToTheEndWithALargerCount(Bytes& bytes, int entry) {
    // The start of the next entry's chunk serves as the end of this one, so the entry needs a
    // successor whose chunk lies behind it. The cases use entries 0 (FILE) and 1 (CLIP).
    size_t from = static_cast<size_t>(GetI32(bytes, EntryAt(entry) + kEntryOffset));
    size_t to = static_cast<size_t>(GetI32(bytes, EntryAt(entry + 1) + kEntryOffset));
    Bytes chunk(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    // The count is the chunk's first two bytes, low byte first, so C8 00 reads as 200. The records
    // behind it stay as they were, and the file ends after the last of them.
    chunk.at(0) = 200;
    chunk.at(1) = 0;
    // The size before the insert is where the copy will start; taken after it, the entry would
    // point past the copy. The old chunk stays in place, so the offsets of the other entries
    // remain right.
    PutI32(bytes, EntryAt(entry) + kEntryOffset, static_cast<int32_t>(bytes.size()));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
}

// One row of the table: damage edits a copy of the good file in place, alert tells whether alert
// 1007/5 must follow, and tree holds the lines the window must still show.
struct MalformedCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    bool alert;
    std::vector<std::string> tree;
};

const std::vector<std::string> kFullTree = {"alpha", "[F]", "  beta"};

class LibraryFormatTest : public LibraryTest {};

TEST_F(LibraryFormatTest, DamagedFilesOpenWithWhatCouldBeRead) {
    // The version is at byte 4 and the directory offset at byte 8. A wrong magic, version 3 or an
    // offset of 0 gives an empty window without an alert, while offsets, counts and lengths the
    // file cannot satisfy raise one. 0x08000000 entries of 32 bytes come to 2^32, which is 0 in 32
    // bits, so a size check done in 32 bits would let that count pass.
    const MalformedCase cases[] = {
        {"intact", [](Bytes&) {}, false, kFullTree},
        {"version 1 reads alike", [](Bytes& b) { PutI32(b, 4, 1); }, false, kFullTree},
        {"wrong magic", [](Bytes& b) { b[0] ^= 0xFF; }, false, {}},
        {"version 3", [](Bytes& b) { PutI32(b, 4, 3); }, false, {}},
        {"directory offset 0", [](Bytes& b) { PutI32(b, 8, 0); }, false, {}},
        {"empty file", [](Bytes& b) { b.clear(); }, true, {}},
        {"shorter than the header", [](Bytes& b) { b.resize(7); }, true, {}},
        {"directory beyond the end", [](Bytes& b) { PutI32(b, 8, 1 << 20); }, true, {}},
        {"negative directory offset", [](Bytes& b) { PutI32(b, 8, -4); }, true, {}},
        {"negative entry count", [](Bytes& b) { PutI32(b, kEntryCountAt, -1); }, true, {}},
        {"entry count beyond the file", [](Bytes& b) { PutI32(b, kEntryCountAt, 0x7FFFFFFF); }, true, {}},
        {"entry count whose size wraps", [](Bytes& b) { PutI32(b, kEntryCountAt, 0x08000000); }, true, {}},
        {"chunk beyond the end", [](Bytes& b) { PutI32(b, EntryAt(kProjEntry) + kEntryOffset, 1 << 24); }, true, {}},
        {"negative chunk offset", [](Bytes& b) { PutI32(b, EntryAt(kProjEntry) + kEntryOffset, -100); }, true, {}},
        {"chunk offset 0 is absent", [](Bytes& b) { PutI32(b, EntryAt(kProjEntry) + kEntryOffset, 0); }, false, {}},
        {"comments longer than the file", [](Bytes& b) { PutI32(b, ProjOffset(b) + 2 + 58, 0x7FFFFFF0); }, true, {}},
        {"block length below -1", [](Bytes& b) { PutI32(b, ProjOffset(b) + 2 + kListItemSize, -2); }, true, {}},
        {"item count beyond the items", [](Bytes& b) { b[ProjOffset(b)] = 200; }, true, kFullTree},
        {"file count beyond the files", [](Bytes& b) { MoveChunkToTheEndWithALargerCount(b, 0); }, true, kFullTree},
        {"clip count beyond the clips", [](Bytes& b) { MoveChunkToTheEndWithALargerCount(b, 1); }, true, kFullTree},
        {"cut inside the folder", [](Bytes& b) { b.resize(b.size() - 10); }, true, {"alpha", "[F]"}},
        {"cut inside a file record", [](Bytes& b) { b.resize(340 + 2 + 10); }, true, {}},
    };
    Bytes intact = kv::BuildLibraryFile(TwoClipsAndAFolder());
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a copy of its own, since damage is not undone and would pile up
        // from case to case.
        Bytes bytes = intact;
        c.damage(bytes);
        // The alerts are read from the journal, so those of the previous case have to go before
        // the window opens.
        kv::ClearJournal();
        HWND window = Open(WriteBytes(bytes));
        EXPECT_EQ(Tree(Items(window)), c.tree);
        // The whole list of alerts is compared, so a second alert for the same file fails as well.
        EXPECT_EQ(AlertIds(), c.alert ? std::vector<std::string>{"1007/5"} : std::vector<std::string>{});
        if (c.alert) {
            EXPECT_EQ(Alerts()[0].p[1], kFileErrorStrings);
            EXPECT_NE(Alerts()[0].p[2], 0) << "the error code is the alert's second parameter";
        }
        HostCloseWindow(window);
        // This has to come after the close: an open window still holds its items and what they
        // refer to.
        EXPECT_EQ(kv::LeakReport(baseline_), "");
    }
}

TEST_F(LibraryFormatTest, MissingChunksGiveAnEmptyLibraryWithoutError) {
    const struct {
        const char* name;
        bool file, clip, item;
    } cases[] = {
        {"no FILE", false, true, true},
        {"no CLIP", true, false, true},
        {"no PROJ", true, true, false},
        {"nothing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::LibraryDescription library = TwoClipsAndAFolder();
        library.writeFileChunk = c.file;
        library.writeClipChunk = c.clip;
        library.writeItemChunk = c.item;
        kv::ClearJournal();
        HWND window = Open(WriteLibrary(library));
        // Without files or clips, the clips' items vanish; folders stay.
        std::vector<std::string> expected = c.item ? std::vector<std::string>{"[F]"} : std::vector<std::string>{};
        EXPECT_EQ(Tree(Items(window)), expected);
        EXPECT_TRUE(Alerts().empty());
        HostCloseWindow(window);
        // The case without PROJ is the telling one: both clips are in the file, no item refers to
        // them, and the count must still return to the baseline.
        EXPECT_EQ(kv::TakeCensus().clips, baseline_.clips) << "clips no item took are released";
    }
}

TEST_F(LibraryFormatTest, FirstOfDuplicateDirectoryEntriesCounts) {
    kv::LibraryDescription library = TwoClipsAndAFolder();
    kv::LibraryDescription other;
    other.items = {kv::FolderItem("Dup")};
    Bytes otherBytes = kv::BuildLibraryFile(other);
    // The second PROJ chunk: the other file's item list, after the standard chunks.
    size_t otherProj = static_cast<size_t>(GetI32(otherBytes, EntryAt(kProjEntry) + kEntryOffset));
    // The slice takes everything from the PROJ chunk to the end of the bytes, its count and folder
    // record included. That is why the other library is kept to a single folder with nothing else
    // set.
    library.extraChunks.push_back({kChunkPROJ, 0, Bytes(otherBytes.begin() + otherProj, otherBytes.end())});
    Bytes bytes = kv::BuildLibraryFile(library);

    HWND window = Open(WriteBytes(bytes, "first.lib"));
    EXPECT_EQ(Tree(Items(window)), kFullTree);
    HostCloseWindow(window);

    // With the first entry renamed, the second one is found.
    PutI32(bytes, EntryAt(kProjEntry) + kEntryType, static_cast<int32_t>(KvCode("XXXX")));
    window = Open(WriteBytes(bytes, "second.lib"));
    EXPECT_EQ(Tree(Items(window)), std::vector<std::string>{"[Dup]"});
    HostCloseWindow(window);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(LibraryFormatTest, BlocksOfLengthMinusOneAndZero) {
    kv::LibraryDescription library = TwoClipsAndAFolder();
    // A missing optional is stored as length -1, an empty block as length 0. The reader keeps the
    // two apart: the first leaves the handle 0, the second gives a real handle of size 0.
    library.items = {kv::ClipItem(11, std::nullopt), kv::ClipItem(12, kv::LibraryBlock(Bytes{})),
                     kv::FolderItem("F")};
    library.items[2].folderName = std::nullopt;
    library.items[2].comments = kv::CommentBlock("x", "y", "z");
    HWND window = Open(WriteLibrary(library));
    std::vector<ListItem> records = Records(Items(window));
    ASSERT_EQ(records.size(), 3u);
    // XNEW sorts by name; the folder without a name sorts first.
    const ListItem* alpha = nullptr;
    const ListItem* beta = nullptr;
    const ListItem* folder = nullptr;
    // The records are told apart by content, so the test does not depend on their order. The clip
    // id is tested first, so that a path is only asked for when there is a clip.
    for (const ListItem& r : records) {
        if (IsFolder(r)) folder = &r;
        else if (r.clipId && FilePathOf(r.clipId).find("alpha") != std::string::npos) alpha = &r;
        else beta = &r;
    }
    ASSERT_TRUE(alpha && beta && folder);
    // Unary plus hands the macro a promoted copy of the field instead of a reference into the
    // record.
    EXPECT_EQ(+alpha->comments, 0u) << "-1: no block";
    EXPECT_NE(+beta->comments, 0u) << "0: an empty block";
    EXPECT_EQ(HostGetHandleSize(+beta->comments), 0);
    EXPECT_EQ(+folder->folderName, 0u);
    // The explicit length is needed: built from the pointer alone, the string would stop at the
    // first NUL and hold just "x". Each of the three texts brings its own NUL, which makes 6
    // bytes.
    EXPECT_EQ(BytesOf(folder->comments), std::string("x\0y\0z\0", 6));
    HostCloseWindow(window);
}

// Folders nest as deep as the file takes them: every level is read back,
// with the entries after them, and nothing is said to be left out.
TEST_F(LibraryFormatTest, FoldersNestedDeeplyAreReadWhole) {
    kv::LibraryDescription library = TwoClipsAndAFolder();
    kv::LibraryItem deepest = kv::FolderItem("deep", {kv::ClipItem(11)});
    // One folder exists before the loop and each of the 400 rounds wraps it in another, which
    // makes 401. The clip then lies at depth 402, and Tree indents it by 2 * (402 - 1) = 802
    // spaces.
    for (int depth = 0; depth < 400; ++depth) deepest = kv::FolderItem("deep", {deepest});
    library.items.push_back(deepest);
    library.items.push_back(kv::FolderItem("after", {kv::ClipItem(11)}));
    HWND window = Open(WriteLibrary(library));
    int folders = 0;
    for (const ListItem& r : Records(Items(window))) folders += IsFolder(r) && BytesOf(r.folderName) == std::string("deep\0", 5);
    EXPECT_EQ(folders, 401) << "every level stays";
    std::vector<std::string> tree = Tree(Items(window));
    EXPECT_NE(std::find(tree.begin(), tree.end(), std::string(2 * 401, ' ') + "alpha"), tree.end())
        << "the clip at the bottom stays";
    auto after = std::find(tree.begin(), tree.end(), "[after]");
    ASSERT_NE(after, tree.end()) << "the folder after the deep one is read";
    // Keeps after[1] inside the vector in case "[after]" is the last line.
    ASSERT_NE(after + 1, tree.end());
    EXPECT_EQ(after[1], "  alpha");
    EXPECT_TRUE(AlertIds().empty());
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).empty());
    HostCloseWindow(window);
    EXPECT_EQ(kv::LeakReport(baseline_), "");
}

// A whole file with a list longer than a list can hold: the entries it can
// hold stay, the rest (and all they hold) are left out, the lists after it
// are read, and the alert says the rest was not read.
class LibraryLongListTest : public LibraryTest {
protected:
    // A block that moves on each of 32,767 appends would take minutes.
    void SetUp() override {
        moveBlocks_ = false;
        LibraryTest::SetUp();
    }
};

TEST_F(LibraryLongListTest, ListsLongerThanAListCanHoldKeepWhatFits) {
    for (int root = 0; root < 2; ++root) {
        SCOPED_TRACE(root ? "the window's list" : "a folder's list");
        kv::LibraryDescription library = TwoClipsAndAFolder();
        // 32,767 is the largest int16_t, the type that indexes records here. The entries that fit
        // are all clip 12 and the first one too many is clip 11, so a single "alpha" in the kept
        // list shows that the wrong entries stayed.
        std::vector<kv::LibraryItem> many(32767, kv::ClipItem(12));
        many.push_back(kv::ClipItem(11));
        many.push_back(kv::FolderItem("beyond", {kv::ClipItem(11), kv::FolderItem("inner", {kv::ClipItem(11)})}));
        if (root) {
            library.items = many;
        } else {
            library.items.push_back(kv::FolderItem("big", many));
            library.items.push_back(kv::FolderItem("after", {kv::ClipItem(11)}));
        }
        kv::ClearJournal();
        HWND window = Open(WriteLibrary(library));
        Handle big = Items(window);
        if (!root) {
            std::vector<ListItem> top;
            // Reads the top level alone; Records would also walk through the thousands of entries
            // inside the folder.
            for (int16_t i = 0; i < RecordCount(big); ++i) {
                ListItem item{};
                ReadRecord(big, i, &item);
                top.push_back(item);
            }
            // From here on the handle stands for the list inside the folder "big", no longer the
            // window's. It stays 0 if that folder is not found, which the assertion after the loop
            // catches.
            big = 0;
            int afterFound = 0;
            for (const ListItem& r : top) {
                if (IsFolder(r) && BytesOf(r.folderName) == std::string("big\0", 4)) big = r.subItems;
                if (IsFolder(r) && BytesOf(r.folderName) == std::string("after\0", 6)) {
                    ++afterFound;
                    EXPECT_EQ(RecordCount(r.subItems), 1) << "the list after the long one is read";
                }
            }
            EXPECT_EQ(afterFound, 1);
            ASSERT_NE(big, 0u);
        }
        EXPECT_EQ(RecordCount(big), 32767);
        int alphas = 0;
        // The index ends at exactly 32,767, the highest value it can take, so the loop stops only
        // because the count is no larger than that.
        for (int16_t i = 0; i < RecordCount(big); ++i) {
            ListItem item{};
            ReadRecord(big, i, &item);
            EXPECT_FALSE(IsFolder(item));
            if (FilePathOf(item.clipId).find("alpha") != std::string::npos) ++alphas;
        }
        EXPECT_EQ(alphas, 0) << "only the first 32,767 entries are kept";
        // Index 17 instead of 5: the file itself is whole, and only the limit of a list kept
        // entries out.
        EXPECT_EQ(AlertIds(), std::vector<std::string>{"1007/17"});
        char text[256];
        HostGetIndString(text, kAlertStrings, 17);
        EXPECT_NE(std::string(text).find("not read"), std::string::npos) << text;
        std::vector<kv::JournalEntry> told = kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete);
        ASSERT_EQ(told.size(), 1u) << "the host's save hears what was left out";
        EXPECT_EQ(told[0].p[1], 5) << "the clip beyond the limit, the folder after it and the three entries it holds";
        HostCloseWindow(window);
        EXPECT_EQ(kv::LeakReport(baseline_), "");
    }
}

TEST_F(LibraryFormatTest, StoredHandlesInRecordsAreNeverTakenForBlocks) {
    kv::LibraryDescription library = TwoClipsAndAFolder();
    // The folder and the clips at both levels get nonzero values in fields that hold handles and a
    // window once in memory. Kept as stored, they would pass for live blocks.
    for (kv::LibraryItem* item : {&library.items[0], &library.items[1], &library.items[1].children[0]}) {
        item->storedComments = 0x1234;
        item->storedSubItems = 0x5678;
        item->storedFolderName = 0x9ABC;
        item->storedFolderWindow = 77;
    }
    library.items[0].kind = 0;
    library.items[1].kind = -3;  // any value other than 0 is a folder
    HWND window = Open(WriteLibrary(library));
    EXPECT_EQ(Tree(Items(window)), kFullTree);
    // The stored values must be replaced, not merely ignored: the kind of -3 comes back as
    // kKindFolder, and a clip's folder fields come back as 0.
    for (const ListItem& r : Records(Items(window))) {
        EXPECT_EQ(+r.folderWindow, 0);
        if (IsClip(r)) {
            EXPECT_EQ(+r.subItems, 0u);
            EXPECT_EQ(+r.folderName, 0u);
        } else {
            EXPECT_EQ(+r.kind, kKindFolder);
            EXPECT_EQ(+r.clipId, 0);
        }
    }
    HostCloseWindow(window);
}

TEST_F(LibraryFormatTest, LongFolderNamesAreCut) {
    kv::LibraryDescription library = TwoClipsAndAFolder();
    // Of the 40 characters 31 remain. The two-byte name below tests the other side: without a NUL,
    // the length of the block has to end the name, so it reads as "ab" and nothing more.
    library.items[1].folderName = kv::LibraryBlock(Bytes(40, 'n'));  // no NUL, 40 characters
    library.items.push_back(kv::FolderItem("x"));
    library.items.back().folderName = kv::LibraryBlock(Bytes{'a', 'b'});  // short, no NUL
    HWND window = Open(WriteLibrary(library));
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"[ab]", "alpha", "[" + std::string(31, 'n') + "]", "  beta"}));
    HostCloseWindow(window);
}

}  // namespace
