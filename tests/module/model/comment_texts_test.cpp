// Comment texts: reading string n of any block, and the replacement that
// leaves exactly three NUL-terminated strings.
#include "support/model_fixture.h"

#include "base/host_library.h"

namespace {

using namespace std::string_literals;

// Tables of blocks and expected bytes check how comment texts are read and replaced, embedded NULs
// included, which the s suffix on the literals keeps. Reading takes a block of any shape and hands
// back a separate block for the caller to release, while replacing works through the caller's
// handle and also brings the block to three strings.
struct ReadCase {
    std::string block;
    std::string strings[4];  // strings 0 to 3
};

const ReadCase kReadCases[] = {
    {"ab\0cd\0"s, {"ab", "cd", "", ""}},
    {"ab"s, {"ab", "", "", ""}},
    {""s, {"", "", "", ""}},
    {"\0\0\0"s, {"", "", "", ""}},
    {"a\0b\0c\0d\0"s, {"a", "b", "c", "d"}},
    {"\0middle"s, {"", "middle", "", ""}},
    {"x\0\0z"s, {"x", "", "z", ""}},
};

TEST_F(ModelTest, CommentTextReadsStringNOfAnyBlock) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(testing::PrintToString(c.block));
        TempHandle list(Block(c.block));
        for (int16_t n = 0; n < 4; ++n) {
            TempHandle text(GetCommentText(list.get(), n));
            ASSERT_TRUE(text);
            EXPECT_EQ(BytesOf(text.get()), c.strings[n]) << "string " << n;
        }
        TempHandle none(GetCommentText(list.get(), -1));
        EXPECT_EQ(BytesOf(none.get()), "");
        EXPECT_EQ(BytesOf(list.get()), c.block);  // reading changes nothing
    }
    // No list gives an empty block, not 0; 0 is what a reading without memory returns.
    TempHandle fromNoList(GetCommentText(0, 0));
    ASSERT_TRUE(fromNoList);
    EXPECT_EQ(HostGetHandleSize(fromNoList.get()), 0);
}

struct ReplaceCase {
    std::string block;
    int16_t n;
    std::string text;
    std::string result;
};

// In the third row ab counts as string 0 and string 1 is missing, so q as string 2 gives ab, an
// empty string and q. The literal with 3 is split because \03 would be read as one octal escape.
const ReplaceCase kReplaceCases[] = {
    {""s, 1, "x", "\0x\0\0"s},
    {"a\0b\0c\0d\0"s, 0, "z", "z\0b\0c\0"s},             // the fourth string is dropped
    {"ab"s, 2, "q", "ab\0\0q\0"s},                       // a lone text without its NUL
    {"ab\0cd\0"s, 1, "", "ab\0\0\0"s},                   // cleared
    {"one\0two\0three\0"s, 2, "3", "one\0two\0" "3\0"s},
    {"one\0two\0three\0"s, 0, "longer first", "longer first\0two\0three\0"s},
    {"a\0b\0c\0"s, 1, "cut\0here"s, "a\0cut\0c\0"s},     // a NUL would shift the later columns
    {"a\0b\0c\0d"s, 5, "ignored", "a\0b\0c\0"s},         // no such column: only normalised
};

TEST_F(ModelTest, ReplacingACommentLeavesExactlyThreeStrings) {
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(testing::PrintToString(c.block) + " string " + std::to_string(c.n));
        // A plain handle, because the replacement is given its address; it is released by hand
        // after the checks.
        Handle list = Block(c.block);
        TempHandle text(Block(c.text));
        ReplaceCommentText(&list, c.n, text.get());
        EXPECT_EQ(BytesOf(list), c.result);
        EXPECT_EQ(BytesOf(text.get()), c.text);  // the new text stays the caller's, unchanged
        HostDisposeHandle(list);
    }
}

// Starting from 0, the call must store the new block's handle in list itself; with string 2 set,
// the two before it are empty.
TEST_F(ModelTest, ReplacingInARecordWithoutCommentsBlockMakesOne) {
    Handle list = 0;
    TempHandle text(Block("hi"));
    ReplaceCommentText(&list, 2, text.get());
    EXPECT_EQ(BytesOf(list), "\0\0hi\0"s);
    ReplaceCommentText(&list, 0, 0);  // no text block: an empty text
    EXPECT_EQ(BytesOf(list), "\0\0hi\0"s);
    HostDisposeHandle(list);
}

TEST_F(ModelTest, CommentOperationsWithoutMemoryChangeNothing) {
    Handle list = Block("keep\0me\0"s);
    Handle before = list;
    TempHandle text(Block("new"));

    // Armed again for the second call, so that both the reading and the replacement fail at their
    // own first allocation.
    kv::FailNthAllocation(1);
    EXPECT_EQ(GetCommentText(list, 0), 0u);
    kv::FailNthAllocation(1);
    ReplaceCommentText(&list, 0, text.get());
    kv::FailNthAllocation(0);

    EXPECT_EQ(list, before);
    EXPECT_EQ(BytesOf(list), "keep\0me\0"s);
    HostDisposeHandle(list);
}

}  // namespace
