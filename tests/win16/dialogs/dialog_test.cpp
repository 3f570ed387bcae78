// Dialogs driven by the dialog driver: modal and modeless runs, scripts and
// their absence, the dialog keys, the item helpers and MessageBox.
#include "support/control_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr int kNameDialog = 500;
constexpr int kEditId = 10;
constexpr int kCheckId = 11;
// The three radio ids must stay consecutive: CheckRadioButton takes them as a range, and the IDOK
// branch of NameDialogProc loops from kRadioA to kRadioC.
constexpr int kRadioA = 12;
constexpr int kRadioB = 13;
constexpr int kRadioC = 14;
constexpr int kNextId = 15;

// The order is the tab order that the key tests walk through, and the edit is the first control
// that can take the focus. Rectangles are left, top, right, bottom.
const DialogControlTemplate kControls[] = {
    {DialogControlKind::Static, -1, {10, 10, 80, 24}, "&Name:", 0},
    {DialogControlKind::Edit, kEditId, {90, 10, 230, 26}, "", 0},
    {DialogControlKind::CheckBox, kCheckId, {10, 36, 150, 50}, "&Pictures", 0},
    {DialogControlKind::RadioButton, kRadioA, {10, 56, 100, 70}, "Small", 0},
    {DialogControlKind::RadioButton, kRadioB, {10, 72, 100, 86}, "Medium", 0},
    {DialogControlKind::RadioButton, kRadioC, {10, 88, 100, 102}, "Large", 0},
    {DialogControlKind::PushButton, kNextId, {10, 110, 70, 132}, "&Next", 0},
    {DialogControlKind::DefPushButton, IDOK, {90, 110, 150, 132}, "OK", 0},
    {DialogControlKind::PushButton, IDCANCEL, {160, 110, 220, 132}, "Cancel", 0},
};
// The 9 is the number of entries in kControls and has to change with them, here and in the
// unnumbered template further down.
const DialogTemplate kTemplate = {"Name", 240, 140, DS_MODALFRAME, kControls, 9};

// What the dialog procedure saw.
struct ProcLog {
    // Set by Run before the dialog opens, unlike most fields here, which the procedure fills in.
    HWND owner = 0;
    HWND dialog = 0;
    LPARAM initParam = 0;
    int initFocusId = 0;
    // Starts as true so that a false can come only from the IDOK branch having looked at a
    // disabled owner.
    bool ownerEnabledInside = true;
    std::string name;
    UINT check = 0;
    std::vector<int> radios;
    std::vector<int> commands;
    // Set by a test to make the procedure record IDCANCEL without ending the dialog.
    bool ignoreCancel = false;
};
// A dialog procedure is a plain function and has no fixture to reach, so it shares its results
// with the tests through this one object. It outlives each test, which is why SetUp resets it.
ProcLog& Seen() {
    static ProcLog log;
    return log;
}

// Records what arrives and ends the dialog on IDOK or IDCANCEL. TRUE says the message was handled,
// not what its answer is.
BOOL NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcLog& seen = Seen();
    switch (message) {
    case WM_INITDIALOG:
        seen.dialog = dialog;
        seen.initParam = lParam;
        // wParam is the control about to get the focus. Returning TRUE below lets that choice
        // stand.
        seen.initFocusId = GetDlgCtrlID(static_cast<HWND>(wParam));
        CheckRadioButton(dialog, kRadioA, kRadioC, kRadioA);
        return TRUE;
    case WM_USER + 5:
        // The return value just says handled, so the real answer of a message travels through this
        // slot; the sender gets 42 rather than TRUE.
        SetWindowLong(dialog, DWL_MSGRESULT, 42);
        return TRUE;
    case WM_COMMAND:
        // In 16-bit WM_COMMAND the high word of lParam is the notification code and wParam the
        // control id. Without this check, typing in the edit would land in the list of commands.
        if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED) return FALSE;  // notifications of the edit
        // Recorded before the branches, so an ignored cancel is seen by the tests as well.
        seen.commands.push_back(wParam);
        if (wParam == IDOK) {
            // Has to be read while the dialog is still running, as the owner is enabled again by
            // the time a modal run returns.
            seen.ownerEnabledInside = IsWindowEnabled(seen.owner) != FALSE;
            char text[64];
            GetDlgItemText(dialog, kEditId, text, sizeof text);
            seen.name = text;
            seen.check = IsDlgButtonChecked(dialog, kCheckId);
            // Without clearing, a second OK would append three more states to those of the first.
            seen.radios.clear();
            for (int id = kRadioA; id <= kRadioC; ++id) seen.radios.push_back(IsDlgButtonChecked(dialog, id));
            // 7 is no button id, so a test that gets it back knows that the value came from here.
            EndDialog(dialog, 7);
        } else if (wParam == IDCANCEL && !seen.ignoreCancel) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    default: return FALSE;
    }
}

// Copies of the runs reported to Observe. It sits outside the fixture because the observer is a
// plain function pointer.
std::vector<w16::DialogRun> seenByObserver;
void Observe(const w16::DialogRun& run) { seenByObserver.push_back(run); }

// Registers the template and the observer around each test and clears the shared records, so no
// test sees what another left behind.
class DialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        Seen() = ProcLog{};
        seenByObserver.clear();
        w16::RegisterDialogTemplate(kInstance, kNameDialog, &kTemplate);
        w16::SetDialogObserver(Observe);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, and before the base class takes its own part down.
        w16::SetDialogObserver(nullptr);
        w16::UnregisterDialogTemplates(kInstance);
        ControlTest::TearDown();
    }
    // Opens the dialog modally and returns what it was ended with. It stores the owner in Seen(),
    // so a test that resets Seen() has to do so before calling this.
    int Run(LPARAM param = 0) {
        Seen().owner = parent_;
        return DialogBoxParam(kInstance, MAKEINTRESOURCE(kNameDialog), parent_, NameDialogProc, param);
    }
};

// The script fills in the form and presses OK; the procedure's record, the driver's record and the
// observer must then agree on one run.
TEST_F(DialogTest, AScriptedModalDialogAnswersAsAPerson) {
    w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kEditId, "Interviews"), w16::CheckAction(kCheckId),
                                    w16::PressAction(kRadioC), w16::PressAction(IDOK)});
    EXPECT_EQ(Run(1234), 7);
    EXPECT_EQ(Seen().initParam, 1234);
    EXPECT_EQ(Seen().initFocusId, kEditId);  // the first tab stop
    // A modal run disables its owner for as long as it lasts; the next line checks that this was
    // undone.
    EXPECT_FALSE(Seen().ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(parent_));
    EXPECT_EQ(Seen().name, "Interviews");
    EXPECT_EQ(Seen().check, BST_CHECKED);
    // The procedure checked kRadioA at the start, so the leading 0 shows that the press on kRadioC
    // cleared it.
    EXPECT_EQ(Seen().radios, (std::vector<int>{0, 0, 1}));  // the press cleared the rest of the group
    EXPECT_FALSE(IsWindow(Seen().dialog));

    // Stops the test if there is no run, since entry 0 is taken by reference next.
    ASSERT_EQ(w16::DialogRuns().size(), 1u);
    const w16::DialogRun& run = w16::DialogRuns()[0];
    EXPECT_EQ(run.templateId, kNameDialog);
    EXPECT_EQ(run.title, "Name");
    EXPECT_TRUE(run.scripted);
    EXPECT_TRUE(run.modal);
    EXPECT_EQ(run.result, 7);
    EXPECT_EQ(seenByObserver.size(), 1u);
    EXPECT_EQ(w16::PendingDialogScripts(kNameDialog), 0u);
}

// Scripts for one template queue up, and each run takes the oldest. The second run counts as
// scripted although its script leaves the dialog open and the driver has to cancel it; the third
// finds the queue empty.
TEST_F(DialogTest, ScriptsAreUsedOneARun) {
    w16::ScriptDialog(kNameDialog, {w16::PressAction(IDOK)});
    w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kEditId, "second")});  // ends open: cancelled
    EXPECT_EQ(w16::PendingDialogScripts(kNameDialog), 2u);
    EXPECT_EQ(Run(), 7);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(Run(), IDCANCEL);  // no script left
    ASSERT_EQ(w16::DialogRuns().size(), 3u);
    EXPECT_TRUE(w16::DialogRuns()[1].scripted);
    EXPECT_FALSE(w16::DialogRuns()[2].scripted);
    EXPECT_EQ(w16::DialogRuns()[2].result, IDCANCEL);
    EXPECT_EQ(seenByObserver.size(), 3u);
}

TEST_F(DialogTest, AnUnscriptedDialogIsCancelledAtOnce) {
    EXPECT_EQ(Run(), IDCANCEL);
    // Exactly one command: the driver sends IDCANCEL to the procedure rather than just removing
    // the window.
    EXPECT_EQ(Seen().commands, std::vector<int>{IDCANCEL});
    ASSERT_EQ(w16::DialogRuns().size(), 1u);
    EXPECT_FALSE(w16::DialogRuns()[0].scripted);
    // A procedure that does not end the dialog on IDCANCEL cannot hold the driver.
    Seen() = ProcLog{};
    // Set after the reset on the line before, which would otherwise clear it again.
    Seen().ignoreCancel = true;
    // The procedure does not call EndDialog this time, yet the run still returns IDCANCEL and the
    // window is gone.
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_FALSE(IsWindow(Seen().dialog));
}

TEST_F(DialogTest, AModalDialogTakesTheInputScriptBeforeItsScript) {
    // Typed into the first tab stop, then Enter presses the default button; the empty script is never reached.
    w16::ScriptDialog(kNameDialog, {});
    // One step per character, queued before the dialog exists. The edit receives them because it
    // has the initial focus.
    for (char c : std::string("Reel 2")) w16::QueueInput(w16::CharStep(c));
    // Tab moves from the edit to the check box, Space toggles it, and Return presses OK although
    // the check box has the focus. The keys must stay in this order, as Return ends the dialog.
    w16::QueueInput({w16::KeyDownStep(VK_TAB), w16::KeyUpStep(VK_TAB), w16::KeyDownStep(VK_SPACE),
                     w16::KeyUpStep(VK_SPACE), w16::KeyDownStep(VK_RETURN), w16::KeyUpStep(VK_RETURN)});
    EXPECT_EQ(Run(), 7);
    EXPECT_EQ(Seen().name, "Reel 2");
    EXPECT_EQ(Seen().check, BST_CHECKED);  // Tab to the check box, Space clicks it
}

// The press is skipped, the script then runs out, and the driver cancels. That is why IDCANCEL is
// the single command and IDOK does not appear.
TEST_F(DialogTest, PressingADisabledButtonDoesNothing) {
    struct Disabler {
        // Wraps NameDialogProc: it disables OK first and then forwards every message, so the rest
        // of the dialog behaves and records as usual.
        static BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_INITDIALOG) EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
            return NameDialogProc(dialog, message, wParam, lParam);
        }
    };
    w16::ScriptDialog(kNameDialog, {w16::PressAction(IDOK)});
    EXPECT_EQ(DialogBoxParam(kInstance, MAKEINTRESOURCE(kNameDialog), parent_, Disabler::Proc, 0), IDCANCEL);
    EXPECT_EQ(Seen().commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogTest, TemplatesWithoutANumber) {
    const DialogTemplate unnumbered = {"Loose", 100, 60, 0, kControls, 9};
    // Has the same controls as kTemplate but is not registered, so the run is recorded with -1 in
    // place of a number.
    EXPECT_EQ(DialogBoxIndirectParam(kInstance, &unnumbered, parent_, NameDialogProc, 0), IDCANCEL);
    w16::ScriptDialog(kNameDialog, {w16::PressAction(IDOK)});
    // Passes the template itself, not its number. It is the object registered in SetUp, so the
    // driver finds the number and uses the script queued for it.
    EXPECT_EQ(DialogBoxIndirectParam(kInstance, &kTemplate, parent_, NameDialogProc, 0), 7);
    ASSERT_EQ(w16::DialogRuns().size(), 2u);
    EXPECT_EQ(w16::DialogRuns()[0].templateId, -1);
    EXPECT_EQ(w16::DialogRuns()[1].templateId, kNameDialog);  // registered under its number
    // A number without a template opens nothing and answers -1, which differs from every button id
    // and from 7.
    EXPECT_EQ(DialogBoxParam(kInstance, MAKEINTRESOURCE(999), parent_, NameDialogProc, 0), -1);
}

TEST_F(DialogTest, AModelessDialogActsOnPolls) {
    // With a wait of 2 the first two polls do nothing, the third presses kNextId and the fourth
    // kCheckId.
    w16::ScriptDialog(kNameDialog, {w16::WaitAction(2), w16::PressAction(kNextId), w16::PressAction(kCheckId)});
    HWND dialog = CreateDialogParam(kInstance, MAKEINTRESOURCE(kNameDialog), parent_, NameDialogProc, 0);
    ASSERT_NE(dialog, 0);
    // The run is recorded when the dialog is created, not when it ends, and the owner stays
    // enabled.
    ASSERT_EQ(w16::DialogRuns().size(), 1u);
    EXPECT_FALSE(w16::DialogRuns()[0].modal);
    EXPECT_TRUE(IsWindowEnabled(parent_));

    // Every PeekMessage is one poll.
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(Seen().commands.empty());  // waited two polls
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(Seen().commands, std::vector<int>{kNextId});
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(Seen().commands, (std::vector<int>{kNextId, kCheckId}));
    // The scripted press acts like a real click: it reports a command and also toggles the box.
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheckId), BST_CHECKED);
    Pump();
    EXPECT_TRUE(IsWindow(dialog));  // a modeless dialog stays when its script ends
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AnUnscriptedModelessDialogIsCancelled) {
    HWND dialog = CreateDialogParam(kInstance, MAKEINTRESOURCE(kNameDialog), parent_, NameDialogProc, 0);
    // The cancel has arrived by the time CreateDialogParam returns, with no poll in between.
    EXPECT_EQ(Seen().commands, std::vector<int>{IDCANCEL});
    ASSERT_EQ(w16::DialogRuns().size(), 1u);
    EXPECT_FALSE(w16::DialogRuns()[0].scripted);
    // The procedure answers IDCANCEL with EndDialog, so the window may be gone already.
    if (IsWindow(dialog)) DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogKeys) {
    // Keeps the driver quiet: without a script the dialog would be cancelled at once, and the
    // peeks below use up far fewer than 1000 polls.
    w16::ScriptDialog(kNameDialog, {w16::WaitAction(1000)});
    HWND dialog = CreateDialogParam(kInstance, MAKEINTRESOURCE(kNameDialog), parent_, NameDialogProc, 0);
    ASSERT_NE(dialog, 0);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, kEditId));
    // Keys through the input script and a modeless dialog's message loop.
    auto press = [&](int key, bool shift = false) {
        // Shift goes down before the key and up after it, so it is held for the whole press.
        if (shift) w16::QueueInput(w16::KeyDownStep(VK_SHIFT));
        w16::QueueInput({w16::KeyDownStep(key), w16::KeyUpStep(key)});
        if (shift) w16::QueueInput(w16::KeyUpStep(VK_SHIFT));
        bool taken = false;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Only the key-down of the pressed key counts for the result; the key-up and the Shift
            // messages also pass through this loop.
            const bool keyDown = msg.message == WM_KEYDOWN && msg.wParam == key;
            if (IsDialogMessage(dialog, &msg)) {
                taken = taken || keyDown;
            } else {
                // What the dialog does not take is handled as in an ordinary message loop.
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        return taken;
    };
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kCheckId));
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRadioA));  // the group's tab stop
    EXPECT_TRUE(press(VK_DOWN));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRadioB));  // arrows move in the group and click
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_UNCHECKED);
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kNextId));
    EXPECT_TRUE(press(VK_TAB, true));
    // Going backwards enters the group at kRadioB, the checked button, and not at its first or
    // last one.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRadioB));

    // The focus is on a radio button, which Return does not press, so it goes to the default
    // button.
    EXPECT_TRUE(press(VK_RETURN));  // the default push button
    EXPECT_EQ(Seen().commands.back(), IDOK);
    SetFocus(GetDlgItem(dialog, kNextId));
    EXPECT_TRUE(press(VK_RETURN));  // a focused push button is pressed itself
    EXPECT_EQ(Seen().commands.back(), kNextId);
    // From here on a cancel is recorded without EndDialog, as the dialog is needed for the checks
    // that follow.
    Seen().ignoreCancel = true;
    EXPECT_TRUE(press(VK_ESCAPE));
    EXPECT_EQ(Seen().commands.back(), IDCANCEL);
    SendMessage(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(Seen().commands.back(), IDCANCEL);

    // Messages of other windows are not the dialog's.
    MSG other{parent_, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    // The same Tab key-down that the dialog took above is refused when it is addressed to the
    // parent.
    EXPECT_FALSE(IsDialogMessage(dialog, &other));
    EXPECT_EQ(SendMessage(dialog, WM_USER + 5, 0, 0), 42);  // DWL_MSGRESULT
    // The answer packs two values: the high word says that there is a default button, the low word
    // is its id.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0))), DC_HASDEFID);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0))), IDOK);
    DestroyWindow(dialog);
}

// The numeric helpers work on 16-bit values, and the last part checks what they answer for an id
// that no control has.
TEST_F(DialogTest, ItemHelpers) {
    w16::ScriptDialog(kNameDialog, {w16::WaitAction(1000)});
    HWND dialog = CreateDialogParam(kInstance, MAKEINTRESOURCE(kNameDialog), parent_, NameDialogProc, 0);
    ASSERT_NE(dialog, 0);
    struct Case {
        const char* text;
        BOOL isSigned;
        bool translated;
        UINT value;
    };
    // Unsigned values end at 65535 and signed ones at 32767, so 70000 fails either way and 40000
    // fails when signed. Blanks around the digits are accepted, a trailing letter or an empty text
    // is not, and a failure gives the value 0.
    const Case cases[] = {
        {"42", FALSE, true, 42},  {"-7", TRUE, true, static_cast<UINT>(-7)}, {"-7", FALSE, false, 0},
        {" 5 ", FALSE, true, 5},  {"12a", FALSE, false, 0},                  {"70000", FALSE, false, 0},
        {"", FALSE, false, 0},    {"65535", FALSE, true, 65535},             {"40000", TRUE, false, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, kEditId, c.text);
        // Neither TRUE nor FALSE, and nonzero, so a failing case is noticed if the call leaves ok
        // untouched.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, kEditId, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok != 0, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, kEditId, static_cast<UINT>(-12), TRUE);
    char text[16];
    // The length of "-12" without its terminator.
    EXPECT_EQ(GetDlgItemText(dialog, kEditId, text, sizeof text), 3);
    EXPECT_STREQ(text, "-12");
    // Above 32767, so a signed conversion would show it as 65000 - 65536 = -536.
    SetDlgItemInt(dialog, kEditId, 65000, FALSE);
    GetDlgItemText(dialog, kEditId, text, sizeof text);
    EXPECT_STREQ(text, "65000");
    // The buffer still holds "65000" from before; a missing control must empty it as well as
    // answer 0.
    EXPECT_EQ(GetDlgItemText(dialog, 4711, text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    CheckRadioButton(dialog, kRadioA, kRadioC, kRadioB);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_UNCHECKED);
    CheckDlgButton(dialog, kCheckId, BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCheckId, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(dialog, 4711, BM_GETCHECK, 0, 0), 0);
    DestroyWindow(dialog);
}

// Every message box uses the script queue and the records of template number 0, so a script cannot
// tell one box from another except by order.
TEST_F(DialogTest, MessageBoxRunsAsDialogZero) {
    w16::ScriptDialog(0, {w16::PressAction(IDNO)});
    EXPECT_EQ(MessageBox(parent_, "Remove the clips?", "Library", MB_YESNO), IDNO);
    // No script is left, so the driver cancels.
    EXPECT_EQ(MessageBox(parent_, "Print the list?", "Library", MB_OKCANCEL), IDCANCEL);
    // A box with just an OK button has no cancel to give, so the unscripted answer is IDOK. Its
    // null title is recorded as "Error".
    EXPECT_EQ(MessageBox(parent_, "Done.\nAll clips relinked.", nullptr, MB_OK), IDOK);
    ASSERT_EQ(w16::DialogRuns().size(), 3u);
    EXPECT_EQ(w16::DialogRuns()[0].templateId, 0);
    EXPECT_EQ(w16::DialogRuns()[0].title, "Library");
    EXPECT_TRUE(w16::DialogRuns()[0].scripted);
    EXPECT_FALSE(w16::DialogRuns()[1].scripted);
    EXPECT_EQ(w16::DialogRuns()[2].title, "Error");
}

// A desktop that types a little at each wait, then lets the dialog end or goes away.
struct FakeDesktop {
    // One batch of input for each wait. An empty batch is a wait in which nothing was typed.
    std::vector<std::vector<w16::InputStep>> rounds;
    size_t next = 0;
    int waits = 0;
    // Looked at only after the rounds are used up.
    bool goesAway = false;
};
// Global because FakeWait is handed over as a plain function; SetUp resets it for each test.
FakeDesktop desk;
// Returns true while the desktop is there and false once it has gone, which cancels the dialog.
// When the rounds are used up and goesAway is not set, it keeps returning true without input, so
// the rounds of a test have to end the dialog themselves.
bool FakeWait(int) {
    ++desk.waits;
    if (desk.next < desk.rounds.size()) {
        w16::QueueInput(desk.rounds[desk.next++]);
        return true;
    }
    return !desk.goesAway;
}

class DesktopDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Reset before attaching, so FakeWait does not start with the rounds or counts of an
        // earlier test.
        desk = FakeDesktop{};
        w16::AttachDesktop(FakeWait);
    }
    void TearDown() override {
        // Detached first, so that nothing in the base teardown can wait on the fake desktop.
        w16::AttachDesktop(nullptr);
        DialogTest::TearDown();
    }
};

TEST_F(DesktopDialogTest, AnUnscriptedDialogWaitsForThePersonAtTheDesktop) {
    std::vector<w16::InputStep> typing;
    for (char c : std::string("Dailies")) typing.push_back(w16::CharStep(c));
    // Text, then nothing, then Return on the default button. The empty middle round is the point
    // of the test: it must lead to another wait.
    desk.rounds = {typing, {}, {w16::KeyDownStep(VK_RETURN), w16::KeyUpStep(VK_RETURN)}};
    EXPECT_EQ(Run(), 7);
    EXPECT_EQ(Seen().name, "Dailies");
    EXPECT_GE(desk.waits, 3) << "an empty round waits again rather than cancelling";
    ASSERT_EQ(w16::DialogRuns().size(), 1u);
    EXPECT_TRUE(w16::DialogRuns()[0].scripted) << "answered by the person, not unexpected";
}

TEST_F(DesktopDialogTest, ADesktopThatGoesAwayCancelsTheDialog) {
    desk.goesAway = true;
    EXPECT_EQ(Run(), IDCANCEL);
    // The first wait already reports the desktop gone, and the dialog must not ask again.
    EXPECT_EQ(desk.waits, 1);
    EXPECT_FALSE(IsWindow(Seen().dialog));
    EXPECT_TRUE(IsWindowEnabled(parent_));
}

TEST_F(DesktopDialogTest, AScriptStillAnswersWithADesktopAttached) {
    w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kEditId, "Scripted"), w16::PressAction(IDOK)});
    EXPECT_EQ(Run(), 7);
    EXPECT_EQ(Seen().name, "Scripted");
    // The script ends the dialog by itself, so the desktop is not asked for input even once.
    EXPECT_EQ(desk.waits, 0);
}

}  // namespace
