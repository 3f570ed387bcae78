// Clips and file references: counts that free on the last release, a clip
// holding its file, and the clip record the host fills from the media.
#include "support/host_fixture.h"

#include <kelvarin/host.h>
#include <kelvarin/media_writer.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the lifetime and contents of clips and file references against small WAV files written to
// a temporary directory. A file reference comes from opening a path, a clip takes over that open's
// count, and the clip's last release gives the file up again; the census, the clip record and the
// file info show whether this happened. Further tests cover naming and numbering, times converted
// from 1/600 s ticks, lookup of open files by other spellings, and the limits on counts, ids and
// open files.
class ClipsTest : public HostTest {
protected:
    // A one-second mono WAV file at path.
    std::string Wave(const std::string& name, double seconds = 1.0) {
        // The name may hold subdirectories, as in "one/Beach Walk.wav", so the parent directories
        // are made first.
        std::string path = dir_.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        kv::WaveSpec spec;
        spec.seconds = seconds;
        EXPECT_TRUE(kv::WriteWaveFile(path, spec));
        return path;
    }

    // The clip takes over the count of the open, so the caller disposes the clip and does not
    // release the file as well.
    ClipId ClipOf(const std::string& path) {
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
        EXPECT_NE(file, 0);
        MediaInfo media;
        EXPECT_EQ(HostGetMediaInfo(file, &media, 0), kErrNone);
        return HostCreateClip(file, nullptr);
    }

    TempDir dir_;
};

TEST_F(ClipsTest, TheLastReleaseOfAFileReferenceForgetsTheFile) {
    std::string path = Wave("a.wav");
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
    ASSERT_GT(file, 0);
    HostRetainFileRef(file);  // takes over the host's first count
    HostRetainFileRef(file);
    // Two counts on one file are still one live reference in the census.
    EXPECT_EQ(kv::TakeCensus().fileRefs, baseline_.fileRefs + 1);
    HostReleaseFileRef(file);
    EXPECT_NE(HostGetFileInfo(file), 0u);
    HostReleaseFileRef(file);
    EXPECT_EQ(HostGetFileInfo(file), 0u);
    EXPECT_EQ(HostOpenFileRef((path + ".missing").c_str(), 0, 0, 0), 0) << "no file, no reference";
}

TEST_F(ClipsTest, AClipHoldsItsFileUntilItsLastReferenceGoes) {
    FileRef file = HostOpenFileRef(Wave("b.wav").c_str(), 0, 0, 0);
    ClipId clip = HostCreateClip(file, nullptr);
    ASSERT_NE(clip, 0);
    EXPECT_EQ(HostGetClipRecord(clip)->refCount, 1);
    HostRetainClip(clip);
    // The count goes 1, 2, 1 here, so the clip and its file must both survive this dispose.
    HostDisposeClip(clip);
    EXPECT_NE(HostGetClipRecord(clip), nullptr);
    EXPECT_EQ(HostGetClipFile(clip), file);
    EXPECT_NE(HostGetFileInfo(file), 0u);
    HostDisposeClip(clip);
    EXPECT_EQ(HostGetClipRecord(clip), nullptr);
    EXPECT_EQ(HostGetClipFlags(clip), 0);
    // The test made no release of the file itself: the count from the open had passed to the clip.
    EXPECT_EQ(HostGetFileInfo(file), 0u) << "the clip's release gave up its file";
}

TEST_F(ClipsTest, FilesWithoutADiskFileHaveTheirOwnIdentity) {
    // With an empty path there is nothing on disk to compare, so the identity number tells the two
    // references apart.
    FileRef a = HostOpenFileRef("", 101, 0, kTypeCOLR);
    FileRef b = HostOpenFileRef("", 102, 0, kTypeCOLR);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    // The handle stays locked while the pointer into it is in use.
    auto* info = static_cast<HostFileInfo*>(HostLockHandle(HostGetFileInfo(a)));
    EXPECT_EQ(int32_t{info->identity}, 101);
    EXPECT_EQ(TypeCode{info->fileType}, kTypeCOLR);
    HostUnlockHandle(HostGetFileInfo(a));
    MediaInfo media;
    EXPECT_EQ(HostGetMediaInfo(a, &media, 1), kErrNone);
    ClipId clip = HostCreateClip(a, nullptr);
    EXPECT_EQ(HostGetClipFlags(clip), kClipHasVideo);
    char name[32];
    // Starts at 9 so that the 0 checked below must come from the call.
    uint8_t flag = 9;
    HostGetClipName(clip, name, &flag);
    EXPECT_STREQ(name, "Colour matte");
    EXPECT_EQ(flag, 0);
    HostDisposeClip(clip);
    // No clip took this reference, so it is released by hand; the other one went with its clip.
    HostReleaseFileRef(b);
}

TEST_F(ClipsTest, AClipIsNamedAfterItsFileAndNumberedAmongClipsOfThatName) {
    ClipId first = ClipOf(Wave("one/Beach Walk.wav"));
    // Another directory, another case and another spelling of the extension: the name alone,
    // without extension and regardless of case, decides the numbering.
    ClipId second = ClipOf(Wave("two/beach walk.WAV"));
    ClipId other = ClipOf(Wave("Harbour.wav"));
    ClipId longName = ClipOf(Wave("A very long name of a media file, longer than the host keeps.wav"));
    EXPECT_STREQ(HostGetClipRecord(first)->name, "Beach Walk");
    EXPECT_STREQ(HostGetClipRecord(second)->name, "beach walk");
    EXPECT_EQ(HostGetClipRecord(first)->clipNumber, 0) << "the only clip of a name shows no number";
    EXPECT_EQ(HostGetClipRecord(second)->clipNumber, 1) << "the same name, case-blind";
    EXPECT_EQ(HostGetClipRecord(other)->clipNumber, 0);
    EXPECT_EQ(std::strlen(HostGetClipRecord(longName)->name), 31u);
    EXPECT_EQ(std::string(HostGetClipRecord(longName)->name), std::string("A very long name of a media fil"));

    ClipId copy = HostDuplicateClip(first);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, first);
    // Numbers 0 and 1 are in use for this name, so the duplicate gets 2.
    EXPECT_EQ(HostGetClipRecord(copy)->clipNumber, 2);
    EXPECT_EQ(HostGetClipRecord(copy)->refCount, 1);
    EXPECT_EQ(HostGetClipFile(copy), HostGetClipFile(first));
    // Set on the copy alone; the original's marker must stay unset, which reads as -1.
    HostSetClipMarker(copy, 0, 5, 30);
    EXPECT_EQ(HostGetClipMarker(first, 0, 600), -1) << "a duplicate has its own record";

    for (ClipId c : {first, second, other, longName, copy}) HostDisposeClip(c);
}

TEST_F(ClipsTest, MediaGiveTheClipItsFlagsLengthAndSpeed) {
    ClipId clip = ClipOf(Wave("sound.wav", 2.0));
    HostClipRecord* r = HostGetClipRecord(clip);
    EXPECT_EQ(r->flags, kClipHasAudio);
    EXPECT_EQ(r->speed, 100);
    // Lengths are stored in 1/600 s: 2 s are 1200 ticks, and 1200 * 30 / 600 = 60 frames at 30 per
    // second.
    EXPECT_EQ(r->length, 1200);
    EXPECT_EQ(HostGetClipLength(clip, 30), 60);
    EXPECT_EQ(HostGetClipLength(clip, 600), 1200);
    EXPECT_EQ(HostGetClipSpeed(clip), 100);
    EXPECT_FALSE(HostIsClipReversed(clip));
    // The reversed state is a bit in the record, separate from the speed, which was 100 above.
    r->attributeBits |= kClipReversed;
    EXPECT_TRUE(HostIsClipReversed(clip));
    HostSetClipMark(clip, 1);
    EXPECT_EQ(HostGetClipMark(clip), 1);
    HostDisposeClip(clip);
}

TEST_F(ClipsTest, MarkerTimesConvertBetweenTimeScales) {
    struct Case {
        int32_t ticks;      // stored, 1/600 s
        int16_t scale;
        int32_t shown;      // ticks * scale / 600, truncated
    };
    // The pairs sit on both sides of a frame boundary: 619 * 30 / 600 is 30.95 and gives 30, while
    // 620 gives exactly 31. The -1 of an unset marker must pass through unscaled, since -1 * 30 /
    // 600 would truncate to 0 and look like a marker at the start.
    const Case cases[] = {
        {600, 30, 30}, {619, 30, 30}, {620, 30, 31}, {600, 25, 25}, {623, 24, 24},
        {625, 24, 25}, {1, 30, 0},    {0, 30, 0},    {-1, 30, -1},  {0x400000, 30, 0x400000 / 20},
    };
    ClipId clip = ClipOf(Wave("m.wav"));
    for (const Case& c : cases) {
        int32_t markers[12];
        // The other slots are set to -1, so reading a wrong slot would give -1 instead of the
        // expected time.
        for (int32_t& m : markers) m = -1;
        markers[3] = c.ticks;
        HostClipRecord* r = HostGetClipRecord(clip);
        std::memcpy(r->markers, markers, sizeof markers);
        EXPECT_EQ(HostGetClipMarker(clip, 3, c.scale), c.shown) << c.ticks << " at " << c.scale;
    }
    HostSetClipMarker(clip, 2, 10, 25);
    // 10 frames at 25 per second are 10 * 600 / 25 = 240 ticks, which convert back to 10 without
    // loss.
    EXPECT_EQ(HostGetClipRecord(clip)->markers[2], 240);
    EXPECT_EQ(HostGetClipMarker(clip, 2, 25), 10);
    // Storing -1 clears the marker; it is kept as it is and not scaled to ticks.
    HostSetClipMarker(clip, 2, -1, 25);
    EXPECT_EQ(HostGetClipMarker(clip, 2, 600), -1);
    // The record has twelve markers, so 11 is the last valid index and 12 reads as unset.
    EXPECT_EQ(HostGetClipMarker(clip, 12, 600), -1) << "no such marker";
    HostDisposeClip(clip);
}

TEST_F(ClipsTest, DurationCountsTheFramesFromInToOutInclusive) {
    ClipId clip = ClipOf(Wave("d.wav", 1.0));
    EXPECT_EQ(HostGetClipDuration(clip, 30), 30) << "no in and out: the media's length";
    EXPECT_EQ(HostGetClipDefaultTime(clip, 600), 0);
    HostSetClipMarker(clip, 0, 10, 30);
    HostSetClipMarker(clip, 1, 19, 30);
    // Markers 0 and 1 are the in and out points. Both end frames count: 19 - 10 + 1 = 10.
    EXPECT_EQ(HostGetClipDuration(clip, 30), 10);
    // The markers are stored as 200 and 380 ticks. At 25 per second these are 8.33 and 15.83,
    // truncated to 8 and 15, and 15 - 8 + 1 = 8. Scaling the 10 frames directly would not show
    // this rounding of each end.
    EXPECT_EQ(HostGetClipDuration(clip, 25), 8);   // frames 8 to 15 at 25 fps
    EXPECT_EQ(HostGetClipDefaultTime(clip, 30), 10);
    HostDisposeClip(clip);
}

TEST_F(ClipsTest, ReferencesCountedInTheCensusAndLeftToTheHost) {
    std::string path = Wave("c.wav");
    FileRef known = HostOpenFileRef(path.c_str(), 0, 0, 0);
    EXPECT_EQ(kv::TakeCensus().fileRefs, baseline_.fileRefs) << "nobody took the reference yet";
    Handle record = HostFindOpenFile(path.c_str(), 0, 0, 0);
    ASSERT_NE(record, 0u);
    EXPECT_EQ(static_cast<HostOpenFileRecord*>(HostHandlePtr(record))->fileRef, known);
    // Differs by a "." step and by case, and must still match the open file.
    std::string otherSpelling = std::filesystem::path(path).parent_path().string() + "/./C.WAV";
    EXPECT_NE(HostFindOpenFile(otherSpelling.c_str(), 0, 0, 0), 0u) << "the same file, spelt otherwise";
    EXPECT_EQ(HostFindOpenFile(path.c_str(), 0, 0, kTypeLIBR), 0u) << "another type";
    // Releasing a reference that was opened but not retained also forgets the file. The lookups
    // before it added no count, or the file would still be found.
    HostReleaseFileRef(known);
    EXPECT_EQ(HostFindOpenFile(path.c_str(), 0, 0, 0), 0u);
}

TEST_F(ClipsTest, AnOpenFileHasOneCountedReference) {
    std::string path = Wave("one.wav");
    FileRef first = HostOpenFileRef(path.c_str(), 0, 0, 0);
    ClipId clip = HostCreateClip(first, nullptr);  // takes the first open's count
    std::string otherSpelling = std::filesystem::path(path).parent_path().string() + "/./ONE.WAV";
    FileRef second = HostOpenFileRef(otherSpelling.c_str(), 0, 0, 0);
    EXPECT_EQ(second, first) << "the same file, opened again";
    // This takes the second open's count. Together with the clip's that makes 2, on what the
    // census still sees as one reference.
    HostRetainFileRef(second);
    EXPECT_EQ(static_cast<HostFileInfo*>(HostHandlePtr(HostGetFileInfo(first)))->refCount, 2);
    EXPECT_EQ(kv::TakeCensus().fileRefs, baseline_.fileRefs + 1);
    Handle open = HostFindOpenFile(path.c_str(), 0, 0, 0);
    ASSERT_NE(open, 0u);
    EXPECT_EQ(static_cast<HostOpenFileRecord*>(HostHandlePtr(open))->fileRef, first);

    FileRef untaken = HostOpenFileRef(path.c_str(), 0, 0, 0);  // given up without being taken
    // An open that nobody took must leave the count at 2. The clip's dispose then brings it to 1
    // and the last release to 0; a count lost here would forget the file while the second open
    // still holds it.
    HostReleaseFileRef(untaken);
    HostDisposeClip(clip);
    EXPECT_NE(HostFindOpenFile(path.c_str(), 0, 0, 0), 0u) << "still held by the second open";
    HostReleaseFileRef(second);
    EXPECT_EQ(HostGetFileInfo(first), 0u);
    EXPECT_EQ(HostFindOpenFile(path.c_str(), 0, 0, 0), 0u);
}

// One file reached through links, a repaired spelling or a replaced file
// keeps its one reference; a directory link pointed elsewhere names another file.
TEST_F(ClipsTest, EverySpellingOfAnOpenFileFindsItsReference) {
    namespace fs = std::filesystem;
    const std::string path = Wave("real/e.wav");
    // A file of the same name in another directory, needed at the end when the link is pointed
    // there.
    Wave("other/e.wav");
    const std::string real = dir_.file("real");
    fs::create_directory_symlink(real, dir_.file("linked"));
    fs::create_symlink(path, dir_.file("e-link.wav"));
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
    ASSERT_GT(file, 0);
    // Takes the first count, so that the releases in the loop do not forget the file between
    // spellings.
    HostRetainFileRef(file);
    // Through the directory link, through the file link, through the directory link with another
    // case, and by way of a parent step.
    const std::string spellings[] = {dir_.file("linked/e.wav"), dir_.file("e-link.wav"), dir_.file("linked/E.WAV"),
                                     dir_.file("other/../real/e.wav")};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        Handle open = HostFindOpenFile(spelling.c_str(), 0, 0, 0);
        ASSERT_NE(open, 0u);
        EXPECT_EQ(static_cast<HostOpenFileRecord*>(HostHandlePtr(open))->fileRef, file);
        FileRef again = HostOpenFileRef(spelling.c_str(), 0, 0, 0);
        EXPECT_EQ(again, file);
        // Gives up this open without having taken it, leaving the one count of the test.
        HostReleaseFileRef(again);
    }

    // A save replaces the file by a rename: the new file at the path is the open one.
    Wave("real/e-new.wav", 2.0);
    // The path now leads to a different file on disk, so a match that rested on the old file's
    // disk identity alone would fail below.
    fs::rename(dir_.file("real/e-new.wav"), path);
    EXPECT_NE(HostFindOpenFile(path.c_str(), 0, 0, 0), 0u);
    EXPECT_NE(HostFindOpenFile(dir_.file("linked/e.wav").c_str(), 0, 0, 0), 0u);

    // Removes the link itself and not the directory it leads to; the same spelling is then made to
    // reach the other file.
    fs::remove(dir_.file("linked"));
    fs::create_directory_symlink(dir_.file("other"), dir_.file("linked"));
    EXPECT_EQ(HostFindOpenFile(dir_.file("linked/e.wav").c_str(), 0, 0, 0), 0u) << "the link now leads elsewhere";
    FileRef other = HostOpenFileRef(dir_.file("linked/e.wav").c_str(), 0, 0, 0);
    EXPECT_NE(other, file);
    HostReleaseFileRef(other);
    HostReleaseFileRef(file);
}

// A library of 66,000 entries naming one clip holds 66,000 references to it.
TEST_F(ClipsTest, CountsGoPastSixteenBits) {
    // More than the 65,535 that a 16-bit count can hold.
    constexpr int kHolders = 66000;
    FileRef file = HostOpenFileRef(Wave("many.wav").c_str(), 0, 0, 0);
    ClipId clip = HostCreateClip(file, nullptr);
    ASSERT_NE(clip, 0);
    for (int i = 0; i < kHolders; ++i) {
        HostRetainClip(clip);
        HostRetainFileRef(file);
    }
    // The real count is 66,001 by now, so it has to be kept outside this 16-bit field, which shows
    // the count no higher than its maximum.
    EXPECT_EQ(HostGetClipRecord(clip)->refCount, UINT16_MAX) << "the record's field stops at its top";
    for (int i = 0; i < kHolders; ++i) {
        HostDisposeClip(clip);
        HostReleaseFileRef(file);
    }
    ASSERT_NE(HostGetClipRecord(clip), nullptr);
    // With 66,000 releases against 66,001 counts one is left. Had the count itself stopped at
    // 65,535, the clip would have been freed during the loop.
    EXPECT_EQ(HostGetClipRecord(clip)->refCount, 1);
    HostDisposeClip(clip);
    EXPECT_EQ(HostGetClipRecord(clip), nullptr);
    EXPECT_EQ(HostGetFileInfo(file), 0u);
}

// 65,535 clip records of one file, and the file record of the library besides.
TEST_F(ClipsTest, EveryClipIdOfOneFileAndTheNextCreationFails) {
    FileRef file = HostOpenFileRef(Wave("all.wav").c_str(), 0, 0, 0);
    // The test holds a count of its own, so the file outlives the disposal of all the clips and
    // goes with the release at the end.
    HostRetainFileRef(file);
    std::vector<ClipId> clips;
    for (;;) {
        ClipId clip = HostCreateClip(file, nullptr);
        // Id 0 means that the creation failed, and running out of ids is what ends this loop.
        if (!clip) break;
        clips.push_back(clip);
    }
    ASSERT_EQ(clips.size(), 65535u) << "every 16-bit id but 0";
    EXPECT_EQ(HostGetClipRecord(clips.front())->clipNumber, 0);
    // Numbers for one name start at 0, so the 65,535th clip has 65534.
    EXPECT_EQ(HostGetClipRecord(clips.back())->clipNumber, 65534) << "one more than the highest number of the name";
    EXPECT_EQ(HostDuplicateClip(clips.front()), 0) << "no id left: that one creation fails";
    HostDisposeClip(clips.back());
    ClipId again = HostCreateClip(file, nullptr);
    ASSERT_NE(again, 0);
    EXPECT_EQ(HostGetClipRecord(again)->clipNumber, 65534) << "the highest live number was 65533";
    // Puts the new clip in the place of the disposed one, so that the cleanup loop disposes each
    // live clip once.
    clips.back() = again;
    for (ClipId clip : clips) HostDisposeClip(clip);
    EXPECT_NE(HostGetFileInfo(file), 0u);
    HostReleaseFileRef(file);
    EXPECT_EQ(HostGetFileInfo(file), 0u);
}

TEST_F(ClipsTest, FileSpecStampAndModifiedFlag) {
    std::string path = Wave("s.wav");
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, kTypeWAVE);
    FileSpec spec;
    HostGetFileSpec(file, &spec);
    EXPECT_STREQ(spec.path, path.c_str());
    const uint8_t stamp[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    HostSetFileStamp(file, stamp);
    auto* info = static_cast<HostFileInfo*>(HostHandlePtr(HostGetFileInfo(file)));
    EXPECT_EQ(std::memcmp(info->stamp, stamp, 12), 0);
    EXPECT_EQ(HostIsFileModified(file), 0);
    HostSetFileModified(file, 1);
    EXPECT_EQ(HostIsFileModified(file), 1);
    EXPECT_EQ(HostIsFileModified(-1), 0);
    HostSetFileModified(-1, 1);
    EXPECT_EQ(HostIsFileModified(-1), 1) << "the untitled document has a flag of its own";
    // Clears the untitled document's flag, which belongs to no file and so would not go away with
    // the release below.
    HostSetFileModified(-1, 0);

    std::string moved = Wave("moved/s2.wav", 3.0);
    FileSpec to{};
    std::strcpy(to.path, moved.c_str());
    // Points the existing reference at another file: the media read afterwards has the new length,
    // 3 s * 600 = 1800 ticks, while the type given at the open stays.
    HostSetFileSpec(file, &to);
    MediaInfo media;
    EXPECT_EQ(HostGetMediaInfo(file, &media, 1), kErrNone);
    EXPECT_EQ(media.length, 1800);
    EXPECT_EQ(HostGetFileType(file), kTypeWAVE);
    HostReleaseFileRef(file);
}

TEST_F(ClipsTest, CapacityLimitsTheLiveFileReferences) {
    // Room for two more open files. Each new file uses one place and its last release gives it
    // back, so the third open returns 0 although its file exists.
    kv::SetCapacityLeft(2);
    EXPECT_EQ(HostGetCapacityLeft(), 2);
    FileRef a = HostOpenFileRef(Wave("cap1.wav").c_str(), 0, 0, 0);
    FileRef b = HostOpenFileRef(Wave("cap2.wav").c_str(), 0, 0, 0);
    EXPECT_EQ(HostGetCapacityLeft(), 0);
    EXPECT_EQ(HostOpenFileRef(Wave("cap3.wav").c_str(), 0, 0, 0), 0);
    HostReleaseFileRef(a);
    EXPECT_EQ(HostGetCapacityLeft(), 1);
    HostReleaseFileRef(b);
}

TEST_F(ClipsTest, MisuseOfClipsAndFilesFailsLoudly) {
    FileRef file = HostOpenFileRef("", 7, 0, kTypeCOLR);
    ClipId clip = HostCreateClip(file, nullptr);
    // The clip's last release also gives up its file, so both the clip and the file reference are
    // dead for the checks below.
    HostDisposeClip(clip);
    // A death test runs its statement in a child process, so the failing call does not end this
    // test.
    EXPECT_DEATH(HostDisposeClip(clip), "HostDisposeClip: not a live clip");
    EXPECT_DEATH(HostRetainClip(clip), "HostRetainClip: not a live clip");
    EXPECT_DEATH(HostReleaseFileRef(file), "HostReleaseFileRef: not a live file reference");
    HostReleaseFileRef(-1);  // the untitled document: nothing to release
}

}  // namespace
