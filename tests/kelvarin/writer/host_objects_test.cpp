// Writing a library from live host objects and reading it back through the
// host's construction handler, which fills an item list from a library file.
#include "support/media_fixture.h"

#include <kelvarin/item_record.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A copy of a field of a packed record, so that no reference binds to an unaligned field.
template <typename T>
T Value(T v) {
    // Returning by value gives EXPECT_EQ a temporary to bind to. It takes its arguments by
    // reference, and a field of a packed record may lie at an address its type does not allow.
    return v;
}

// Builds item lists in the host and takes them apart again. Each clip entry holds one reference to
// its clip, and each folder entry owns its name and its nested list, so releasing a top-level list
// releases the whole tree under it.
class HostObjectsTest : public MediaTest {
protected:
    // The lists go first, because ReleaseList still makes host calls on clips and handles; the
    // base fixture is torn down only afterwards.
    void TearDown() override {
        for (Handle list : lists_) ReleaseList(list);
        lists_.clear();
        MediaTest::TearDown();
    }
    // Only top-level lists are registered here. A list made by AddFolder is reached through its
    // parent entry, so registering it as well would release it twice.
    Handle NewList() {
        Handle list = HostNewHandle(0);
        lists_.push_back(list);
        return list;
    }
    // The size is passed separately because comments may contain NULs, where strlen would stop
    // early: "take 1\0\0ok" is 10 bytes. A null pointer stores handle 0, which means no comments,
    // as opposed to an empty block. The kind stays 0, which marks a clip entry.
    void AddClip(Handle list, ClipId clip, const char* comments, int size, int16_t x = 0) {
        ListItem e{};
        e.clipId = clip;
        e.recordFlags = kRecordFlagFull;
        e.posX = x;
        e.comments = comments ? HostNewHandleFromData(comments, size) : 0;
        // One reference for each entry, matched by the HostDisposeClip in ReleaseList, so the same
        // clip can stand in several entries.
        HostRetainClip(clip);
        HostInsertRecord(kAppendIndex, list, sizeof e, &e);
    }
    // Returns the nested list so that a test can fill it; the new entry keeps ownership. The name
    // is stored with its NUL, so "Scenes" takes 7 bytes.
    Handle AddFolder(Handle list, const char* name) {
        ListItem e{};
        e.recordFlags = kRecordFlagFull;
        e.kind = 1;
        e.folderView = 0x2A;
        e.windowWidth = 300;
        e.folderName = HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name) + 1));
        e.subItems = HostNewHandle(0);
        HostInsertRecord(kAppendIndex, list, sizeof e, &e);
        return e.subItems;
    }
    // Copies the entry out, so the list can be unlocked before the caller uses it. The handles in
    // the copy still belong to the list. The index is not checked, which is why tests assert Count
    // first.
    static ListItem At(Handle list, int i) {
        ListItem e;
        std::memcpy(&e, static_cast<const uint8_t*>(HostLockHandle(list)) + i * sizeof(ListItem), sizeof e);
        HostUnlockHandle(list);
        return e;
    }
    static int Count(Handle list) { return HostGetHandleSize(list) / static_cast<int>(sizeof(ListItem)); }
    static std::string Bytes(Handle h) {
        if (!h) return "<none>";
        std::string s(static_cast<const char*>(HostLockHandle(h)), static_cast<size_t>(HostGetHandleSize(h)));
        HostUnlockHandle(h);
        return s;
    }
    // Goes down into nested lists before disposing of the list that holds them. It expects live
    // clips and a tree without cycles: a folder that contained itself would make it recurse
    // without end.
    static void ReleaseList(Handle list) {
        for (int i = 0; i < Count(list); ++i) {
            ListItem e = At(list, i);
            if (e.kind == 0) HostDisposeClip(e.clipId);
            HostDisposeHandle(e.comments);
            HostDisposeHandle(e.folderName);
            if (e.subItems) ReleaseList(e.subItems);
        }
        HostDisposeHandle(list);
    }

    std::vector<Handle> lists_;
};

TEST_F(HostObjectsTest, ALibraryOfLiveObjectsReadsBackTheSame) {
    kv::WaveSpec wave;
    wave.seconds = 0.5;
    ClipId voice = ClipOf(Write("voice.wav", kv::BuildWaveFile(wave)));
    ClipId movie = ClipOf(Write("movie.avi", kv::BuildAviFile(kv::AviSpec{})));
    ClipId matte = ColourClip(RGB(1, 2, 3));
    // Values unlike the defaults, set on the live record, show that the clip's own data goes
    // through the file and not just its media.
    HostClipRecord* record = HostGetClipRecord(movie);
    record->markers[2] = 300;
    record->clipWord = 0x1234;

    // The tree is: voice, then "Scenes" with movie and "Night", and "Night" with matte and voice
    // again.
    Handle list = NewList();
    AddClip(list, voice, "take 1\0\0ok", 10, 17);
    Handle folder = AddFolder(list, "Scenes");
    AddClip(folder, movie, nullptr, 0);
    Handle inner = AddFolder(folder, "Night");
    // The literal's two NULs and its terminator make 3 bytes: a block of empty strings, not an
    // absent one.
    AddClip(inner, matte, "\0\0", 3);
    AddClip(inner, voice, "again\0\0", 8);

    kv::LibraryDescription library;
    kv::HostObjectIds ids;
    ASSERT_TRUE(kv::DescribeHostItems(library, ids, list));
    EXPECT_EQ(library.files.size(), 3u);
    EXPECT_EQ(library.clips.size(), 3u);  // the voice clip once, though two entries use it
    // Clips are described in the order the walk first meets them: voice 0, movie 1, matte 2.
    EXPECT_EQ(library.clips[1].markers[2], 300);
    EXPECT_EQ(library.files[2].path, "colour");  // the colour matte has no disk file, but its name
    std::string path = dir_.file("saved.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));

    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, kTypeLIBR);
    ASSERT_NE(file, 0);
    // The test holds its own reference to the file while the handler reads from it, and gives it
    // up afterwards.
    HostRetainFileRef(file);
    Handle back = NewList();
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, static_cast<intptr_t>(back), file, 12, 0), 0);
    HostReleaseFileRef(file);

    ASSERT_EQ(Count(back), 2);
    ListItem first = At(back, 0);
    EXPECT_EQ(Value(first.kind), 0);
    EXPECT_EQ(Value(first.posX), 17);
    EXPECT_EQ(Bytes(first.comments), std::string("take 1\0\0ok", 10));
    EXPECT_STREQ(HostGetClipRecord(first.clipId)->name, "voice");
    ListItem scenes = At(back, 1);
    ASSERT_NE(Value(scenes.kind), 0);
    EXPECT_EQ(Bytes(scenes.folderName), std::string("Scenes", 7));
    EXPECT_EQ(Value(scenes.folderView), 0x2A);
    EXPECT_EQ(Value(scenes.windowWidth), 300);
    ASSERT_EQ(Count(scenes.subItems), 2);
    ListItem clip = At(scenes.subItems, 0);
    EXPECT_STREQ(HostGetClipRecord(clip.clipId)->name, "movie");
    EXPECT_EQ(HostGetClipRecord(clip.clipId)->markers[2], 300);
    EXPECT_EQ(HostGetClipRecord(clip.clipId)->clipWord, 0x1234);
    // The movie was added without comments, and handle 0 must come back as 0, not as an empty
    // block.
    EXPECT_EQ(Value(clip.comments), 0u);
    ListItem night = At(scenes.subItems, 1);
    EXPECT_EQ(Bytes(night.folderName), std::string("Night", 6));
    ASSERT_EQ(Count(night.subItems), 2);
    // The matte has no file on disk, yet its clip must still refer to a file object.
    EXPECT_EQ(HostGetClipFile(At(night.subItems, 0).clipId) != 0, true);
    EXPECT_EQ(Bytes(At(night.subItems, 1).comments), std::string("again\0\0", 8));
}

// A colour matte and a layer have no disk file, but their names are theirs.
TEST_F(HostObjectsTest, FilesWithoutMediaKeepTheirNamesThroughASave) {
    // Saves a description and reads it into a new list, which lists_ owns. The checks are EXPECT
    // because a fatal ASSERT cannot be used in a function that returns a value.
    auto readBack = [&](const kv::LibraryDescription& library, const std::string& name) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(kv::WriteLibraryFile(path, library));
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, kTypeLIBR);
        EXPECT_NE(file, 0);
        HostRetainFileRef(file);
        Handle list = NewList();
        EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, static_cast<intptr_t>(list), file, 12, 0), 0);
        HostReleaseFileRef(file);
        return list;
    };
    kv::LibraryDescription original;
    original.files = {{1, "matte.col", kTypeCOLR, {}, 0}, {2, "title.lay", kTypeLAYR, {}, 0}};
    kv::LibraryClip matte, layer;
    matte.clipId = 1;
    matte.fileId = 1;
    layer.clipId = 2;
    layer.fileId = 2;
    original.clips = {matte, layer};
    original.items = {kv::ClipItem(1), kv::ClipItem(2)};
    // Two passes are needed: the first turns the hand-made description into host objects, the
    // second saves what DescribeHostItems finds in those objects.
    Handle list = readBack(original, "synthetic.lib");
    ASSERT_EQ(Count(list), 2);

    kv::LibraryDescription saved;
    kv::HostObjectIds ids;
    ASSERT_TRUE(kv::DescribeHostItems(saved, ids, list));
    ASSERT_EQ(saved.files.size(), 2u);
    EXPECT_EQ(saved.files[0].path, "matte.col");
    EXPECT_EQ(saved.files[1].path, "title.lay");
    Handle again = readBack(saved, "saved.lib");
    ASSERT_EQ(Count(again), 2);
    // The clip's name is the path without its extension, "matte.col" giving "matte", while the
    // file keeps the full path.
    const char* names[] = {"matte", "title"};
    const char* paths[] = {"matte.col", "title.lay"};
    for (int i = 0; i < 2; ++i) {
        ClipId clip = At(again, i).clipId;
        EXPECT_STREQ(HostGetClipRecord(clip)->name, names[i]) << "not the type's name";
        FileSpec spec{};
        HostGetFileSpec(HostGetClipFile(clip), &spec);
        EXPECT_STREQ(spec.path, paths[i]);
    }
}

TEST_F(HostObjectsTest, EntriesOfDeadClipsAreLeftOutAndCyclesRefused) {
    ClipId clip = ClipOf(Write("voice.wav", kv::BuildWaveFile(kv::WaveSpec{})));
    Handle list = NewList();
    AddClip(list, clip, nullptr, 0);
    ListItem dead{};
    dead.clipId = 4000;  // no such clip
    dead.recordFlags = kRecordFlagFull;
    HostInsertRecord(kAppendIndex, list, sizeof dead, &dead);
    kv::LibraryDescription library;
    kv::HostObjectIds ids;
    // A dead clip is skipped and the description still succeeds, unlike the cycle below, which
    // makes it fail.
    EXPECT_TRUE(kv::DescribeHostItems(library, ids, list));
    EXPECT_EQ(library.items.size(), 1u);
    // Remove the dead entry again before the list is released.
    HostRemoveRecord(1, list, sizeof dead);

    // A folder whose list holds the folder itself.
    Handle folder = AddFolder(list, "Loop");
    // The handle is now the nested list of "Loop" and also that of the entry inside it.
    ListItem self{};
    self.recordFlags = kRecordFlagFull;
    self.kind = 1;
    self.subItems = folder;
    HostInsertRecord(kAppendIndex, folder, sizeof self, &self);
    kv::LibraryDescription looped;
    kv::HostObjectIds loopedIds;
    EXPECT_FALSE(kv::DescribeHostItems(looped, loopedIds, list));
    ASSERT_EQ(looped.items.size(), 2u);
    // The inner entry is recorded once, but its list is not entered a second time, so its children
    // stay empty.
    EXPECT_EQ(looped.items[1].children.size(), 1u);
    EXPECT_TRUE(looped.items[1].children[0].children.empty());
    // Breaks the cycle before TearDown, whose ReleaseList would otherwise follow it forever.
    HostRemoveRecord(0, folder, sizeof self);
}

}  // namespace
