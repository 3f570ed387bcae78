// Keys: selecting by first letter in the list box, and the keys of the list
// window itself (picture sizes, delete, the construction window's command).
#include "support/interaction_fixture.h"

#include "layout/layout.h"
#include "edits/removing.h"
#include "view/selection.h"
#include "input/type_ahead.h"
#include "edits/view_change.h"

namespace {

class KeysTest : public InteractionTest {
protected:
    void Fill(std::vector<std::string> names) {
        for (const std::string& n : names) AddClipRow(NamedClip(n));
        Refill(window_);
    }
    int16_t Current() { return static_cast<int16_t>(SendMessage(ListBox(window_), LB_GETCURSEL, 0, 0)); }
    void Letter(char c) { SendMessage(ListBox(window_), WM_CHAR, static_cast<WPARAM>(c), 0); }
};

TEST_F(KeysTest, TypeAheadStepsThroughTheEntriesOfALetter) {
    Fill({"apple", "Banana", "bear", "cherry", "date", "zebra"});
    struct Case {
        char key;
        int16_t row;
    };
    const Case cases[] = {
        {'b', 1}, {'b', 2}, {'B', 1},  // repeated presses step through the b's and wrap
        {'c', 3}, {'a', 0}, {'A', 0},  // the only a: stays
        {'e', 5}, {'y', 5},            // no e: the first entry after it
        {'D', 4}, {'z', 5}, {'z', 5},
    };
    for (const Case& c : cases) {
        Letter(c.key);
        EXPECT_EQ(Current(), c.row) << c.key;
        EXPECT_EQ(SelectedRows(window_), std::vector<int>{c.row}) << c.key;
    }
}

TEST_F(KeysTest, ALetterAfterEveryEntryTakesTheLastAndBeforeAllTheFirst) {
    Fill({"cherry", "date"});
    Letter('x');
    EXPECT_EQ(Current(), 1);
    Letter('a');
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(TypeAhead(ListBox(window_), I(), '4'));
}

// A letter beyond ASCII comes as its UTF-8 bytes, one character message a
// byte: it selects as an ASCII letter does, in either case, and an accented
// letter is not its base letter. A character left unfinished is dropped.
TEST_F(KeysTest, LettersBeyondAsciiSelectTheirEntries) {
    Fill({"_take", "apple", "Éclair", "école", "eel", "Istanbul", "Straße", "zebra", "Ωmega", "Жаба", "жук",
          "日本語"});  // sorted
    SetFocus(ListBox(window_));
    struct Case {
        const char* typed;
        int16_t row;
    };
    const Case cases[] = {
        {"é", 2}, {"é", 3}, {"É", 2},  // both cases of é, and not e
        {"e", 4},
        {"a", 1},                      // a row of punctuation sorts before every letter
        {"ж", 9}, {"Ж", 10}, {"ж", 9},  // Cyrillic, stepping and wrapping
        {"ω", 8},
        {"ß", 7},                       // no entry starts with it: the first that sorts after it
        {"日", 11},
        {"ı", 5}, {"ſ", 6},             // dotless i and long s are small letters of I and S
        {"\xC3" "a", 1},              // a lead byte without its continuation, then a letter
    };
    for (const Case& c : cases) {
        Type(c.typed);
        EXPECT_EQ(Current(), c.row) << c.typed;
        EXPECT_EQ(SelectedRows(window_), std::vector<int>{c.row}) << c.typed;
    }
}

TEST_F(KeysTest, KeyDownOfALetterDoesNotStepAgain) {
    Fill({"bear", "bee", "bison"});
    SetFocus(ListBox(window_));
    w16::QueueInput({w16::KeyDownStep('B'), w16::KeyUpStep('B')});
    w16::PumpMessages();
    EXPECT_EQ(Current(), 0) << "one press, one step";
}

TEST_F(KeysTest, InAnEmptyListLettersDoNothing) {
    Letter('a');
    EXPECT_EQ(Current(), -1);
    EXPECT_TRUE(SelectedRows(window_).empty());
}

TEST_F(KeysTest, TheTargetIsScrolledIntoView) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("a" + std::to_string(100 + i));
    names.push_back("zulu");
    Fill(names);
    EXPECT_FALSE(RowVisible(30, ListBox(window_)));
    Letter('z');
    EXPECT_EQ(Current(), 30);
    EXPECT_TRUE(RowVisible(30, ListBox(window_)));
    EXPECT_FALSE(RowVisible(0, ListBox(window_)));
}

TEST_F(KeysTest, PictureSizeKeysWrapAround) {
    struct Case {
        int16_t from;
        int key;
        int16_t to;
    };
    const Case cases[] = {{1, VK_ADD, 2}, {4, VK_ADD, 1}, {1, VK_SUBTRACT, 4}, {3, VK_SUBTRACT, 2}};
    for (const Case& c : cases) {
        ApplyViewChange(window_, I()->viewMode, c.from);
        HostSetFileModified(I()->fileRef, 0);
        SendMessage(window_, WM_KEYDOWN, static_cast<WPARAM>(c.key), 0);
        EXPECT_EQ(I()->viewSize, c.to) << c.from << " " << c.key;
        EXPECT_EQ(HostIsFileModified(I()->fileRef), 1);
    }
}

TEST_F(KeysTest, DeleteRemovesTheSelectionAndReturnAsksTheConstructionWindow) {
    Fill({"apple", "bear"});
    SendMessage(ListBox(window_), LB_SETSEL, TRUE, 0);
    ReadRowSelection(window_, Items());
    SendMessage(window_, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(RecordCount(Items()), 1);
    kv::ClearJournal();
    SendMessage(window_, WM_KEYDOWN, VK_RETURN, 0);
    std::vector<kv::JournalEntry> sent = kv::JournalMessages(kTypeCOMP, kMsgMenuCommand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].p[0], kCmdOpenConstruction);
}

TEST_F(KeysTest, LettersSelectWhileTheListWindowItselfHasTheFocus) {
    Fill({"apple", "bear", "bee", "cherry"});
    HostSelectWindow(window_);  // as open, new, window N and a click on a title leave it
    ASSERT_EQ(GetFocus(), window_);
    Type("b");
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{1});
    // A letter's key-down makes its character: still one step per press.
    w16::QueueInput({w16::KeyDownStep('B'), w16::KeyUpStep('B')});
    w16::PumpMessages();
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{2});
}

TEST_F(KeysTest, DeleteAndBackspaceAfterAClickOnARowRemoveTheSelection) {
    for (int key : {VK_DELETE, VK_BACK}) {
        SCOPED_TRACE(key);
        Fill({"apple", "bear"});
        Click(window_, RowPoint(window_, 1, kZoneInfo));
        ASSERT_EQ(GetFocus(), ListBox(window_));
        ASSERT_EQ(SelectedRows(window_), std::vector<int>{1});
        HoldKeys({key});
        ReleaseKeys({key});
        EXPECT_EQ(JoinedNames(Items()), "apple");
        while (RecordCount(Items()) > 0) RemoveItemAt(0, window_, I());
        Refill(window_);
    }
}

}  // namespace
