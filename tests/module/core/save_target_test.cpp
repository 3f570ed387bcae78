// Where a save lands and what it asks first: symbolic and hard links, the
// file's mode and owner, targets that are no file, the question before a
// file is replaced, the question when the file changed on the disk (another
// host saved it), and what dead saves left beside a library.
#include "support/edit_fixture.h"

#include "list_format.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;

class SaveTargetTest : public EditTest {
protected:
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A library file of two clips.
    std::string WriteLibrary(const std::string& name) {
        kv::LibraryDescription library;
        for (uint16_t i = 1; i <= 2; ++i) {
            library.files.push_back({i, "matte" + std::to_string(i) + ".col", kTypeCOLR, {}, 0});
            kv::LibraryClip clip;
            clip.clipId = clip.fileId = i;
            clip.markers[0] = 0;
            clip.markers[1] = 600;
            library.clips.push_back(clip);
            library.items.push_back(kv::ClipItem(i));
        }
        std::string path = dir_.file(name);
        std::string error;
        EXPECT_TRUE(kv::WriteLibraryFile(path, library, &error)) << error;
        return path;
    }
    // What a save that died while it overwrote path in place leaves: its complete copy of whole beside the
    // file, and the file torn half way. The copy's name, made by a process that has ended.
    std::string LeaveDeadOverwrite(const std::string& path, const std::string& whole, const std::string& tag) {
        pid_t dead = fork();
        if (dead == 0) _exit(0);
        waitpid(dead, nullptr, 0);
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0);
        std::string restore = path + ".restore-" + std::to_string(dead) + "-" + std::to_string(st.st_ino) + "-" + tag;
        std::ofstream(restore, std::ios::binary) << whole;
        std::fstream torn(path, std::ios::binary | std::ios::in | std::ios::out);
        torn.write(whole.data(), static_cast<std::streamsize>(whole.size() / 2));
        return restore;
    }
    // The next open finishes that overwrite: the library reads whole, holds whole, and the copy is gone.
    void ExpectFinishedAtOpen(const std::string& path, const std::string& whole, const std::string& restore) {
        kv::ClearJournal();
        HWND reopened = OpenLibrary(path.c_str());
        EXPECT_NE(FormatTree(WindowList(reopened)).find("finished"), std::string::npos);
        HostCloseWindow(reopened);
        EXPECT_EQ(Alerts(kAlertStrings, kAlertCannotRead), 0) << "the library reads whole";
        EXPECT_TRUE(Bytes(path) == whole);
        EXPECT_FALSE(fs::exists(restore));
    }
    // The window with one more entry, named name, and modified.
    void Change(HWND window, const std::string& name) {
        AppendNamed(Instance(window)->items, name);
        Refill(window);
        HostSetFileModified(Instance(window)->fileRef, 1);
    }
    void SaveAs(HWND window, const std::string& path) {
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        Command(window, kCmdSaveAs);
    }
    // The tree of the library file at path, as `kvhost list` prints it; read from a copy, as a window
    // that is open on the file itself stays open.
    std::string Tree(const std::string& path) {
        std::string copy = dir_.file("look.lib");
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << Bytes(path);
        HWND window = OpenLibrary(copy.c_str());
        std::string tree = FormatTree(WindowList(window));
        HostCloseWindow(window);
        fs::remove(copy);
        return tree;
    }
    static bool Saved() {
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::HostCall && e.text == "SaveLibraryWindow") return true;
        }
        return false;
    }
    bool Modified(HWND window) { return HostIsFileModified(Instance(window)->fileRef) != 0; }
    // The files under folder a save left: temporary files and copies.
    static std::vector<std::string> SaveFilesUnder(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            std::string name = it->path().filename().string();
            if (name.find(".saving-") != std::string::npos || name.find(".restore-") != std::string::npos)
                out.push_back(it->path().string());
        }
        return out;
    }
    std::vector<std::string> Leftovers() {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            std::string name = entry.path().filename().string();
            if (name.find(".saving-") != std::string::npos || name.find(".restore-") != std::string::npos)
                out.push_back(name);
        }
        return out;
    }
};

TEST_F(SaveTargetTest, ASymbolicLinkIsFollowedAndHardLinksAreKept) {
    struct Case {
        const char* name;
        const char* link;  // how the document's path reaches the library file
    };
    const Case cases[] = {
        {"an absolute symbolic link", "symlink"},
        {"a relative symbolic link to a symbolic link", "chain"},
        {"a second hard link", "hard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string real = WriteLibrary(std::string("real-") + c.link + ".lib");
        std::string opened = dir_.file(std::string("opened-") + c.link + ".lib");
        std::string link = c.link;
        if (link == "symlink") fs::create_symlink(real, opened);
        if (link == "chain") {
            fs::create_symlink(fs::path(real).filename(), opened + ".via");
            fs::create_symlink(fs::path(opened + ".via").filename(), opened);
        }
        if (link == "hard") fs::create_hard_link(real, opened);
        struct stat before {};
        ASSERT_EQ(stat(real.c_str(), &before), 0);

        HWND window = OpenLibrary(opened.c_str());
        Change(window, "added");
        kv::ClearJournal();
        Command(window, kCmdSave);
        EXPECT_TRUE(Saved());
        EXPECT_FALSE(Modified(window));
        HostCloseWindow(window);

        struct stat after {};
        ASSERT_EQ(stat(real.c_str(), &after), 0);
        if (link == "hard") {
            struct stat other {};
            ASSERT_EQ(stat(opened.c_str(), &other), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file was written in place";
            EXPECT_EQ(other.st_ino, after.st_ino);
            EXPECT_EQ(after.st_nlink, 2u);
        } else {
            EXPECT_TRUE(fs::is_symlink(opened)) << "the link stays a link";
        }
        EXPECT_NE(Tree(real).find("added"), std::string::npos) << "the linked file got the edit";
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

TEST_F(SaveTargetTest, ModeGroupAndOwnerAreKept) {
    std::string path = WriteLibrary("kept.lib");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 4321, 8765), 0);
    }
    HWND window = OpenLibrary(path.c_str());
    Change(window, "added");
    Command(window, kCmdSave);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 8765u);
    }
    // A new file gets what any new file gets under the umask.
    mode_t mask = umask(022);
    SaveAs(window, dir_.file("new.lib"));
    umask(mask);
    ASSERT_EQ(stat(dir_.file("new.lib").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, WhatIsNoRegularFileIsRefusedAndTheAlertSaysWhy) {
    std::string fifo = dir_.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string socketPath = dir_.file("socket");
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::string device = dir_.file("null");
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_directories(dir_.file("folder.lib"));
    fs::create_symlink(fifo, dir_.file("link-to-pipe.lib"));
    struct Case {
        std::string path;
        int16_t alert;
        fs::file_type kind;  // what the path still is afterwards
    };
    std::vector<Case> cases = {
        {fifo, kSaveNotAFile, fs::file_type::fifo},
        {socketPath, kSaveNotAFile, fs::file_type::socket},
        {dir_.file("folder.lib"), kSaveIsAFolder, fs::file_type::directory},
        {dir_.file("link-to-pipe.lib"), kSaveNotAFile, fs::file_type::fifo},
    };
    if (haveDevice) cases.push_back({device, kSaveNotAFile, fs::file_type::character});
    HWND window = OpenLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Change(window, "x");
        kv::ClearJournal();
        AnswerAlert(1, false);
        SaveAs(window, c.path);
        EXPECT_EQ(Alerts(kSaveAlertStrings, c.alert), 1);
        EXPECT_FALSE(Saved());
        EXPECT_TRUE(Modified(window));
        EXPECT_EQ(fs::status(c.path).type(), c.kind);
        std::string text;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::Alert) text = e.text;
        }
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    close(sock);
    HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, SaveAsOntoAnotherFileAsksFirst) {
    struct Case {
        const char* name;
        bool untitled;  // the first Save of an untitled library asks for the path too
        int answer;     // 1 replaces, 2 keeps the file
    };
    const Case cases[] = {
        {"Save As, OK", false, 1},
        {"Save As, Cancel", false, 2},
        {"first Save of an untitled library, OK", true, 1},
        {"first Save of an untitled library, Cancel", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string other = WriteLibrary("other.lib");
        std::string earlier = Bytes(other);
        HWND window = c.untitled ? OpenLibrary() : OpenLibrary(WriteLibrary("mine.lib").c_str());
        Change(window, "mine");
        kv::ClearJournal();
        AnswerAlert(c.answer);
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, other), w16::PressAction(IDOK)});
        Command(window, c.untitled ? kCmdSave : kCmdSaveAs);
        EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveReplaceQuestion), 1);
        EXPECT_EQ(Saved(), c.answer == 1);
        EXPECT_EQ(Modified(window), c.answer != 1);
        if (c.answer == 1) {
            EXPECT_NE(Tree(other).find("mine"), std::string::npos);
        } else {
            EXPECT_EQ(Bytes(other), earlier) << "Cancel keeps the file";
        }
        HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
        HostCloseWindow(window);
    }
    // Save As onto the document's own file, unchanged on the disk, asks nothing.
    std::string own = WriteLibrary("own.lib");
    HWND window = OpenLibrary(own.c_str());
    Change(window, "again");
    kv::ClearJournal();
    SaveAs(window, own);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveReplaceQuestion) + Alerts(kSaveAlertStrings, kSaveChangedQuestion), 0);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, TheQuestionIsAnAlertWithOkAndCancelThatNamesTheFile) {
    std::string other = WriteLibrary("other.lib");
    HWND window = OpenLibrary();
    Change(window, "mine");
    std::string text;
    bool buttons = false;
    w16::ScriptDialog(kv::kAlertDialog + 1, {w16::CallAction([&](HWND alert) {
                                                 char shown[512] = {};
                                                 GetDlgItemText(alert, kv::kDialogMessageText, shown, sizeof shown);
                                                 text = shown;
                                                 buttons = GetDlgItem(alert, IDOK) && GetDlgItem(alert, IDCANCEL);
                                                 fs::create_directories(BuildTreePath("pictures"));
                                                 UpdateWindow(alert);
                                                 w16::SaveWindowPng(alert, BuildTreePath("pictures/replace_question.png"));
                                             }),
                                             w16::PressAction(IDCANCEL)});
    SaveAs(window, other);
    EXPECT_NE(text.find("\"" + other + "\" already exists"), std::string::npos) << text;
    EXPECT_TRUE(buttons);
    HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, SaveAsksWhenTheFileChangedOnTheDisk) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;  // null: no change, no question
        int answer;
    };
    const auto appendByte = [](const std::string& path) { std::ofstream(path, std::ios::app) << 'x'; };
    const auto touch = [](const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        utimbuf times{st.st_atime, st.st_mtime + 5};
        utime(path.c_str(), &times);
    };
    const auto replace = [](const std::string& path) {
        std::string bytes = Bytes(path);
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << bytes;
    };
    const Case cases[] = {
        {"unchanged", nullptr, 0},
        {"grown", appendByte, 2},
        {"touched, Cancel", touch, 2},
        {"touched, OK", touch, 1},
        {"replaced by another file of the same bytes", replace, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteLibrary("changed.lib");
        HWND window = OpenLibrary(path.c_str());
        Change(window, "mine");
        if (c.change) c.change(path);
        std::string onDisk = Bytes(path);
        kv::ClearJournal();
        if (c.answer) AnswerAlert(c.answer);
        Command(window, kCmdSave);
        EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveChangedQuestion), c.answer ? 1 : 0);
        EXPECT_EQ(Saved(), c.answer != 2);
        if (c.answer == 2) {
            EXPECT_EQ(Bytes(path), onDisk) << "Cancel keeps what is on the disk";
            EXPECT_TRUE(Modified(window));
        }
        // Once saved, the saved file is the one the next save compares with.
        if (Saved()) {
            Change(window, "more");
            kv::ClearJournal();
            Command(window, kCmdSave);
            EXPECT_TRUE(Saved());
            EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveChangedQuestion), 0);
        }
        HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
        HostCloseWindow(window);
        fs::remove(path);
    }
}

TEST_F(SaveTargetTest, TwoHostsSavingOneLibraryLoseNothingWithoutAQuestion) {
    std::string path = WriteLibrary("shared.lib");
    HWND window = OpenLibrary(path.c_str());
    // The other host opened the same file and saves its edit first.
    pid_t other = fork();
    if (other == 0) {
        HWND theirs = OpenLibrary(path.c_str());
        Change(theirs, "theirs");
        int16_t saved = HostSendHandlerMessage(kTypeHIDE, kMsgSave, 0, Instance(theirs)->fileRef, theirs, 0);
        _exit(saved == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_NE(Tree(path).find("theirs"), std::string::npos);

    Change(window, "mine");
    kv::ClearJournal();
    AnswerAlert(2);
    Command(window, kCmdSave);
    EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveChangedQuestion), 1) << "the other host's save is noticed";
    EXPECT_NE(Tree(path).find("theirs"), std::string::npos) << "and kept when the user says Cancel";
    kv::ClearJournal();
    AnswerAlert(1);
    Command(window, kCmdSave);
    EXPECT_TRUE(Saved());
    EXPECT_NE(Tree(path).find("mine"), std::string::npos);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, ASaveWaitsForAnotherHostsSaveInTheFolderAndLooksAgain) {
    std::string path = WriteLibrary("busy.lib");
    HWND window = OpenLibrary(path.c_str());
    Change(window, "mine");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Another host is saving in the folder: it holds the folder's save lock, changes the file, lets go.
    pid_t other = fork();
    if (other == 0) {
        int dir = open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
        flock(dir, LOCK_EX);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        usleep(300 * 1000);
        std::ofstream(path, std::ios::binary | std::ios::app) << "their save";
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kv::ClearJournal();
    AnswerAlert(2);
    Command(window, kCmdSave);  // asks nothing at first: the file is as it was read; then waits for the lock
    waitpid(other, nullptr, 0);
    EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveChangedQuestion), 1) << "what the other host wrote meanwhile is noticed";
    EXPECT_FALSE(Saved());
    EXPECT_NE(Bytes(path).find("their save"), std::string::npos) << "and kept on Cancel";
    close(ready[0]);
    close(ready[1]);
    HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, WhatDeadSavesLeftIsRemovedAndALiveSaveIsLeftAlone) {
    std::string path = WriteLibrary("tidy.lib");
    const std::string name = "tidy.lib";
    // A process that ended: its number is free.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    // A live save of another process: it holds the lock on its temporary file.
    int ready[2], finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    const std::string live = name + ".saving-" + std::to_string(getpid() + 100000) + "-LIVE00";
    pid_t saver = fork();
    if (saver == 0) {
        int fd = open(dir_.file(live).c_str(), O_CREAT | O_WRONLY, 0600);
        flock(fd, LOCK_EX);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(finish[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const std::string deadTemp = name + ".saving-" + std::to_string(dead) + "-DEAD00";
    const std::string oldUnowned = name + ".saving-OLD000";
    const std::string freshUnowned = name + ".saving-NEW000";
    const std::string otherFile = "other.lib.saving-" + std::to_string(dead) + "-OTHER0";
    // Files of the user's whose names only look like the host's.
    const std::string usersOwn = name + ".saving-backup";
    const std::string usersCopy = name + ".restore-" + std::to_string(dead) + "-of-monday";
    for (const std::string& f : {deadTemp, freshUnowned, otherFile, usersOwn, usersCopy})
        std::ofstream(dir_.file(f)) << "part";
    std::ofstream(dir_.file(oldUnowned), std::ios::binary) << Bytes(path).substr(0, 100);  // a library's beginning
    utimbuf longAgo{time(nullptr) - 3600, time(nullptr) - 3600};
    for (const std::string& f : {oldUnowned, usersOwn, usersCopy}) utime(dir_.file(f).c_str(), &longAgo);

    HWND window = OpenLibrary(path.c_str());
    Change(window, "added");
    Command(window, kCmdSave);
    EXPECT_FALSE(fs::exists(dir_.file(deadTemp))) << "a dead save's file goes";
    EXPECT_FALSE(fs::exists(dir_.file(oldUnowned))) << "so does an old one of no known process";
    EXPECT_TRUE(fs::exists(dir_.file(freshUnowned))) << "a fresh one may be a save just starting";
    EXPECT_TRUE(fs::exists(dir_.file(live))) << "a live save's file stays";
    EXPECT_TRUE(fs::exists(dir_.file(otherFile))) << "another library's files are not this save's business";
    EXPECT_TRUE(fs::exists(dir_.file(usersOwn))) << "named like an older host's, but no library: the user's";
    EXPECT_TRUE(fs::exists(dir_.file(usersCopy)));
    ASSERT_EQ(write(finish[1], &c, 1), 1);
    waitpid(saver, nullptr, 0);
    for (int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
    HostCloseWindow(window);
}

TEST_F(SaveTargetTest, AnOverwriteThatDiedIsFinishedBeforeTheLibraryIsRead) {
    // A hard-linked library that a save was overwriting in place when it died: the file is torn, the
    // complete copy that save made first lies beside it.
    std::string path = WriteLibrary("torn.lib");
    fs::create_hard_link(path, dir_.file("torn-too.lib"));
    HWND window = OpenLibrary(path.c_str());
    Change(window, "finished");
    std::string copy = dir_.file("copy.lib");
    SaveAs(window, copy);
    HostCloseWindow(window);
    std::string whole = Bytes(copy);
    std::string restore = LeaveDeadOverwrite(path, whole, "AB12CD");
    ExpectFinishedAtOpen(path, whole, restore);
    EXPECT_TRUE(Bytes(dir_.file("torn-too.lib")) == whole) << "through both links";
}

// An environment variable for the scope of a test, as it was afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        if (had_) previous_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, previous_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string previous_;
    bool had_ = false;
};

// A folder that takes no new file while it lives (mode 0555), writable again at its end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        fs::create_directories(path);
    }
    void Close() { chmod(path_.c_str(), 0555); }
    ~ReadOnlyFolder() { chmod(path_.c_str(), 0755); }

private:
    std::string path_;
};

// A writable library in a folder the user may not write: the save cannot put a temporary file beside it, so it
// writes the file in place, after a checked copy of the new bytes went to the user's state folder (or, when that
// is refused, the temporary folder). The file keeps its inode, mode and links; no copy is left anywhere.
TEST_F(SaveTargetTest, ALibraryInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "modes do not stop root";
    struct Case {
        const char* name;
        bool stateFolderUsable;
    };
    const Case cases[] = {
        {"the copy in the state folder", true},
        {"the copy in the temporary folder, the state folder refused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir_.file(std::string("shelf-") + (c.stateFolderUsable ? "a" : "b"));
        ReadOnlyFolder shelf(folder);
        const std::string path = folder + "/kept.lib";
        fs::rename(WriteLibrary("kept.lib"), path);
        chmod(path.c_str(), 0644);
        fs::create_hard_link(path, folder + "/kept-too.lib");
        const std::string refused = dir_.file("refused-state"), temporary = dir_.file("temporary");
        fs::create_directories(refused);
        fs::create_directories(temporary);
        chmod(refused.c_str(), 0555);
        ScopedEnv state("XDG_STATE_HOME", c.stateFolderUsable ? stateHome_.path() : refused);
        ScopedEnv tmp("TMPDIR", temporary);
        shelf.Close();
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);

        HWND window = OpenLibrary(path.c_str());
        Change(window, "added");
        kv::ClearJournal();
        Command(window, kCmdSave);
        EXPECT_TRUE(Saved());
        EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveFailed), 0);
        EXPECT_FALSE(Modified(window));
        HostCloseWindow(window);
        EXPECT_NE(Tree(path).find("added"), std::string::npos);
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, 0644u);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(Bytes(folder + "/kept-too.lib"), Bytes(path));
        for (const std::string& where : {folder, stateHome_.path(), temporary})
            EXPECT_EQ(SaveFilesUnder(where), std::vector<std::string>{}) << where;
        chmod(refused.c_str(), 0755);
        fs::remove_all(refused);
    }
}

// The overwrite in place runs out of room part way (and again on its second try): the alert says the file may
// be incomplete and names the complete copy, which holds every entry; the next open copies it in.
TEST_F(SaveTargetTest, AnOverwriteInPlaceThatStopsPartWayNamesTheCompleteCopy) {
    if (geteuid() == 0) GTEST_SKIP() << "modes do not stop root";
    const std::string folder = dir_.file("shelf");
    ReadOnlyFolder shelf(folder);
    const std::string path = folder + "/kept.lib";
    fs::rename(WriteLibrary("kept.lib"), path);
    // How many bytes the changed library takes, from a save of it elsewhere.
    HWND window = OpenLibrary(path.c_str());
    Change(window, "finished");
    SaveAs(window, dir_.file("measure.lib"));
    HostCloseWindow(window);
    const int64_t size = static_cast<int64_t>(fs::file_size(dir_.file("measure.lib")));
    shelf.Close();

    window = OpenLibrary(path.c_str());
    Change(window, "finished");
    kv::ClearJournal();
    kv::SimulateFullDisk(size + size / 2);  // room for the copy and part of the overwrite
    Command(window, kCmdSave);
    kv::SimulateFullDisk(-1);
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(Modified(window));
    ASSERT_EQ(Alerts(kSaveAlertStrings, kSaveTorn), 1);
    EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveFailed), 0) << "not \"as it was before\"";
    const std::vector<std::string> copies = SaveFilesUnder(stateHome_.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].find("kept.lib.restore-"), std::string::npos);
    for (const kv::JournalEntry& e : kv::Journal()) {
        if (e.kind == kv::JournalKind::Alert && e.p[0] == kSaveTorn) {
            EXPECT_NE(e.text.find(copies[0]), std::string::npos) << e.text;
        }
    }
    EXPECT_NE(Tree(copies[0]).find("finished"), std::string::npos) << "the copy is the whole library";
    HostCloseWindow(window);

    kv::ClearJournal();
    HWND reopened = OpenLibrary(path.c_str());
    EXPECT_NE(FormatTree(WindowList(reopened)).find("finished"), std::string::npos);
    HostCloseWindow(reopened);
    EXPECT_EQ(Alerts(kAlertStrings, kAlertCannotRead), 0) << "the library reads whole";
    EXPECT_EQ(SaveFilesUnder(stateHome_.path()), std::vector<std::string>{}) << "the copy went once it was used";
}

// An open that found a long unchanged folder clean lists it no more while it
// stays unchanged; a save that dies after that open has changed the folder, so
// the next open still finishes its overwrite.
TEST_F(SaveTargetTest, AnOverwriteThatDiedAfterAnOpenIsFinishedAtTheNextOpen) {
    std::string path = WriteLibrary("later.lib");
    fs::create_hard_link(path, dir_.file("later-too.lib"));
    HWND window = OpenLibrary(path.c_str());
    Change(window, "finished");
    std::string copy = dir_.file("copy.lib");
    SaveAs(window, copy);
    HostCloseWindow(window);
    std::string whole = Bytes(copy);
    utimbuf longAgo{time(nullptr) - 3600, time(nullptr) - 3600};
    ASSERT_EQ(utime(std::string(dir_.path()).c_str(), &longAgo), 0);
    HostCloseWindow(OpenLibrary(path.c_str()));
    HostCloseWindow(OpenLibrary(path.c_str()));

    std::string restore = LeaveDeadOverwrite(path, whole, "EF34GH");
    ExpectFinishedAtOpen(path, whole, restore);
}

}  // namespace
