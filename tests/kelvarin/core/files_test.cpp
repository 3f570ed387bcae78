// Paths as the module writes them, and reading files through the host.
#include "support/host_fixture.h"

#include <kelvarin/host.h>
#include <kelvarin/media_writer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Checks the host's file functions from the caller's side: whether a path names a file, how a path
// is cut, which type a file gets and how an open file is read. googletest builds a new fixture
// object per test, so each test works in its own directory with its own sample files. Reading
// takes two steps: a path yields a FileRef, and opening that yields a number for read, seek and
// length calls. Closing goes by the reference, and the census of open files is compared with
// baseline_ to show that nothing stays open.
class FilesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::filesystem::create_directories(dir_.path() + "/Media/Sub");
        std::ofstream(dir_.file("Media/Sub/Take One.WAV")) << "x";
        // On Linux a backslash is an ordinary name character, so this makes one file in Sub and no
        // directory called "old". The path cases depend on that difference.
        std::ofstream(dir_.file("Media/Sub/old\\take.wav")) << "x";
    }
    // dir_'s path in DOS form: backslashes and a drive letter.
    std::string Dos(const std::string& linux) {
        // /tmp/a.wav becomes C:\tmp\a.wav. A backslash already in a name would look like a
        // separator afterwards, so pass paths without one.
        std::string dos = "C:" + linux;
        for (char& c : dos) {
            if (c == '/') c = '\\';
        }
        return dos;
    }
    TempDir dir_;
};

TEST_F(FilesTest, PathsTakeBothSeparatorsADriveLetterAndAnyCase) {
    std::string root = dir_.path();
    struct Case {
        std::string path;
        bool exists;
    };
    // Letter case is ignored in directory names as well as in the file name, as the /media/sub row
    // shows. The "c:" row shows that a drive letter may be followed by forward slashes.
    const Case cases[] = {
        {root + "/Media/Sub/Take One.WAV", true},
        {Dos(root + "/Media/Sub/Take One.WAV"), true},
        // Without a drive letter a path is this system's own: '\' is part of a name.
        {root + "\\Media\\Sub/Take One.WAV", false},
        {root + "/Media/Sub/old\\take.wav", true},
        {root + "/Media/Sub/OLD\\Take.WAV", true},
        {root + "/Media/Sub/old/take.wav", false},
        {root + "/Media/Sub/take one.wav", true},
        {root + "/media/sub/TAKE ONE.wav", true},
        {"c:" + root + "/Media/Sub/Take One.WAV", true},
        {root + "/Media/Sub/Take Two.wav", false},
        {root + "/Media/Sub", false},  // a directory is no file
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HostFileExists(c.path.c_str(), 0, 0, 0) != 0, c.exists) << c.path;
}

TEST_F(FilesTest, PathPartsAreCutAtTheSeparatorsOfTheirForm) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* directory;
        const char* withoutExtension;
        const char* withoutFileName;
    };
    // HostPathDirectory and HostStripFileName differ at the edges: for C:\ROOT.WAV the first keeps
    // the root's backslash and the second leaves "C:", and for a bare name the first gives "." and
    // the second an empty string. An extension starts at the last dot of the file name, so a.b.wav
    // becomes a.b, while the dot in dir.d and the leading dot of .hidden do not count.
    const Case cases[] = {
        {"C:\\MEDIA\\BEACH.AVI", "BEACH.AVI", "C:\\MEDIA", "C:\\MEDIA\\BEACH", "C:\\MEDIA"},
        {"/tmp/clips/a.b.wav", "a.b.wav", "/tmp/clips", "/tmp/clips/a.b", "/tmp/clips"},
        {"C:\\ROOT.WAV", "ROOT.WAV", "C:\\", "C:\\ROOT", "C:"},
        {"name.wav", "name.wav", ".", "name", ""},
        {"C:\\DIR\\*.*", "*.*", "C:\\DIR", "C:\\DIR\\*", "C:\\DIR"},
        {"dir.d/file", "file", "dir.d", "dir.d/file", "dir.d"},
        {"/x/.hidden", ".hidden", "/x", "/x/.hidden", "/x"},
        // '\' separates only in a DOS path: elsewhere it is a character of the name.
        {"/tmp/old\\take.wav", "old\\take.wav", "/tmp", "/tmp/old\\take", "/tmp"},
        {"moved\\drone.mkv", "moved\\drone.mkv", ".", "moved\\drone", ""},
        {"/tmp/dir\\", "dir\\", "/tmp", "/tmp/dir\\", "/tmp"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(HostPathFileName(c.path), c.fileName) << c.path;
        char out[260];
        HostPathDirectory(c.path, out);
        EXPECT_STREQ(out, c.directory) << c.path;
        // The strip functions edit the buffer in place, so the path is copied in again before each
        // one. Without that, HostStripFileName would start from the name already shortened.
        std::strcpy(out, c.path);
        HostStripExtension(out);
        EXPECT_STREQ(out, c.withoutExtension) << c.path;
        std::strcpy(out, c.path);
        HostStripFileName(out);
        EXPECT_STREQ(out, c.withoutFileName) << c.path;
    }
}

TEST_F(FilesTest, TypesComeFromTheBytesThenTheExtension) {
    kv::WaveSpec wave;
    kv::AviSpec avi;
    kv::StillSpec still;
    // These three names mislead on purpose: .bin and .dat do not tell the type, and picture.avi
    // holds a still, so a right answer has to come from the content.
    ASSERT_TRUE(kv::WriteWaveFile(dir_.file("sound.bin"), wave));
    ASSERT_TRUE(kv::WriteAviFile(dir_.file("movie.dat"), avi));
    ASSERT_TRUE(kv::WriteStillFile(dir_.file("picture.avi"), still));
    std::ofstream(dir_.file("library.xyz"), std::ios::binary) << "lbmQ" << std::string(8, '\0');
    std::ofstream(dir_.file("project.txt")) << "KVPROJ 1\nend\n";
    std::ofstream(dir_.file("notes.txt")) << "hello\n";
    std::ofstream(dir_.file("old.lib")) << "hello\n";
    std::ofstream(dir_.file("unknown.zzz")) << "hello\n";
    struct Case {
        const char* name;
        TypeCode type;
    };
    // project.txt and notes.txt share an extension, so the project's first line decides between
    // them. notes.txt, old.lib and unknown.zzz hold the same text, so there the extension decides,
    // and an unknown one gives 0. A missing file gives 0 even with a known extension.
    const Case cases[] = {
        {"sound.bin", kTypeWAVE},    {"movie.dat", kTypeAVIV}, {"picture.avi", kTypeDIBF}, {"library.xyz", kTypeLIBR},
        {"project.txt", kTypePROJ},  {"notes.txt", kTypeTEXT}, {"old.lib", kTypeLIBR},     {"unknown.zzz", 0},
        {"missing.wav", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(HostDetectFileType(dir_.file(c.name).c_str()), c.type) << c.name;
}

TEST_F(FilesTest, ManySmallReadsAreServedFromABuffer) {
    std::vector<uint8_t> bytes(200000);
    // Neighbouring bytes differ and the pattern repeats after 256 bytes, so data from a slightly
    // wrong offset fails the comparison. Byte 1000, for example, is 7000 modulo 256, which is 88.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    std::ofstream(dir_.file("data.bin"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    FileRef file = HostOpenFileRef(dir_.file("data.bin").c_str(), 0, 0, 0);
    int16_t number = HostOpenFile(file, 0);
    ASSERT_GT(number, 0);
    EXPECT_EQ(HostOpenFile(file, 0), number) << "one open per reference";
    EXPECT_EQ(kv::TakeCensus().openFiles, baseline_.openFiles + 1);
    EXPECT_EQ(HostGetFileLength(number), 200000);

    // The counter keeps running, so only the difference counts. Five reads for 200000 bytes means
    // about 40000 bytes at a time on average.
    int64_t before = kv::FileSystemReads();
    std::vector<uint8_t> read(bytes.size());
    for (size_t at = 0; at < bytes.size(); at += 2) ASSERT_EQ(HostRead(number, 2, read.data() + at), kErrNone) << at;
    EXPECT_EQ(read, bytes);
    EXPECT_LE(kv::FileSystemReads() - before, 5) << "100000 reads of 2 bytes";

    uint8_t four[4];
    // With mode 1 the position counts from the start of the file, so the next four bytes must
    // equal bytes 1000 to 1003.
    ASSERT_EQ(HostSetFilePos(number, 1, 1000), kErrNone);
    ASSERT_EQ(HostRead(number, 4, four), kErrNone);
    EXPECT_EQ(std::memcmp(four, bytes.data() + 1000, 4), 0);
    // Two bytes remain at 199998, so seeking there works but a read of four reports the end of the
    // file. Seeking past the length gives that same error, while a negative position or an unknown
    // mode gives kErrSeek.
    EXPECT_EQ(HostSetFilePos(number, 1, 199998), kErrNone);
    EXPECT_EQ(HostRead(number, 4, four), kErrEndOfFile) << "fewer bytes than asked";
    EXPECT_EQ(HostSetFilePos(number, 1, 200001), kErrEndOfFile);
    EXPECT_EQ(HostSetFilePos(number, 1, -1), kErrSeek);
    EXPECT_EQ(HostSetFilePos(number, 9, 0), kErrSeek);
    EXPECT_EQ(HostRead(number, -1, four), kErrRead);
    EXPECT_EQ(HostRead(number, 0, nullptr), kErrNone);
    // Closing ends the number's validity, not the reference's, which is still released below.
    HostCloseFile(file);
    EXPECT_EQ(HostRead(number, 1, four), kErrBadFile);
    EXPECT_EQ(kv::TakeCensus().openFiles, baseline_.openFiles);
    HostReleaseFileRef(file);
}

TEST_F(FilesTest, FilesThatCannotBeOpened) {
    FileRef matte = HostOpenFileRef("", 55, 0, kTypeCOLR);
    EXPECT_LT(HostOpenFile(matte, 0), 0) << "no disk file";
    FileRef file = HostOpenFileRef(dir_.file("Media/Sub/Take One.WAV").c_str(), 0, 0, 0);
    EXPECT_LT(HostOpenFile(file, 1), 0) << "the host opens for reading only";
    // The reference was made while the file existed, so the failure comes from the open itself.
    std::filesystem::remove(dir_.file("Media/Sub/Take One.WAV"));
    EXPECT_LT(HostOpenFile(file, 0), 0) << "the file went away";
    EXPECT_EQ(HostRead(77, 1, &file), kErrBadFile);
    HostReleaseFileRef(matte);
    HostReleaseFileRef(file);
}

// Opening a FIFO for reading waits for a writer: the host must never try.
TEST_F(FilesTest, OnlyRegularFilesAreFiles) {
    std::string fifo = dir_.file("Media/pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, dir_.file("Media/Sub"), std::string("/dev/null")}) {
        EXPECT_FALSE(HostFileExists(path.c_str(), 0, 0, 0)) << path;
        EXPECT_EQ(HostDetectFileType(path.c_str()), 0u) << path;
        EXPECT_EQ(HostOpenFileRef(path.c_str(), 0, 0, 0), 0) << path;
    }

    // A reference whose file was replaced by a FIFO after it was opened.
    std::string take = dir_.file("Media/Sub/Take One.WAV");
    // The path is a regular file when the reference is made, so a check at that moment is not
    // enough: opening and reading media information have to look again. A blocking open of the
    // FIFO would hang the test instead of failing it.
    FileRef file = HostOpenFileRef(take.c_str(), 0, 0, 0);
    ASSERT_NE(file, 0);
    std::filesystem::remove(take);
    ASSERT_EQ(::mkfifo(take.c_str(), 0600), 0);
    EXPECT_LT(HostOpenFile(file, 0), 0);
    MediaInfo media;
    EXPECT_NE(HostGetMediaInfo(file, &media, 1), kErrNone);
    HostReleaseFileRef(file);
}

TEST_F(FilesTest, AReleasedReferenceClosesItsFile) {
    FileRef file = HostOpenFileRef(dir_.file("Media/Sub/Take One.WAV").c_str(), 0, 0, 0);
    HostRetainFileRef(file);
    ASSERT_GT(HostOpenFile(file, 0), 0);
    // This single release closes the file, although HostRetainFileRef was called and HostCloseFile
    // was not.
    HostReleaseFileRef(file);
    EXPECT_EQ(kv::TakeCensus().openFiles, baseline_.openFiles);
}

}  // namespace
