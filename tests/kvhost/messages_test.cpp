// What kvhost run says when a file cannot be imported, opened or saved: the
// file, what is wrong with it and what the user can do, as the alert and the
// failed step say it.
#include "kvhost_run.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The shell returns a non-zero status when the program is missing, so 0 means that ffmpeg was
// found and ran.
bool HaveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// Runs sessions in a way that makes file permissions count even when the tests run as root. Files
// the tests create then belong to root, so whatever the session must reach needs a mode open to
// other users.
class KvhostMessages : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        // Permissions mean nothing to root: the sessions run as an ordinary user then.
        ::chmod(dir_.path().c_str(), 0777);
    }
    // The stream is a temporary that closes at the end of its statement, so the whole script is on
    // disk before kvhost reads it. Each call overwrites the script of the one before.
    KvhostResult RunAsUser(const std::string& script) {
        std::ofstream(dir_.file("script.kvs")) << script;
        return KvhostAsUser({"run", dir_.file("script.kvs")});
    }
    // An ordinary user goes straight to RunKvhost. For root the command goes through setpriv and
    // the shell, and the result is put together by hand in the same form, so tests need not know
    // which way was taken.
    KvhostResult KvhostAsUser(const std::vector<std::string>& args) {
        if (::geteuid() != 0) return RunKvhost(args);
        TempDir capture;
        ::chmod(capture.path().c_str(), 0777);
        // Dropping user and group is not enough: supplementary groups kept from root could still
        // grant access, hence --clear-groups.
        std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                              ShellQuoted(BuildTreePath("bin/kvhost"));
        // The shell splits the command again, so each argument is quoted to stay one word.
        for (const std::string& a : args) command += " " + ShellQuoted(a);
        command += " >" + ShellQuoted(capture.file("out")) + " 2>" + ShellQuoted(capture.file("err"));
        KvhostResult result;
        int raw = std::system(command.c_str());
        // system() gives a wait status, not an exit code, so the code has to be extracted.
        // Anything but a normal exit becomes -1, which matches none of the statuses the tests
        // expect.
        result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
        result.out = FileText(capture.file("out"));
        result.err = FileText(capture.file("err"));
        return result;
    }
    // ASSERT leaves this helper only, not the test that called it; a failed conversion is
    // reported, but the test goes on without the file. The 0644 mode lets the unprivileged user
    // read the result.
    void MakeWithFfmpeg(const std::string& arguments, const std::string& name) {
        std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " " +
                              ShellQuoted(dir_.file(name)) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ::chmod(dir_.file(name).c_str(), 0644);
    }
    // Both names are relative to the session's directory. The mode is set last and replaces
    // whatever the copy had, so perms::none leaves a file that only root can read.
    void Copy(const std::string& from, const std::string& to, std::filesystem::perms perms) {
        std::filesystem::create_directories(std::filesystem::path(dir_.file(to)).parent_path());
        std::filesystem::copy_file(dir_.file(from), dir_.file(to));
        std::filesystem::permissions(dir_.file(to), perms);
    }
};

// Each file that cannot be imported is named, with why and what to do.
TEST_F(KvhostMessages, AnImportThatFailsSaysWhyForEachKindOfFault) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is not installed";
    MakeWithFfmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=0.5 -c:v libx264 -pix_fmt yuv420p", "good.mp4");
    std::string good = FileText(dir_.file("good.mp4"));
    // The first 100 bytes of a real MP4: enough of a beginning to be taken for that kind, with the
    // rest gone.
    std::ofstream(dir_.file("damaged.mp4"), std::ios::binary) << good.substr(0, 100);
    std::ofstream(dir_.file("empty.mov"), std::ios::binary);
    std::string noise;
    // A fixed formula gives the same bytes on every run (13, 151, 38 and so on), so the result
    // cannot change by chance as random data might.
    for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
    std::ofstream(dir_.file("mystery.dat"), std::ios::binary) << noise;
    // 8000 is within the limit of 8192 a side, but 8000 x 8000 is 64,000,000 pixels, over
    // 37,748,736. It is the total that must be refused.
    MakeWithFfmpeg("-f lavfi -i color=c=0x808080:s=8000x8000 -frames:v 1", "huge.png");
    Copy("media/ambience.wav", "locked.wav", std::filesystem::perms::none);
    // Two names of 130 characters and a slash make 261 bytes, already over 259 before the
    // directory in front and the file name are added. One name of that length would exceed the 255
    // bytes common file systems allow.
    const std::string deep = std::string(130, 'd') + "/" + std::string(130, 'e');
    Copy("media/ambience.wav", deep + "/long.wav", std::filesystem::perms(0644));
    // Both levels must be open to the unprivileged user, or the import would fail over permissions
    // instead of length.
    for (const std::string& d : {deep.substr(0, 130), deep}) ::chmod(dir_.file(d).c_str(), 0755);

    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"damaged.mp4", "The media file is damaged: its contents are not what a file of its kind holds."},
        {"empty.mov", "The media file is empty (0 bytes)."},
        {"mystery.dat", "The media file is of a kind the host does not know. Convert it to one it reads"},
        {"huge.png", "The picture is too large: the host decodes at most 8192 pixels a side and 37,748,736 pixels"},
        {"locked.wav", "The media file may not be read: its permissions do not allow it."},
        {deep + "/long.wav", "The path of the media file is too long: the host's file specifications hold at most 259 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The answer comes before the step that raises the alert, because the import needs it
        // ready. Once answered, the failed import does not end the session, hence status 0.
        KvhostResult r = RunAsUser("new\nanswer alert 1\nimport \"" + c.file +
                                   "\"\nlist\n");
        EXPECT_EQ(r.status, 0) << r.err;
        // Searched for as a substring, so a table entry may stop partway through the host's
        // sentence.
        const std::string alert = "alert: The file " + dir_.file(c.file) + " could not be imported. " + c.says;
        EXPECT_NE(r.err.find(alert), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("was not found"), std::string::npos) << r.err;
    }
    // The good file beside them is imported.
    KvhostResult r = RunAsUser("new\nimport good.mp4\nlist\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\tclip\tgood"), std::string::npos) << r.out;
}

// A library whose path the host's file specifications cannot hold is not
// opened (it was read cut short before), and the alert says why.
TEST_F(KvhostMessages, ALibraryWhosePathIsTooLongSaysSo) {
    const std::string deep = std::string(130, 'd') + "/" + std::string(130, 'e') + "/sample.lib";
    Copy("sample.lib", deep, std::filesystem::perms(0644));
    // Length does not depend on who asks, so a plain Run will do here.
    KvhostResult r = Run("answer alert 1\nopen \"" + deep + "\"\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("alert: The library file could not be read. The path is too long: the host's file "
                         "specifications hold at most 259 bytes. Move the file to a folder with a shorter path."),
              std::string::npos)
        << r.err;
    // Besides the alert, the step itself reports that it got no window, and that is what makes the
    // run end with status 2.
    EXPECT_NE(r.err.find("open: no window opened on " + dir_.file(deep)), std::string::npos) << r.err;
}

// A library that may not be read says so, not that it is damaged or no library.
TEST_F(KvhostMessages, ALibraryThatMayNotBeReadSaysSo) {
    Copy("sample.lib", "locked.lib", std::filesystem::perms::none);
    KvhostResult r = KvhostAsUser({"list", dir_.file("locked.lib")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kvhost: " + dir_.file("locked.lib") + " may not be read: its permissions do not allow it"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("alert: The library file could not be read. The file may not be read: its permissions do "
                         "not allow it."),
              std::string::npos)
        << r.err;
    // Guards against treating the locked file as unrecognised, which would open it as an empty
    // library and report success.
    EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("is not a library"), std::string::npos) << r.err;
}

// A directory or a device named where a step wants a file says which it is.
TEST_F(KvhostMessages, ADirectoryOrADeviceIsNamedAsSuch) {
    std::filesystem::create_directories(dir_.file("shoot"));
    // DIR stands for the session's directory, whose path is known only at run time.
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"open shoot\n", "open: DIR/shoot is a directory, not a file: name a file in it"},
        {"new\nclip shoot\n", "clip: DIR/shoot is a directory, not a file"},
        {"new\nimport shoot\n", "import: DIR/shoot is a directory, not a file"},
        {"new\nimport-project shoot 12\n", "import-project: DIR/shoot is a directory, not a file"},
        {"open /dev/null\n", "open: /dev/null is a device, a pipe or another special file, not a file"},
        {"new\nimport /dev/zero\n", "import: /dev/zero is a device, a pipe or another special file, not a file"},
        {"new\nclip nothing.wav\n", "clip: there is no file DIR/nothing.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        KvhostResult r = Run(c.script);
        EXPECT_EQ(r.status, 2);
        std::string says = c.says;
        // Replaces the three letters of DIR with the real path; the /dev entries have none and are
        // compared as they are.
        if (size_t at = says.find("DIR"); at != std::string::npos) says.replace(at, 3, dir_.path());
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
}

// A save into a folder that may not be written says so and where, not that
// the file may not be read; so does the text listing.
TEST_F(KvhostMessages, ASaveIntoAFolderThatMayNotBeWrittenSaysSoAndWhere) {
    // Mode 0555 lets the folder be entered and listed but not written to, so the path resolves and
    // only creating the file fails. Root would pass over that, hence RunAsUser below.
    std::filesystem::create_directories(dir_.file("locked"));
    ::chmod(dir_.file("locked").c_str(), 0555);
    const std::string written = "It could not be written there: the folder it is in, or the file, may not be written to.";
    KvhostResult save = RunAsUser("open sample.lib\nanswer alert 1\nsave locked/copy.lib\n");
    EXPECT_EQ(save.status, 2);
    EXPECT_NE(save.err.find("alert: The library \"" + dir_.file("locked/copy.lib") + "\" could not be saved. " + written),
              std::string::npos)
        << save.err;
    EXPECT_EQ(save.err.find("may not be read"), std::string::npos) << save.err;
    // A folder that refuses the write is no mistake in the step's wording, so no usage hint may
    // appear.
    EXPECT_EQ(save.err.find("(usage:"), std::string::npos) << save.err;

    KvhostResult text = RunAsUser("open sample.lib\nanswer alert 1\nexport locked/list.txt\n");
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.err.find("The text listing could not be saved as " + dir_.file("locked/list.txt") + ". " + written),
              std::string::npos)
        << text.err;
    // The failed save must not leave a partial library behind.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("locked/copy.lib")));
}

}  // namespace
