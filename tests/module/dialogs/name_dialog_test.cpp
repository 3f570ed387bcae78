// The name dialog: a clean name confirmed, an empty one refused, Cancel.
#include "support/edit_fixture.h"

#include "dialogs/name_dialog.h"
#include "edits/folders.h"

namespace {

// Runs the name dialog on a name block, a handle holding a NUL-terminated text, and checks what is
// written back. Each case starts from a new block holding "Start", so a run that is not confirmed
// has to leave that name in place. The test owns the block throughout and disposes of it.
class NameDialogTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        window_ = OpenLibrary();
    }
    Handle NameBlock(const std::string& name) {
        return HostNewHandleFromData(name.c_str(), static_cast<int32_t>(name.size() + 1));
    }
    static std::string BlockText(Handle h) {
        // An empty block holds no NUL to stop at, so its size is checked before it is read as a
        // string.
        return HostGetHandleSize(h) > 0 ? std::string(static_cast<const char*>(HostHandlePtr(h))) : std::string();
    }
    HWND window_ = 0;
};

TEST_F(NameDialogTest, TheNameDialogTakesACleanNameAndRefusesAnEmptyOne) {
    struct Case {
        std::vector<w16::DialogAction> actions;
        bool confirmed;
        std::string name;
        int beeps;
    };
    const Case cases[] = {
        {{w16::SetTextAction(kNameDialogField, "  Rushes  "), w16::PressAction(IDOK)}, true, "Rushes", 0},
        {{w16::SetTextAction(kNameDialogField, ""), w16::PressAction(IDOK), w16::PressAction(IDCANCEL)},
         false,
         "Start",
         1},
        {{w16::SetTextAction(kNameDialogField, "Other"), w16::PressAction(IDCANCEL)}, false, "Start", 0},
    };
    for (const Case& c : cases) {
        Handle name = NameBlock("Start");
        kv::ClearJournal();
        w16::ScriptDialog(kNameDialog, c.actions);
        EXPECT_EQ(RunNameDialog(name, Instance(window_)), c.confirmed);
        EXPECT_EQ(BlockText(name), c.name);
        // The block is resized to the trimmed text and its NUL: "  Rushes  " ends as 6 + 1 = 7
        // bytes.
        EXPECT_EQ(HostGetHandleSize(name), static_cast<int32_t>(c.name.size() + 1));
        int beeps = 0;
        for (const kv::JournalEntry& e : kv::Journal()) beeps += e.kind == kv::JournalKind::Beep;
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(Instance(window_)->nameDialogText, 0u);
        HostDisposeHandle(name);
    }
}

}  // namespace
