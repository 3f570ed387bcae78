// The dialog commands reach their dialogs through message 13 (a folder
// window passes find and the text listing to its root), and a right click
// on a list window's caption opens the window options.
#include "support/edit_fixture.h"

#include <kelvarin/messages.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

namespace {

// Each test scripts the answers to a dialog, sends the command or mouse input that should raise
// it, and then looks at the list of dialog runs, the window's instance or the printed pages. The
// script has to be in place before the input goes out, because the dialog has opened and ended by
// the time the send or the pump returns.
class DialogCommandsTest : public EditTest {};

TEST_F(DialogCommandsTest, EachCommandRunsItsDialogForTheRightWindow) {
    struct Case {
        int32_t command;
        int dialog;
        bool fromFolder;
        bool runsForRoot;
    };
    // The options belong to the window that got the command, so a folder window keeps them, while
    // find and the listing go up to the root from either window.
    const Case cases[] = {
        {kCmdFind, kFindDialog, false, true},
        {kCmdFind, kFindDialog, true, true},
        {kCmdWindowOptions, kOptionsDialog, false, false},
        {kCmdWindowOptions, kOptionsDialog, true, false},
        {kCmdTextListing, kSaveDialog, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        HWND root = OpenLibrary();
        Handle folder = AppendFolder(Instance(root)->items, "Reel");
        AppendNamed(folder, "inside");
        Refill(root);
        HWND folderWindow = OpenFolder(root, Instance(root)->items, 0);
        HWND target = c.fromFolder ? folderWindow : root;
        HWND expected = c.runsForRoot ? root : target;
        HWND seenFor = 0;
        std::string title;
        // Runs while the dialog is up. The dialogWindow field of the expected instance must then
        // hold that window itself, not the dialog's handle d; seenFor stays 0 if there is no such
        // instance.
        w16::ScriptDialog(c.dialog, {w16::CallAction([&](HWND d) {
                                         char text[256];
                                         GetWindowText(d, text, sizeof text);
                                         title = text;
                                         if (WindowInstance* i = Instance(expected)) seenFor = i->dialogWindow;
                                     }),
                                     w16::PressAction(IDCANCEL)});
        // Runs add up over the loop, so each case compares with the count taken just before its
        // own send.
        size_t runs = w16::DialogRuns().size();
        HostSendWindowMessage(target, kMsgMenuCommand, c.command, 0, 0, 0);
        ASSERT_EQ(w16::DialogRuns().size(), runs + 1);
        EXPECT_EQ(w16::DialogRuns().back().templateId, c.dialog);
        if (c.dialog != kSaveDialog) {
            EXPECT_EQ(seenFor, expected);
        }
        if (c.dialog == kOptionsDialog) {
            EXPECT_EQ(title,
                      IndString(kOptionsTitleStrings, c.fromFolder ? kOptionsTitleFolder : kOptionsTitleLibrary));
        }
        HostCloseWindow(root);
    }
}

TEST_F(DialogCommandsTest, PrintRunsThePrintJob) {
    HWND window = OpenLibrary();
    AppendMany(Instance(window)->items, 3);
    Refill(window);
    w16::PrinterSettings printer;
    printer.outputPath = dir_.file("out.pdf");
    w16::SetPrinter(printer);
    // An empty script: the progress dialog ends without a button being pressed.
    w16::ScriptDialog(kPrintProgressDialog, {});
    HostSendWindowMessage(window, kMsgMenuCommand, kCmdPrint, 0, 0, 0);
    EXPECT_EQ(w16::PrintedPageCount(), 1);
    EXPECT_EQ(w16::DialogRuns().back().templateId, kPrintProgressDialog);
}

TEST_F(DialogCommandsTest, OptionsOkMarksTheDocumentModified) {
    HWND window = OpenLibrary();
    EXPECT_EQ(HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0), 0);
    // Cancel goes first, since the flag stays set after OK and would hide a Cancel that marks the
    // document too.
    w16::ScriptDialog(kOptionsDialog, {w16::PressAction(IDCANCEL)});
    HostSendWindowMessage(window, kMsgMenuCommand, kCmdWindowOptions, 0, 0, 0);
    EXPECT_EQ(HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0), 0);
    w16::ScriptDialog(kOptionsDialog, {w16::PressAction(IDOK)});
    HostSendWindowMessage(window, kMsgMenuCommand, kCmdWindowOptions, 0, 0, 0);
    EXPECT_NE(HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0), 0);
}

TEST_F(DialogCommandsTest, ARightClickOnTheCaptionOpensTheOptions) {
    HWND window = OpenLibrary();
    w16::PumpMessages();
    RECT frame;
    GetWindowRect(window, &frame);
    // The middle of the caption: half the window's width across, and half the caption's height
    // below the top frame border.
    int x = (frame.left + frame.right) / 2;
    int y = frame.top + w16::kFrameBorder + w16::kCaptionHeight / 2;
    w16::ScriptDialog(kOptionsDialog, {w16::PressAction(kOptionsFirstSizeButton + 1), w16::PressAction(IDOK)});
    size_t runs = w16::DialogRuns().size();
    w16::QueueInput({w16::MoveTo(x, y), w16::Press(x, y, 1), w16::Release(x, y, 1)});
    w16::PumpMessages();
    ASSERT_EQ(w16::DialogRuns().size(), runs + 1);
    EXPECT_EQ(w16::DialogRuns().back().templateId, kOptionsDialog);
    // The button after the first size button gives size 2, so the sizes count from 1.
    EXPECT_EQ(Instance(window)->viewSize, 2);
}

}  // namespace
