// Dialog 1071 (message 187): the defaults of every run, the number's range,
// Cancel, and the alert after OK.
#include "support/edit_fixture.h"

#include "resources/control_ids.h"
#include <kelvarin/messages.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <filesystem>

namespace {

// Runs dialog 1071 by sending its message to a library window, with the answers scripted
// beforehand, then compares the instance's extra fields, the alerts and the beeps. The script has
// to be queued before Run, because the send returns only after the dialog has ended. An accepted
// OK brings up an alert, which needs a second script queued after the dialog's own.
class Dialog1071Test : public EditTest {
protected:
    void Run(HWND window) { HostSendWindowMessage(window, kMsgRunDialog1071, 0, 0, 0, 0); }
};

TEST_F(Dialog1071Test, EveryRunStartsFromTheDefaults) {
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    // These are the opposite of what a run starts from (1, 1 and 0), so a dialog that showed the
    // instance's old values would fail below.
    instance->extraNumber = 42;
    instance->extraCheckA = 0;
    instance->extraCheckB = 1;
    std::string number;
    // Neither box can report -1, so a callback that never ran is noticed.
    int a = -1, b = -1;
    w16::ScriptDialog(kDialog1071, {w16::CallAction([&](HWND d) {
                                        std::filesystem::create_directories(BuildTreePath("pictures"));
                                        UpdateWindow(d);
                                        w16::SaveWindowPng(d, BuildTreePath("pictures/dialog_1071.png"));
                                        char text[16] = {};
                                        GetDlgItemText(d, kDialog1071NumberField, text, sizeof text);
                                        number = text;
                                        a = IsDlgButtonChecked(d, kDialog1071ChoiceABox);
                                        b = IsDlgButtonChecked(d, kDialog1071ChoiceBBox);
                                    }),
                                    w16::PressAction(IDCANCEL)});
    Run(window);
    EXPECT_EQ(number, "1");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Cancel leaves the run's defaults in the instance, and no alert.
    EXPECT_EQ(instance->extraNumber, 1);
    EXPECT_EQ(instance->extraCheckA, 1);
    EXPECT_EQ(instance->extraCheckB, 0);
    EXPECT_EQ(Alerts(kAlertStrings, kAlertNotAvailable), 0);
}

TEST_F(Dialog1071Test, OkStoresTheAnswersAndShowsTheAlert) {
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    w16::ScriptDialog(kDialog1071,
                      {w16::SetTextAction(kDialog1071NumberField, "99"), w16::CheckAction(kDialog1071ChoiceABox, 0),
                       w16::CheckAction(kDialog1071ChoiceBBox, 1), w16::PressAction(IDOK)});
    // Answers the alert that follows the accepted OK.
    w16::ScriptDialog(kv::kAlertDialog, {w16::PressAction(IDOK)});
    Run(window);
    // 99 passes here and 100 is refused in the next test, which fixes the upper limit between
    // them.
    EXPECT_EQ(instance->extraNumber, 99);
    EXPECT_EQ(instance->extraCheckA, 0);
    EXPECT_EQ(instance->extraCheckB, 1);
    EXPECT_EQ(Alerts(kAlertStrings, kAlertNotAvailable), 1);
}

TEST_F(Dialog1071Test, OkKeepsTheDialogOpenUntilTheNumberIsInRange) {
    // One above the limit, one negative, one without a digit, an empty field, and two digits
    // parted by a space.
    const char* kRefused[] = {"100", "-1", "x", "", "1 2"};
    for (const char* text : kRefused) {
        HWND window = OpenLibrary();
        WindowInstance* instance = Instance(window);
        bool open = false;
        // The first OK must be refused for the rest of the script to find the dialog still there;
        // the 7 then lets it close normally.
        w16::ScriptDialog(kDialog1071, {w16::SetTextAction(kDialog1071NumberField, text), w16::PressAction(IDOK),
                                        w16::CallAction([&](HWND d) { open = IsWindowVisible(d); }),
                                        w16::SetTextAction(kDialog1071NumberField, "7"), w16::PressAction(IDOK)});
        w16::ScriptDialog(kv::kAlertDialog, {w16::PressAction(IDOK)});
        int beeps = w16::BeepCount();
        Run(window);
        EXPECT_TRUE(open) << text;
        // A lower bound, which leaves room for other beeps in a run that also shows an alert.
        EXPECT_GE(w16::BeepCount(), beeps + 1) << text;
        EXPECT_EQ(instance->extraNumber, 7) << text;
        // The alert being the last dialog run shows that the second OK was accepted.
        EXPECT_EQ(w16::DialogRuns().back().templateId, kv::kAlertDialog);
        HostCloseWindow(window);
    }
}

TEST_F(Dialog1071Test, WorksFromTheKeyboard) {
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    // The number field has the focus with its text selected: typing replaces it. Shift+Tab goes
    // back to check box 11, Space clears it, Enter presses OK.
    w16::QueueInput({w16::CharStep('7'), w16::KeyDownStep(VK_SHIFT), w16::KeyDownStep(VK_TAB), w16::KeyUpStep(VK_TAB),
                     w16::KeyUpStep(VK_SHIFT), w16::KeyDownStep(VK_SPACE), w16::KeyUpStep(VK_SPACE),
                     w16::KeyDownStep(VK_RETURN), w16::KeyUpStep(VK_RETURN)});
    // The script only waits, so the queued keys alone change and close the dialog.
    w16::ScriptDialog(kDialog1071, {w16::WaitAction(50)});
    w16::ScriptDialog(kv::kAlertDialog, {w16::PressAction(IDOK)});
    Run(window);
    EXPECT_EQ(instance->extraNumber, 7);
    // Box A starts at 1 and the Space key turned it to 0; box B was not touched and keeps its 0.
    EXPECT_EQ(instance->extraCheckA, 0);
    EXPECT_EQ(instance->extraCheckB, 0);
    EXPECT_EQ(Alerts(kAlertStrings, kAlertNotAvailable), 1);
}

}  // namespace
