// A transfer block carries at most 1,000 records: Cut, Copy and Duplicate of
// a larger selection are refused whole, with an alert, before anything changes;
// a selection of exactly 1,000 goes through whole.
#include "support/edit_fixture.h"

#include "edits/transfer_records.h"

namespace {

class TransferLimitTest : public EditTest {
protected:
    // "big" (a folder of 999 clips: 1,000 records with its own) and "loose".
    HWND Window() {
        HWND window = OpenLibrary();
        Handle big = AppendFolder(Instance(window)->items, "big");
        AppendMany(big, kTransferLimit - 1);
        AppendNamed(Instance(window)->items, "loose");
        Refill(window);
        return window;
    }
    Handle Big(HWND window) { return Record(Instance(window)->items, 0).subItems; }
};

TEST_F(TransferLimitTest, MoreRecordsThanABlockCarriesAreRefusedBeforeAnythingChanges) {
    for (uint16_t command : {kCmdCut, kCmdCopy, kCmdDuplicate}) {
        SCOPED_TRACE(command);
        HWND window = Window();
        SelectRows(window, {0, 1});  // 1,001 records
        kv::AnswerNextAlert(1);      // should the folder's confirmation come, it goes ahead
        kv::ClearJournal();
        Command(window, command);
        EXPECT_EQ(Alerts(kAlertStrings, kTooManyToTransfer), 1);
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind != kv::JournalKind::Alert) continue;
            EXPECT_NE(e.text.find("holds 1001 entries"), std::string::npos) << e.text;
            EXPECT_NE(e.text.find("at most 1000"), std::string::npos) << e.text;
        }
        EXPECT_EQ(Names(Instance(window)->items), (std::vector<std::string>{"[big]", "loose"}));
        EXPECT_EQ(RecordCount(Big(window)), kTransferLimit - 1);
        EXPECT_EQ(RowCount(window), 2);
        EXPECT_EQ(HostGetItemScrap(), 0u) << "nothing reached the clipboard";
        EXPECT_EQ(Instance(window)->undoItems, 0u);
        kv::ClearAlertAnswers();
        HostCloseWindow(window);
    }
}

TEST_F(TransferLimitTest, ExactlyABlocksWorthIsCutAndPastedWhole) {
    HWND window = Window();
    SelectRows(window, {0});
    AnswerAlert(1);  // the folder's confirmation
    kv::ClearJournal();
    Command(window, kCmdCut);
    EXPECT_EQ(Alerts(kAlertStrings, kTooManyToTransfer), 0);
    EXPECT_EQ(Names(Instance(window)->items), std::vector<std::string>{"loose"});
    HWND target = OpenLibrary();
    Command(target, kCmdPaste);
    ASSERT_EQ(Names(Instance(target)->items), std::vector<std::string>{"[big]"});
    EXPECT_EQ(RecordCount(Record(Instance(target)->items, 0).subItems), kTransferLimit - 1);
    kv::ClearClipboard();
}

}  // namespace
