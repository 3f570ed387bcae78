// Alerts and the host's file dialogs, answered by scripts as a person would,
// and what happens when nobody answers.
#include "support/host_fixture.h"

#include <kelvarin/host.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks the host's alerts and file dialogs by running them against prepared answers. A script is
// queued with ScriptDialog before the call that opens its dialog, because that call returns when
// the dialog has closed; each script answers one dialog, and a dialog left without one is
// cancelled and journalled as unexpected. Results are read from the return value, the output
// buffers and the journal. BrowseTest adds a directory with known files, and the last test
// replaces scripts with real mouse input queued whenever the program waits.
class DialogsTest : public HostTest {
protected:
    // Walks the whole journal and keeps the last match, so earlier dialogs of the same test do not
    // matter. Gives null when the kind was not journalled.
    const kv::JournalEntry* LastOf(kv::JournalKind kind) {
        const kv::JournalEntry* last = nullptr;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kind) last = &e;
        }
        return last;
    }
    TempDir dir_;
};

TEST_F(DialogsTest, AlertsAreAnsweredByTheScriptAndJournalled) {
    struct Case {
        int16_t buttons;
        int press;  // 0: no script
        int16_t answer;
    };
    // Without a script the answer is 2, the same as for Cancel, even for the alert of button set
    // 0, where the scripted press is OK.
    const Case cases[] = {{1, IDOK, 1}, {1, IDCANCEL, 2}, {0, IDOK, 1}, {1, 0, 2}, {0, 0, 2}};
    for (const Case& c : cases) {
        // The check for an unexpected dialog must see this case alone, so entries of earlier cases
        // are dropped.
        kv::ClearJournal();
        // The button set is added to the base alert id, so the script has to be queued for that
        // sum.
        if (c.press) w16::ScriptDialog(kv::kAlertDialog + c.buttons, {w16::PressAction(c.press)});
        EXPECT_EQ(HostAlert(0, c.buttons, kAlertStrings, 37, 0, 0), c.answer) << c.buttons << " " << c.press;
        const kv::JournalEntry* alert = LastOf(kv::JournalKind::Alert);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->code, kAlertStrings);
        EXPECT_EQ(alert->p[0], 37);
        EXPECT_EQ(alert->p[3], c.answer);
        EXPECT_EQ(alert->text, "Look for the media files of all clips again?");
        // A scripted alert must leave no such entry, and an unscripted one must leave it.
        EXPECT_EQ(LastOf(kv::JournalKind::UnexpectedDialog) != nullptr, c.press == 0);
    }
}

TEST_F(DialogsTest, AlertTextsTakeTheirParameters) {
    struct Case {
        int16_t list, index;
        int32_t p1, p2;
        const char* text;
    };
    // The first parameter can name a second string list and the second an entry in it, whose text
    // follows the first. An entry that list does not know gives "Error 77.", and an unknown main
    // list gives its bare numbers, so no alert here comes out empty.
    const Case cases[] = {
        {kAlertStrings, 5, kFileErrorStrings, kErrEndOfFile,
         "The library file could not be read. The file ends too early."},
        {kAlertStrings, 5, kFileErrorStrings, 77, "The library file could not be read. Error 77."},
        {kTextStrings, 52, 0, 0, "Too many windows are open. Close a window and try again."},
        {1234, 5, 7, 8, "Alert 1234/5: 7 8"},
    };
    for (const Case& c : cases) {
        // No script is queued: the alert is cancelled, and its text is journalled all the same.
        HostAlert(0, 0, c.list, c.index, c.p1, c.p2);
        EXPECT_EQ(LastOf(kv::JournalKind::Alert)->text, c.text);
    }
    // The file name goes into the middle of the message, and the text of the media error follows
    // it.
    HostAlertWithText(0, 1, kAlertStrings, 9, kMediaErrorStrings, kErrBadMedia, "C:\\CLIPS\\BAD.AVI");
    EXPECT_EQ(LastOf(kv::JournalKind::Alert)->text,
              "The file C:\\CLIPS\\BAD.AVI could not be imported. The media file is damaged: its contents are not what a file "
              "of its kind holds. Use a good copy of it.");
}

// A long text is not cut off: the alert grows until the text fits, the
// buttons below it; a short one keeps the template's size.
TEST_F(DialogsTest, AnAlertGrowsToShowAllOfItsText) {
    // The rectangles are in screen coordinates, so the text, the button and the alert can be
    // compared directly. The needed height is measured for the width that the text control has.
    struct Seen {
        RECT text, ok, alert;
        int needed;
    };
    // Opens one alert and measures it from inside while it runs, since its windows are gone once
    // the call returns. The action writes to the local result by reference, which works because
    // the dialog finishes before this function does.
    auto show = [](int16_t list, int16_t index, int16_t errors, HostErr error, const std::string& path) {
        Seen seen{};
        w16::ScriptDialog(kv::kAlertDialog, {w16::CallAction([&seen](HWND dialog) {
                                                 HWND text = GetDlgItem(dialog, kv::kDialogMessageText);
                                                 GetWindowRect(text, &seen.text);
                                                 GetWindowRect(GetDlgItem(dialog, IDOK), &seen.ok);
                                                 GetWindowRect(dialog, &seen.alert);
                                                 char words[1024];
                                                 GetWindowText(text, words, sizeof words);
                                                 HDC dc = GetDC(text);
                                                 RECT need = {0, 0, static_cast<int16_t>(seen.text.right - seen.text.left), 0};
                                                 // DT_CALCRECT draws nothing: it wraps the words at
                                                 // the given width and writes the height they need
                                                 // into the rectangle's bottom.
                                                 DrawText(dc, words, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                                                 ReleaseDC(text, dc);
                                                 seen.needed = need.bottom;
                                             }),
                                             w16::PressAction(IDOK)});
        HostAlertWithText(0, 0, list, index, errors, error, path.c_str());
        return seen;
    };
    // A short text, which gives the size of the template to compare with.
    Seen small = show(kAlertStrings, 39, 0, 0, "");
    Seen large = show(kSaveAlertStrings, kSaveFailed, kFileErrorStrings, kErrWriteDenied,
                      "/home/someone/My Projects/Spring Shoot 2027/Second Unit/Final Cut/Interviews and B Roll/"
                      "Day Two/Morning/library copy.lib");
    // If the short text did not fit the template, that alert would have grown too and could not
    // serve as the baseline.
    EXPECT_LE(small.needed, small.text.bottom - small.text.top);
    // The difference between the two text controls, which the alert's own height must match
    // exactly.
    const int textGrew = (large.text.bottom - large.text.top) - (small.text.bottom - small.text.top);
    EXPECT_EQ((large.alert.bottom - large.alert.top) - (small.alert.bottom - small.alert.top), textGrew)
        << "the alert grows as much as its text";
    EXPECT_GT(large.needed, small.text.bottom - small.text.top) << "the long text needs more room";
    EXPECT_GE(large.text.bottom - large.text.top, large.needed) << "and has it";
    EXPECT_GE(large.ok.top, large.text.bottom) << "the button stays below the text";
    EXPECT_LE(large.ok.bottom, large.alert.bottom);
}

TEST_F(DialogsTest, AlertsAreEchoedWhenAsked) {
    kv::EchoAlertsToStderr(true);
    ::testing::internal::CaptureStderr();
    HostAlert(0, 0, kAlertStrings, 39, 0, 0);
    std::string echoed = ::testing::internal::GetCapturedStderr();
    // Switched off before the checks, so that a failing one does not leave the echo on.
    kv::EchoAlertsToStderr(false);
    // The line ends with the string list, the index in it and the two parameters.
    EXPECT_NE(echoed.find("alert: The directory holds no file that can be imported. (alert 1007 39, 0 0)\n"), std::string::npos)
        << echoed;
    // No script was queued, so the cancelled dialog is echoed as well, with its template name and
    // id.
    EXPECT_NE(echoed.find("unexpected dialog \"H-PROJ\" (3000)"), std::string::npos) << echoed;
}

TEST_F(DialogsTest, TheLocateDialogTakesAnExistingFileOrIsCancelled) {
    std::string found = dir_.file("found.wav");
    // One byte is enough here: the dialog accepts the file because it exists, not for its
    // contents.
    std::ofstream(found) << "x";
    TypeCode types[] = {kTypeWAVE, kTypeAVIV};
    TypeCode type = kTypeWAVE;
    char chosen[260] = "unchanged";

    // A path that is not there is refused with a beep; the script then ends and cancels.
    w16::ScriptDialog(kv::kLocateFileDialog,
                      {w16::SetTextAction(kv::kDialogPathField, dir_.file("nothing.wav")), w16::PressAction(IDOK)});
    // The refused path leaves the dialog open, so the 0 comes from the cancel at the script's end.
    EXPECT_EQ(HostLocateFileDialog(2, types, &type, chosen, "C:\\OLD\\found.wav"), 0);
    EXPECT_NE(LastOf(kv::JournalKind::Beep), nullptr);

    w16::ScriptDialog(kv::kLocateFileDialog, {w16::SetTextAction(kv::kDialogPathField, found), w16::PressAction(IDOK)});
    EXPECT_NE(HostLocateFileDialog(2, types, &type, chosen, "C:\\OLD\\found.wav"), 0);
    EXPECT_STREQ(chosen, found.c_str());
    EXPECT_EQ(LastOf(kv::JournalKind::Dialog)->code, kv::kLocateFileDialog);

    // The script above was used up by the dialog before, so this one finds none.
    EXPECT_EQ(HostLocateFileDialog(2, types, &type, chosen, "C:\\OLD\\found.wav"), 0) << "no script: cancelled";
    EXPECT_EQ(LastOf(kv::JournalKind::UnexpectedDialog)->code, kv::kLocateFileDialog);
}

TEST_F(DialogsTest, TheOpenDialogsGiveTheirSelectionOnePathAtATime) {
    std::string a = dir_.file("a.wav"), b = dir_.file("b.wav");
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";
    char selection[kFileSelectionSize];
    // Starts at a value that is no answer, so the 0 checked below must have been written by the
    // dialog.
    TypeCode chosen = 99;
    // The field takes several paths, one on each line.
    w16::ScriptDialog(kv::kOpenFilesDialog, {w16::SetTextAction(kv::kDialogPathField, a + "\n" + b), w16::PressAction(IDOK)});
    ASSERT_EQ(HostOpenFilesDialog(0, nullptr, &chosen, selection, "Import", kFilesDialog), 1);
    EXPECT_EQ(chosen, 0u) << "the host detects the types itself";
    char path[kSelectedPathSize];
    // Each call gives the next path of the selection and returns 1; it returns 0 when none is
    // left, which is how the callers' loops end.
    ASSERT_EQ(HostNextSelectedFile(selection, path), 1);
    EXPECT_STREQ(path, a.c_str());
    ASSERT_EQ(HostNextSelectedFile(selection, path), 1);
    EXPECT_STREQ(path, b.c_str());
    EXPECT_EQ(HostNextSelectedFile(selection, path), 0);

    w16::ScriptDialog(kv::kOpenFileDialog, {w16::SetTextAction(kv::kDialogPathField, a), w16::PressAction(IDOK)});
    // The dialog for one file fills the same kind of selection, so its path is read in the same
    // way.
    ASSERT_EQ(HostOpenFileDialog(0, nullptr, &chosen, selection, "Import", kProjectModeDialog), 1);
    ASSERT_EQ(HostNextSelectedFile(selection, path), 1);
    EXPECT_STREQ(path, a.c_str());
    EXPECT_EQ(HostOpenFileDialog(0, nullptr, &chosen, selection, "Import", kProjectModeDialog), 0);

    w16::ScriptDialog(kv::kDirectoryDialog, {w16::SetTextAction(kv::kDialogPathField, dir_.path()), w16::PressAction(IDOK)});
    char directory[kFileSelectionSize];
    ASSERT_EQ(HostChooseDirectoryDialog(directory, 1), 1);
    EXPECT_STREQ(directory, dir_.path().c_str());

    // The buffer goes in with the proposed name and comes back with the chosen one.
    char name[260] = "Clips.txt";
    w16::ScriptDialog(kSaveDialog, {w16::PressAction(IDOK)});
    ASSERT_EQ(HostFileDialog(1, nullptr, name, "Save the list as text:", kSaveDialog), 1);
    EXPECT_STREQ(name, "Clips.txt") << "the proposed name, taken as it is";
}

// A directory to browse: media of two types, a text, a hidden file and a subdirectory.
class BrowseTest : public DialogsTest {
protected:
    // The base set-up runs first, because the host's globals are written at the end of this one.
    void SetUp() override {
        DialogsTest::SetUp();
        media_ = dir_.file("media");
        std::filesystem::create_directories(media_ + "/sub");
        ASSERT_TRUE(kv::WriteWaveFile(media_ + "/a.wav", {}));
        ASSERT_TRUE(kv::WriteAviFile(media_ + "/b.avi", {}));
        ASSERT_TRUE(kv::WriteWaveFile(media_ + "/.hidden.wav", {}));
        ASSERT_TRUE(kv::WriteWaveFile(media_ + "/sub/c.wav", {}));
        std::ofstream(media_ + "/notes.txt") << "text";
        // The dialogs start in this directory, which lets the tests type bare names and pick rows
        // without navigating first.
        std::strcpy(HostGetGlobals()->defaultMediaDirectory, media_.c_str());
    }
    // Reads the selection to its end, in the order in which the dialog gives the paths.
    std::vector<std::string> Paths(char* selection) {
        std::vector<std::string> paths;
        char path[kSelectedPathSize];
        while (HostNextSelectedFile(selection, path)) paths.push_back(path);
        return paths;
    }
    std::string media_;
};

TEST_F(BrowseTest, FilesAreChosenFromTheListOfTheOfferedTypes) {
    const TypeCode types[] = {kTypeWAVE, kTypeAVIV};
    char selection[kFileSelectionSize];
    TypeCode chosen = 0;
    // The second choice passes true, which adds its row to the selection; both files come out
    // below.
    w16::ScriptDialog(kv::kOpenFilesDialog, {w16::ChooseAction(kv::kDialogBrowseList, "a.wav"),
                                             w16::ChooseAction(kv::kDialogBrowseList, "b.avi", true), w16::PressAction(IDOK)});
    ASSERT_EQ(HostOpenFilesDialog(2, types, &chosen, selection, "Import", kFilesDialog), 1);
    EXPECT_EQ(Paths(selection), (std::vector<std::string>{media_ + "/a.wav", media_ + "/b.avi"}));

    // Into the subdirectory and back out again.
    w16::ScriptDialog(kv::kOpenFilesDialog, {w16::OpenAction(kv::kDialogBrowseList, "[sub]"),
                                             w16::ChooseAction(kv::kDialogBrowseList, "c.wav"), w16::PressAction(IDOK)});
    // The row "[sub]" is opened and not chosen, so the list shows the subdirectory before "c.wav"
    // is picked. The result carries the full path.
    ASSERT_EQ(HostOpenFilesDialog(2, types, &chosen, selection, "Import", kFilesDialog), 1);
    EXPECT_EQ(Paths(selection), std::vector<std::string>{media_ + "/sub/c.wav"});

    // What is not offered is not in the list: choosing it chooses nothing, and OK is refused.
    for (const char* absent : {"notes.txt", ".hidden.wav", "c.wav"}) {
        // "c.wav" lies in the subdirectory, so its absence also shows that the earlier visit there
        // did not move the directory a new dialog starts in.
        w16::ScriptDialog(kv::kOpenFilesDialog, {w16::ChooseAction(kv::kDialogBrowseList, absent), w16::PressAction(IDOK)});
        EXPECT_EQ(HostOpenFilesDialog(2, types, &chosen, selection, "Import", kFilesDialog), 0) << absent;
    }
    // Offered only sound, the film is not listed.
    const TypeCode sound[] = {kTypeWAVE};
    w16::ScriptDialog(kv::kOpenFilesDialog, {w16::ChooseAction(kv::kDialogBrowseList, "b.avi"), w16::PressAction(IDOK)});
    // The same row was chosen successfully above when both types were offered, so it is the type
    // filter that keeps it out.
    EXPECT_EQ(HostOpenFilesDialog(1, sound, &chosen, selection, "Import", kFilesDialog), 0);
}

// Keys pressed in a running dialog, as a person presses them.
w16::DialogAction Keys(std::vector<int> keys) {
    // The keys are only queued here and take effect when the dialog next reads its input, so
    // scripts put a wait after this action. The list is captured by copy because the action runs
    // after this function has returned.
    return w16::CallAction([keys](HWND) {
        for (int vk : keys) w16::QueueInput({w16::KeyDownStep(vk), w16::KeyUpStep(vk)});
    });
}

TEST_F(BrowseTest, TheNameFieldComesFirstReturnTakesItAndEscapeCancels) {
    TypeCode chosen = 0;
    char selection[kFileSelectionSize] = "";
    HWND focused = 0, field = 0;
    // Runs as the first action, before the script touches any control, so it sees the focus that
    // the dialog itself has set.
    auto noteFocus = w16::CallAction([&](HWND dialog) {
        focused = GetFocus();
        field = GetDlgItem(dialog, kv::kDialogPathField);
    });
    // The several-line field of the open-files dialog: Return takes, and a bare name is from the directory shown.
    w16::ScriptDialog(kv::kOpenFilesDialog, {noteFocus, w16::SetTextAction(kv::kDialogPathField, "a.wav"),
                                             Keys({VK_RETURN}), w16::WaitAction(3)});
    // The script presses no button, so the 1 must come from the Return key.
    ASSERT_EQ(HostOpenFilesDialog(0, nullptr, &chosen, selection, "Import", kFilesDialog), 1);
    EXPECT_EQ(focused, field) << "typing goes to the name, not the list";
    EXPECT_EQ(Paths(selection), std::vector<std::string>{media_ + "/a.wav"});
    // The field for several lines and the field for one line must both let Escape through to the
    // dialog.
    for (int dialog : {kv::kOpenFilesDialog, kv::kOpenFileDialog}) {
        SCOPED_TRACE(dialog);
        // OK after the Escape would take the file, were the dialog still there.
        w16::ScriptDialog(dialog, {w16::SetTextAction(kv::kDialogPathField, "a.wav"), Keys({VK_ESCAPE}), w16::WaitAction(3),
                                   w16::PressAction(IDOK)});
        EXPECT_EQ(dialog == kv::kOpenFileDialog
                      ? HostOpenFileDialog(0, nullptr, &chosen, selection, "Open", 0)
                      : HostOpenFilesDialog(0, nullptr, &chosen, selection, "Import", kFilesDialog),
                  0)
            << "Escape cancels, from the name field too";
    }
}

TEST_F(BrowseTest, ATypedDirectoryIsEnteredAndAMissingPathIsSaidSo) {
    TypeCode chosen = 0;
    char selection[kFileSelectionSize] = "";
    std::string shownDirectory, said;
    // Three names are typed into one running dialog. "sub" is a directory, so Return enters it and
    // the dialog stays; "nowhere.wav" is missed and gives a message; "c.wav" is found and closes
    // the dialog. The texts are copied in between, while their controls exist.
    w16::ScriptDialog(kv::kOpenFileDialog,
                      {w16::SetTextAction(kv::kDialogPathField, "sub"), Keys({VK_RETURN}), w16::WaitAction(3),
                       w16::CallAction([&](HWND dialog) {
                           char text[512];
                           GetDlgItemText(dialog, kv::kDialogDirectoryText, text, sizeof text);
                           shownDirectory = text;
                       }),
                       w16::SetTextAction(kv::kDialogPathField, "nowhere.wav"), Keys({VK_RETURN}), w16::WaitAction(3),
                       w16::CallAction([&](HWND dialog) {
                           char text[512];
                           GetDlgItemText(dialog, kv::kDialogMessageText, text, sizeof text);
                           said = text;
                       }),
                       w16::SetTextAction(kv::kDialogPathField, "c.wav"), Keys({VK_RETURN}), w16::WaitAction(3)});
    ASSERT_EQ(HostOpenFileDialog(0, nullptr, &chosen, selection, "Open", 0), 1);
    EXPECT_EQ(shownDirectory, media_ + "/sub");
    // The message gives the full path, which shows that the bare name was looked up in the
    // directory entered before.
    EXPECT_EQ(said, "There is no file \"" + media_ + "/sub/nowhere.wav\".");
    EXPECT_EQ(Paths(selection), std::vector<std::string>{media_ + "/sub/c.wav"}) << "taken from the directory entered";
}

TEST_F(BrowseTest, ReturnInTheListEntersADirectoryOrTakesAFile) {
    TypeCode chosen = 0;
    char selection[kFileSelectionSize] = "";
    // The focus is moved to the list before each Return, because a new dialog has it in the name
    // field. The first Return enters the directory and refills the list, so "c.wav" can be chosen
    // after the wait.
    w16::ScriptDialog(kv::kOpenFileDialog,
                      {w16::ChooseAction(kv::kDialogBrowseList, "[sub]"),
                       w16::CallAction([](HWND dialog) { SetFocus(GetDlgItem(dialog, kv::kDialogBrowseList)); }),
                       Keys({VK_RETURN}), w16::WaitAction(3), w16::ChooseAction(kv::kDialogBrowseList, "c.wav"),
                       w16::CallAction([](HWND dialog) { SetFocus(GetDlgItem(dialog, kv::kDialogBrowseList)); }),
                       Keys({VK_RETURN}), w16::WaitAction(3)});
    ASSERT_EQ(HostOpenFileDialog(0, nullptr, &chosen, selection, "Open", 0), 1);
    EXPECT_EQ(Paths(selection), std::vector<std::string>{media_ + "/sub/c.wav"});
}

TEST_F(BrowseTest, AltAndAnUnderlinedLetterPressesItsButton) {
    auto alt = [](int letter) {
        return w16::CallAction([letter](HWND) {
            // Alt goes down before the letter and up after it, so the letter arrives while Alt is
            // held.
            w16::QueueInput({w16::KeyDownStep(VK_MENU), w16::KeyDownStep(letter), w16::KeyUpStep(letter), w16::KeyUpStep(VK_MENU)});
        });
    };
    struct Case {
        int letter;
        int answer;
    };
    // Z is no button's letter: the question stays until Escape.
    for (const Case& c : {Case{'N', IDNO}, Case{'Y', IDYES}, Case{'Z', IDCANCEL}}) {
        SCOPED_TRACE(static_cast<char>(c.letter));
        // For N and Y the dialog should be gone before the Escape. If the letter did nothing, the
        // Escape would answer with IDCANCEL and the check would fail.
        w16::ScriptDialog(kv::kAskDialog, {alt(c.letter), w16::WaitAction(3), Keys({VK_ESCAPE}), w16::WaitAction(3)});
        EXPECT_EQ(kv::AskYesNoCancel("Save the changes?"), c.answer);
    }
}

TEST_F(BrowseTest, ADoubleClickTakesAFileOrEntersADirectory) {
    const TypeCode types[] = {kTypeWAVE};
    char selection[kFileSelectionSize];
    TypeCode chosen = 0;
    // No OK is pressed: opening the row of a file closes the dialog by itself.
    w16::ScriptDialog(kv::kOpenFileDialog, {w16::OpenAction(kv::kDialogBrowseList, "a.wav")});
    ASSERT_EQ(HostOpenFileDialog(1, types, &chosen, selection, "Import", kProjectModeDialog), 1);
    EXPECT_EQ(Paths(selection), std::vector<std::string>{media_ + "/a.wav"});

    char directory[kFileSelectionSize];
    // Opening a directory row enters it, and OK then takes the directory shown, not a row.
    w16::ScriptDialog(kv::kDirectoryDialog, {w16::OpenAction(kv::kDialogBrowseList, "[sub]"), w16::PressAction(IDOK)});
    ASSERT_EQ(HostChooseDirectoryDialog(directory, 1), 1);
    EXPECT_STREQ(directory, (media_ + "/sub").c_str());
    // Goes down and up again by "[..]", so the result must be the starting directory.
    w16::ScriptDialog(kv::kDirectoryDialog, {w16::OpenAction(kv::kDialogBrowseList, "[sub]"),
                                             w16::OpenAction(kv::kDialogBrowseList, "[..]"), w16::PressAction(IDOK)});
    ASSERT_EQ(HostChooseDirectoryDialog(directory, 1), 1);
    EXPECT_STREQ(directory, media_.c_str());
    // A file is no directory to choose.
    w16::ScriptDialog(kv::kDirectoryDialog, {w16::ChooseAction(kv::kDialogBrowseList, "a.wav"), w16::PressAction(IDOK)});
    EXPECT_EQ(HostChooseDirectoryDialog(directory, 1), 0);
}

TEST_F(DialogsTest, DialogItemHelpers) {
    // Filled in by the dialog procedure, which gets its address through the dialog's start
    // parameter.
    struct Run {
        int32_t number = 0;
        int16_t badNumber = 0, goodNumber = 0, check = 0;
        RECT rect{};
    } run;
    w16::ScriptDialog(kDialog1071, {w16::SetTextAction(12, "42"), w16::CheckAction(10), w16::PressAction(IDOK)});
    // The lambda must capture nothing to convert to a plain procedure pointer, so results go
    // through the stored dialog data.
    DLGPROC proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // The start parameter comes with this message alone, so it is stored for the later
            // WM_COMMAND.
            HostSetDialogData(dialog, lParam);
            // The script later replaces this -7 by "42", so the number read at OK is the one
            // typed.
            HostSetDialogItemNumber(dialog, 12, -7);
            return TRUE;
        }
        if (message == WM_COMMAND && wParam == IDOK) {
            auto* r = reinterpret_cast<Run*>(HostGetDialogData(dialog));
            r->number = HostGetDialogItemNumber(dialog, 12);
            // Returns 0 for a number in range: 42 lies within 0 to 99 but not within 0 to 9, so
            // the next call must give something else.
            r->goodNumber = HostCheckDialogNumber(dialog, 12, 0, 99);
            r->badNumber = HostCheckDialogNumber(dialog, 12, 0, 9);
            r->check = HostGetDialogItemValue(dialog, 10);
            HostGetDialogItemRect(dialog, 12, &r->rect);
            // The data is read for the last time above and removed before the dialog ends.
            HostRemoveDialogData(dialog);
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(
        HostDialogBox(kDialog1071, HostGetFrameWindow(), proc, reinterpret_cast<LPARAM>(&run), HostGetInstance()), 1);
    EXPECT_EQ(run.number, 42);
    EXPECT_EQ(run.goodNumber, 0);
    EXPECT_NE(run.badNumber, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(run.rect.left, 136);
    EXPECT_EQ(run.rect.right - run.rect.left, 40);
}

// A person at a desktop, browsing: each wait looks at the open dialog and does the next thing.
struct Browsing {
    // The list rows seen at the first wait and, after the directory has been entered, at the
    // second.
    std::vector<std::string> rows[2];
    std::string shownDirectory;
    std::string typedAfterClick;
    int waits = 0;
};
// Global because BrowseLikeAPerson is a plain function that gets no pointer to a test's own data;
// the test resets it before use.
Browsing browsing;

std::vector<std::string> ListRows(HWND list) {
    std::vector<std::string> rows;
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[256] = "";
        // LB_GETTEXT is given no buffer length, so a row's text and its end must fit the 256
        // bytes.
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

// The list gives the row's rectangle in its own client coordinates, but queued mouse input needs
// screen coordinates, hence the conversion. The row must be in view for the click to reach it.
POINT RowCentre(HWND list, int row) {
    RECT r;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(list, &p);
    return p;
}

// Does one step at each wait and returns, so the dialog can handle the queued input before the
// next step looks at the result. True means that input was queued; false ends the session.
bool BrowseLikeAPerson(int) {
    HWND dialog = GetActiveWindow();
    HWND list = GetDlgItem(dialog, kv::kDialogBrowseList);
    // Without a browse list the active window is not the expected dialog, and there is nothing to
    // do.
    if (!list) return false;
    char text[512] = "";
    // The count is raised as it is read: the first wait runs case 0, and the total tells the test
    // how many steps were taken.
    switch (browsing.waits++) {
        case 0: {
            browsing.rows[0] = ListRows(list);
            GetDlgItemText(dialog, kv::kDialogDirectoryText, text, sizeof text);
            browsing.shownDirectory = text;
            // The rows are "[..]", "[archive]", "[reels]" and "b.lib", so index 2 is the directory
            // to enter.
            POINT p = RowCentre(list, 2);  // [reels]
            w16::QueueInput(w16::DoubleClickAt(p.x, p.y));
            return true;
        }
        case 1: {
            browsing.rows[1] = ListRows(list);
            POINT p = RowCentre(list, 1);  // the take inside
            // A single click, whose effect on the path field is read at the next wait, before the
            // double click that takes the file.
            w16::QueueInput({w16::Press(p.x, p.y), w16::Release(p.x, p.y)});
            return true;
        }
        case 2: {
            GetDlgItemText(dialog, kv::kDialogPathField, text, sizeof text);
            browsing.typedAfterClick = text;
            POINT p = RowCentre(list, 1);
            w16::QueueInput(w16::DoubleClickAt(p.x, p.y));
            return true;
        }
        default: return false;  // the person leaves
    }
}

TEST_F(DialogsTest, TheOpenDialogBrowsesTheFileSystem) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_.file("reels"));
    std::ofstream(dir_.file("reels/take.wav")) << "x";
    std::ofstream(dir_.file("b.lib")) << "x";
    std::ofstream(dir_.file(".hidden")) << "x";
    fs::create_directories(dir_.file("archive"));
    // The list starts in the directory of what the edit holds: the open dialog has nothing, so the media directory.
    kv::StopHost();
    // The media directory is given when the host starts, so the host is stopped and started again
    // with it.
    kv::HostOptions options;
    options.mediaDirectory = dir_.path();
    ASSERT_TRUE(kv::StartHost(options));
    browsing = Browsing{};
    w16::AttachDesktop(BrowseLikeAPerson);
    char chosen[kFileSelectionSize] = "";
    TypeCode type = 0;
    // The result is kept and checked later, so that a failure does not skip the detaching below
    // and leave the browsing function attached.
    const int16_t found = HostOpenFileDialog(0, nullptr, &type, chosen, "Open", 0);
    w16::AttachDesktop(nullptr);
    EXPECT_EQ(browsing.shownDirectory, dir_.path());
    EXPECT_EQ(browsing.rows[0], (std::vector<std::string>{"[..]", "[archive]", "[reels]", "b.lib"}))
        << "directories first, hidden entries left out";
    EXPECT_EQ(browsing.rows[1], (std::vector<std::string>{"[..]", "take.wav"}));
    EXPECT_EQ(browsing.typedAfterClick, dir_.file("reels/take.wav")) << "a click puts the path into the field";
    ASSERT_EQ(found, 1) << "a double click chooses the file";
    EXPECT_EQ(std::string(chosen), dir_.file("reels/take.wav"));
    // Exactly three: the double click of the third step closed the dialog, so there was no fourth
    // wait.
    EXPECT_EQ(browsing.waits, 3);
}

}  // namespace
