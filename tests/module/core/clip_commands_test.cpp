// The clip commands as a person meets them: the module's Clip menu hands the
// selected clip to the host's HIDE handler (rename 146, mark 81, properties
// 73, speed 131, open 75), which acts; what changes shows in every window
// that lists the clip, marks the document modified and survives a save.
#include "support/edit_fixture.h"

#include <kelvarin/host.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

// Runs the clip commands against real list windows and reads the outcome back from the clip
// record, the lists, the properties dialog or a reopened library. SetUp puts a recording script in
// place of the program that opens media. MakeLibrary leaves a saved, unmodified library with its
// clip selected, so a later Modified() answer comes from the command under test. Dialog answers
// are scripted before the command that opens the dialog. After SaveAndReopen a test goes on with
// the clip id it returns, and selects the row again before the next command.
class ClipCommandsTest : public EditTest {
protected:
    void SetUp() override {
        // The opener only notes its arguments: a test never opens a desktop application.
        opener_ = openerDir_.file("opener");
        noted_ = openerDir_.file("noted");
        // printf repeats its format for each argument, so the file holds the argument count and
        // then every argument, each ended by a bar: one path gives "1|path|". The count shows
        // whether a path with spaces arrived whole. The temporary stream closes at the end of the
        // statement, so the script is complete before it is made executable.
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << noted_ << "'\n";
        ::chmod(opener_.c_str(), 0755);
        // Filled in before EditTest::SetUp(), so the base fixture already finds the opener when it
        // starts.
        options_.openProgram = opener_;
        EditTest::SetUp();
    }

    // A saved library holding a folder open in its own window, both listing one AVI clip.
    struct Library {
        HWND window;
        HWND folderWindow;
        ClipId clip;
    };
    // The clip becomes row 0 and the folder row 1, which is why OpenFolder gets 1 and the
    // selection at the end is row 0. The save comes after both lists are filled, so the library
    // starts out unmodified.
    Library MakeLibrary() {
        HWND window = OpenLibrary();
        Handle list = Instance(window)->items;
        ClipId clip = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
        AppendClip(list, clip);
        Handle folder = AppendFolder(list, "Zoo");
        AppendClip(folder, clip);
        Refill(window);
        HWND folderWindow = OpenFolder(window, list, 1);
        Refill(folderWindow);
        SaveAs(window, path_);
        SelectRows(window, {0});
        return {window, folderWindow, clip};
    }
    // Returns void because a failing ASSERT leaves the function with a plain return; it ends only
    // this helper, and the calling test runs on.
    void SaveAs(HWND window, const std::string& path) {
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        Command(window, kCmdSaveAs);
        ASSERT_EQ(HostIsFileModified(Instance(window)->fileRef), 0);
    }
    bool Modified(HWND window) { return HostIsFileModified(Instance(window)->fileRef) != 0; }
    // Saves, closes and reopens the library; the first clip of the reopened window.
    ClipId SaveAndReopen(HWND* window) {
        // No dialog is scripted here: the library must already have its path from SaveAs. Only
        // *window is replaced; the other handles and the clip id in a test's Library keep their
        // old values.
        Command(*window, kCmdSave);
        HostCloseWindow(*window);
        *window = OpenLibrary(path_.c_str());
        // Record 0 has to be a clip, not a folder, which holds for the list MakeLibrary builds.
        return Record(Instance(*window)->items, 0).clipId;
    }
    // The buffer takes 31 bytes and the closing zero. When flag is not null it receives the byte
    // that tells whether the clip is marked.
    static std::string NameOf(ClipId clip, uint8_t* flag = nullptr) {
        char name[32];
        HostGetClipName(clip, name, flag);
        return name;
    }
    // The lines "Label: value" of the properties dialog the Clip menu shows for the window's selected clip.
    std::string ShownProperties(HWND window) {
        std::string shown;
        // The callback runs while the dialog is up and copies its rows before the scripted OK
        // closes it. The label's text carries its own colon, so "Name:" and "shot" become "Name:
        // shot". Rows with an empty label are left out.
        w16::ScriptDialog(kv::kClipPropertiesDialog, {w16::CallAction([&](HWND dialog) {
                                                          for (size_t i = 0; i < kv::kClipFactRows; ++i) {
                                                              char label[64], value[300];
                                                              GetDlgItemText(dialog, kv::kClipFactLabel + int(i), label, sizeof label);
                                                              GetDlgItemText(dialog, kv::kClipFactValue + int(i), value, sizeof value);
                                                              if (label[0]) shown += std::string(label) + " " + value + "\n";
                                                          }
                                                      }),
                                                      w16::PressAction(IDOK)});
        EXPECT_EQ(Command(window, kCmdOpenClip), 1);
        return shown;
    }
    std::string Noted() {
        // The opener runs as a process of its own, so its file is awaited for up to 200 times 10
        // ms, two seconds. If it never appears, the stream fails to open and the result is an
        // empty string, which no expected note equals.
        for (int i = 0; i < 200 && !std::filesystem::exists(noted_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The shell creates the file when it sets up the redirection, before printf writes to it;
        // the short pause leaves time for the text to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(noted_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDir openerDir_;
    std::string opener_;
    std::string noted_;
    // dir_ belongs to the base class and is therefore constructed before this initializer uses it.
    std::string path_ = dir_.file("bin.lib");
};

TEST_F(ClipCommandsTest, RenameShowsInEveryWindowListingTheClipAndIsSaved) {
    Library lib = MakeLibrary();
    // The blanks around the name are there to be trimmed: the name expected below has none at
    // either end.
    w16::ScriptDialog(kv::kClipNameDialog, {w16::SetTextAction(kv::kDialogPathField, "  Opening shot "),
                                            w16::PressAction(IDOK)});
    EXPECT_EQ(Command(lib.window, kCmdRename), 1);
    EXPECT_EQ(NameOf(lib.clip), "Opening shot");
    EXPECT_EQ(Names(Instance(lib.window)->items), (std::vector<std::string>{"Opening shot", "[Zoo]"}));
    // The folder holds the same clip id, not a copy, so one rename reaches both lists without a
    // Refill.
    EXPECT_EQ(Names(Instance(lib.folderWindow)->items), std::vector<std::string>{"Opening shot"});
    EXPECT_TRUE(Modified(lib.window)) << "a renamed clip is a change to save";

    ClipId reopened = SaveAndReopen(&lib.window);
    EXPECT_EQ(NameOf(reopened), "Opening shot") << "the name came back from the library";
    EXPECT_FALSE(Modified(lib.window));

    // Cancel keeps the name; an empty name gives the file's name back, and that is saved too.
    SelectRows(lib.window, {0});
    // The text is changed before Cancel, so a dialog that stored its field regardless of the
    // button would fail here.
    w16::ScriptDialog(kv::kClipNameDialog, {w16::SetTextAction(kv::kDialogPathField, "Other"), w16::PressAction(IDCANCEL)});
    Command(lib.window, kCmdRename);
    EXPECT_EQ(NameOf(reopened), "Opening shot");
    EXPECT_FALSE(Modified(lib.window));
    // The file's name is used without its extension: shot.avi gives "shot".
    w16::ScriptDialog(kv::kClipNameDialog, {w16::SetTextAction(kv::kDialogPathField, ""), w16::PressAction(IDOK)});
    Command(lib.window, kCmdRename);
    EXPECT_EQ(NameOf(reopened), "shot");
    EXPECT_EQ(NameOf(SaveAndReopen(&lib.window)), "shot");
}

TEST_F(ClipCommandsTest, ALongNameIsCutAtACharacterAndNumbersFollowTheNewName) {
    HWND window = OpenLibrary();
    ClipId a = MakeClip(MakeAvi("a.avi"), kTypeAVIV);
    ClipId b = MakeClip(MakeAvi("b.avi"), kTypeAVIV);
    AppendClip(Instance(window)->items, a);
    AppendClip(Instance(window)->items, b);
    Refill(window);
    // 30 ASCII bytes then a two-byte letter: 32 bytes, one too many.
    const std::string longName = std::string(30, 'x') + "\xC3\xA9";
    for (int row : {0, 1}) {
        SelectRows(window, {row});
        w16::ScriptDialog(kv::kClipNameDialog, {w16::SetTextAction(kv::kDialogPathField, longName), w16::PressAction(IDOK)});
        Command(window, kCmdRename);
    }
    // A name has room for 31 bytes before its closing zero. Cutting the 32 bytes at 31 would keep
    // the first half of the two-byte letter, so the whole letter goes and 30 bytes remain.
    EXPECT_EQ(NameOf(a), std::string(30, 'x'));
    EXPECT_EQ(NameOf(b), std::string(30, 'x'));
    EXPECT_NE(HostGetClipRecord(a)->clipNumber, HostGetClipRecord(b)->clipNumber) << "two clips of one name are numbered";
}

TEST_F(ClipCommandsTest, TheMarkDrawsTheNameInTheMarkedFontAndIsSaved) {
    Library lib = MakeLibrary();
    // Preset to a value other than 0, so the check below also proves that the call wrote the flag.
    uint8_t flag = 0xFF;
    NameOf(lib.clip, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Command(lib.window, kCmdToggleMark), 1);
    NameOf(lib.clip, &flag);
    EXPECT_NE(flag, 0) << "the row picks the marked name font from the flag";
    EXPECT_TRUE(Modified(lib.window));
    ClipId reopened = SaveAndReopen(&lib.window);
    EXPECT_EQ(HostGetClipMark(reopened), 1);
    SelectRows(lib.window, {0});
    Command(lib.window, kCmdToggleMark);
    // The command toggles, so the second use takes the mark away, and the cleared state has to
    // survive a save just as the set one did.
    EXPECT_EQ(HostGetClipMark(SaveAndReopen(&lib.window)), 0);
}

TEST_F(ClipCommandsTest, PropertiesShowWhatTheHostKnowsOfTheClipAndItsFile) {
    Library lib = MakeLibrary();
    const std::string values = ShownProperties(lib.window);
    const std::string media = dir_.file("shot.avi");
    // Each expected text ends in a line break, so the whole value must match and not just its
    // beginning: "Speed: 100%\n" would not be found in a longer value.
    for (const std::string& expected :
         std::vector<std::string>{"Name: shot\n", "File: " + media + "\n", "Type: AVIV\n", "Frame rate: 30.00 frames per second\n",
          "File size: " + std::to_string(std::filesystem::file_size(media)) + " bytes\n", "Mark: not marked\n",
          "Speed: 100%\n"}) {
        EXPECT_NE(values.find(expected), std::string::npos) << expected << " in\n" << values;
    }
    EXPECT_NE(values.find("Format: "), std::string::npos);
    EXPECT_NE(values.find("Sound: none"), std::string::npos) << "an AVI without sound";
    // Only the first digits of the year are compared, as the file is written during the run and
    // its date changes.
    EXPECT_NE(values.find("Modified: 20"), std::string::npos) << values;
    EXPECT_FALSE(Modified(lib.window)) << "looking changes nothing";
}

TEST_F(ClipCommandsTest, PropertiesShowTheTimesInTheHostsTimeFormatNotAtTheClipsRate) {
    HWND window = OpenLibrary();
    kv::AviSpec spec;
    // With equal rates a time counted at the clip's rate would look right. Here the in mark at 0.5
    // s is frame 15 at 30 but frame 12 at 25.
    spec.rate = 25;  // the project runs at 30
    spec.frameCount = 50;
    ClipId clip = MakeClip(MakeAvi("pal.avi", spec), kTypeAVIV);
    // Marks count 600 to the second: 300 / 600 is 0.5 s and 900 / 600 is 1.5 s.
    HostGetClipRecord(clip)->markers[0] = 300;  // in at 0.5 s
    HostGetClipRecord(clip)->markers[1] = 900;  // out at 1.5 s
    AppendClip(Instance(window)->items, clip);
    Refill(window);
    SelectRows(window, {0});

    struct Case {
        int16_t format;  // 0: as until the host sets one, the project's timecode
        const char* length;
        const char* in;
        const char* out;
    };
    // The clip lasts 50 / 25 = 2 s, which is 60 frames of the project. Format 3 counts in groups
    // of 16 frames: 60 is 3+12 and 45 is 2+13. In timecode 25 the out mark falls on 37.5 frames,
    // cut to 37, which reads as one second and 12 frames.
    const Case cases[] = {
        {0, "0:00:02:00 (2.000 s)", "0:00:00:15", "0:00:01:15"},
        {1, "60 frames (2.000 s)", "15 frames", "45 frames"},
        {2, "2.0 s", "0.5 s", "1.5 s"},
        {3, "3+12 (2.000 s)", "0+15", "2+13"},
        {25, "0:00:02:00 (2.000 s)", "0:00:00:12", "0:00:01:12"},  // a timecode counts its own frames
    };
    // The format stays set from one case to the next, so the case that relies on the starting
    // format has to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        if (c.format) {
            ASSERT_TRUE(kv::SetTimeFormat(c.format));
        }
        const std::string shown = ShownProperties(window);
        for (const std::string& expected : {std::string("Length: ") + c.length + "\n", std::string("In: ") + c.in + "\n",
                                            std::string("Out: ") + c.out + "\n"}) {
            EXPECT_NE(shown.find(expected), std::string::npos) << expected << " in\n" << shown;
        }
    }
    // The last case leaves timecode 25 set; the clip's frame rate is read from the clip and has a
    // row to itself.
    EXPECT_NE(ShownProperties(window).find("Frame rate: 25.00 frames per second\n"), std::string::npos)
        << "the clip's own rate is a fact of its own";
}

TEST_F(ClipCommandsTest, PropertiesOfASoundGiveItsRateInHertz) {
    kv::WaveSpec spec;
    spec.sampleRate = 22050;
    spec.channels = 2;
    ClipId clip = MakeClip(MakeWave("voice.wav", spec), kTypeWAVE);
    std::string sound;
    // Asks for the facts directly, without a window or dialog, so the label has no colon. If there
    // were no such fact, sound would stay empty and the comparison would fail.
    for (const kv::ClipFact& fact : kv::ClipFacts(clip)) {
        if (fact.label == "Sound") sound = fact.value;
    }
    EXPECT_EQ(sound, "22050 Hz, stereo, 16 bits");
}

TEST_F(ClipCommandsTest, SpeedIsAskedCheckedAndSaved) {
    Library lib = MakeLibrary();
    // Both entries answer a single command: the refused 0 leaves the dialog open, and the same
    // dialog then takes 250.
    w16::ScriptDialog(kv::kClipSpeedDialog, {w16::SetTextAction(kv::kDialogPathField, "0"), w16::PressAction(IDOK),
                                             w16::SetTextAction(kv::kDialogPathField, "250"), w16::PressAction(IDOK)});
    EXPECT_EQ(Command(lib.window, kCmdClipTiming), 1);
    EXPECT_EQ(HostGetClipSpeed(lib.clip), 250) << "0 was refused with a beep, 250 taken";
    EXPECT_TRUE(Modified(lib.window));
    EXPECT_EQ(HostGetClipSpeed(SaveAndReopen(&lib.window)), 250);
    SelectRows(lib.window, {0});
    w16::ScriptDialog(kv::kClipSpeedDialog, {w16::SetTextAction(kv::kDialogPathField, "50"), w16::PressAction(IDCANCEL)});
    // The command answers 1 for a cancelled dialog too, so the unmodified library is what shows
    // that nothing was taken.
    EXPECT_EQ(Command(lib.window, kCmdClipTiming), 1);
    EXPECT_FALSE(Modified(lib.window));
}

TEST_F(ClipCommandsTest, OpeningHandsThePathAsOneArgumentWithoutAShell) {
    HWND window = OpenLibrary();
    // The quote, blanks, semicolon, $( ) and backticks would each be split or acted on by a shell
    // if the path went through one unquoted; they must arrive unchanged.
    const std::string media = MakeAvi("it's a $(shot); `x`.avi");
    ClipId clip = MakeClip(media, kTypeAVIV);
    AppendClip(Instance(window)->items, clip);
    Refill(window);
    SelectRows(window, {0});
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgClipSound, clip, 0, 0, 0), 1);
    EXPECT_EQ(Noted(), "1|" + media + "|");

    // A file gone from the disk, or an opener that is not there, says so.
    std::filesystem::remove(media);
    // The clip still exists and only its file is gone, so the handler answers 0 and raises exactly
    // one alert.
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgClipSound, clip, 0, 0, 0), 0);
    EXPECT_EQ(Alerts(kOpenMediaAlertStrings, kMediaNotOnDisk), 1);
}

}  // namespace
