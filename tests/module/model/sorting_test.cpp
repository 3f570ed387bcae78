// Sorting one list by name or by a comment column.
#include "support/model_fixture.h"

#include "model/sorting.h"

#include <algorithm>
#include <set>

namespace {

using namespace std::string_literals;

// One record to build. The comments are joined into one text with a NUL between them, so "\0zz" is
// an empty first comment followed by "zz" as the second.
struct Entry {
    std::string name;  // "[x]" is a folder named x
    std::string comments = {};
    uint16_t number = 0;
};

struct SortCase {
    const char* what;
    std::vector<Entry> entries;
    // 0 sorts by name; 1 and up choose the comment of that number, counted from one.
    int16_t column;
    // The expected order in groups; records of one group may come in any order.
    std::vector<std::set<std::string>> groups;
};

// Groups use the labels that Label gives, such as "[x]" for a folder and "n:2" for a clip with a
// number. For the empty second comments: c has "yy" and a has "zz", so they lead; b, d and e have
// no second comment and follow by name, d too, whose "x" is a first comment.
const SortCase kSortCases[] = {
    {"names in language order", {{"b"}, {"A"}, {"a"}, {"B"}, {"c"}}, 0, {{"a"}, {"A"}, {"b"}, {"B"}, {"c"}}},
    {"a folder and a clip of one name are equal", {{"x"}, {"[x]"}, {"w"}}, 0, {{"w"}, {"x", "[x]"}}},
    {"clips of one name by their number", {{"n", {}, 2}, {"n", {}, 1}, {"m", {}, 5}}, 0, {{"m:5"}, {"n:1"}, {"n:2"}}},
    {"empty second comments last, by name",
     {{"a", "\0zz"s}, {"d", "x"}, {"b", ""}, {"c", "\0yy"s}, {"[e]", "\0\0"s}},
     2,
     {{"c"}, {"a"}, {"b"}, {"d"}, {"[e]"}}},
    {"equal comments by name", {{"b", "k"}, {"a", "k"}, {"c", "j"}}, 1, {{"c"}, {"a"}, {"b"}}},
    {"third column, folders too", {{"[f]", "\0\0b"s}, {"g", "\0\0a"s}, {"h", "\0\0"s}}, 3, {{"g"}, {"[f]"}, {"h"}}},
    {"long texts without their final NUL",
     {{"p", "\0"s + std::string(300, 'b')}, {"q", "\0"s + std::string(300, 'a')}, {"r", "\0ab\0"s}},
     2,
     {{"q"}, {"r"}, {"p"}}},
    {"no records", {}, 0, {}},
    {"one record", {{"only", "c"}}, 1, {{"only"}}},
};

class SortingTest : public ModelTest {
protected:
    Handle Build(const std::vector<Entry>& entries) {
        Handle list = Tree({});
        for (const Entry& e : entries) {
            // The brackets only mark a folder and are not part of its name; the empty braces give
            // it no contents. A number is passed on for clips only.
            ListItem r = e.name[0] == '[' ? Folder(e.name.substr(1, e.name.size() - 2), {}, e.comments)
                                          : Clip(e.name, e.comments, e.number);
            HostInsertRecord(kAppendIndex, list, kListItemSize, &r);
        }
        return list;
    }
    // The number is added only when it is not zero, so cases without numbers can use the bare
    // name. It is what tells apart clips of one name.
    static std::string Label(const ListItem& item) {
        std::string label = Describe(item);
        if (IsClip(item) && HostGetClipRecord(item.clipId)->clipNumber)
            label += ":" + std::to_string(HostGetClipRecord(item.clipId)->clipNumber);
        return label;
    }
    static std::vector<std::string> Labels(Handle list) {
        std::vector<std::string> out;
        for (int16_t i = 0; i < RecordCount(list); ++i) out.push_back(Label(RecordAt(list, i)));
        return out;
    }
};

TEST_F(SortingTest, OrdersAndTieBreaks) {
    for (const SortCase& c : kSortCases) {
        SCOPED_TRACE(c.what);
        Handle list = Build(c.entries);
        SortItems(list, c.column);
        std::vector<std::string> order = Labels(list);
        // Position in the sorted list, carried from group to group. In the folder and clip case
        // the first group takes "w" and the second takes the next two records as a set, so either
        // may come first.
        size_t at = 0;
        for (const std::set<std::string>& group : c.groups) {
            std::set<std::string> got;
            // The bound on order.size() keeps a list that lost records from being read past its
            // end; the group then fails to match.
            for (size_t k = 0; k < group.size() && at < order.size(); ++k) got.insert(order[at++]);
            EXPECT_EQ(got, group) << testing::PrintToString(order);
        }
        // Without this, records beyond the last group would go unnoticed.
        EXPECT_EQ(at, order.size());
    }
}

TEST_F(SortingTest, EmptyCommentsSortAfterEveryOtherEitherWay) {
    Handle list = Build({{"a", ""}, {"b", "text"}});
    ListItem empty = RecordAt(list, 0);
    ListItem full = RecordAt(list, 1);
    // The comparison must give opposite signs when its arguments are swapped, and zero for a
    // record against itself, or the order would depend on which record the sort passes first. The
    // column counts from zero here, unlike in SortItems.
    EXPECT_GT(CompareByComment(&empty, &full, 0), 0);
    EXPECT_LT(CompareByComment(&full, &empty, 0), 0);
    EXPECT_EQ(CompareByComment(&empty, &empty, 0), 0);
}

// Comparisons that run out of memory fall back to the name order: the sort
// still ends with the same records, nothing is lost or leaked.
TEST_F(SortingTest, SortWithoutMemoryKeepsEveryRecord) {
    std::vector<Entry> entries;
    // Long second comments without their final NUL: a comparison needs a block for each.
    for (int i = 0; i < 40; ++i) {
        std::string comments(1, '\0');  // an empty first comment, then the long second one
        comments.append(300, 'c');
        // The texts differ only in their last character, and each of the five is shared by eight
        // records, so a comparison either has to read to the end or fall back to the names.
        comments += std::to_string(i % 5);
        // 7 and 40 have no common factor, so i * 7 % 40 gives each number from 0 to 39 once and
        // the names are all different. A lost or doubled record therefore changes the labels.
        entries.push_back({"n" + std::to_string(i * 7 % 40), comments});
    }
    Handle list = Build(entries);
    std::vector<std::string> before = Labels(list);
    // Sorted labels on both sides compare which records are there and not their order, which may
    // change when a comparison fails.
    std::sort(before.begin(), before.end());
    for (int n = 1; n < 60; ++n) {
        // The failure is set for the sort alone and reset before Labels, whose own work must not
        // be hit by it. Each round sorts the list as the round before left it.
        kv::FailNthAllocation(n);
        SortItems(list, 2);
        kv::FailNthAllocation(0);
        std::vector<std::string> after = Labels(list);
        std::sort(after.begin(), after.end());
        ASSERT_EQ(after, before) << "allocation " << n << " failed";
    }
}

}  // namespace
