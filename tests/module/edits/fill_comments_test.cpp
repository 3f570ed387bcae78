// The header command that fills a comment column from the clips' file types,
// run in a library window of the module.
#include "support/model_fixture.h"
#include "support/linked_module.h"

#include "core/entry_points.h"
#include "base/window_instance.h"
#include "model/undo.h"
#include "resources/module_resources.h"
#include "edits/fill_comments.h"

#include <kelvarin/media_writer.h>

namespace {

using namespace std::string_literals;

// SetUp loads the module and opens a real library window, whose item list the tests fill directly
// with Add. They then call FillCommentFromFileType with a column and the window, and compare the
// raw comment blocks, the undo snapshot and the journal.
class FillCommentsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(LoadModuleCode());
        ASSERT_EQ(kv::OpenModuleWindow(kTypeLIBR, nullptr, &window_), 0);
        ASSERT_NE(window_, 0);
        instance_ = GetInstance(window_);
        ASSERT_NE(instance_, nullptr);
    }

    // A clip of a file of the given type; a WAVE clip has a real sound file.
    ListItem ClipOfType(TypeCode type, const std::string& name, const std::string& comments) {
        ListItem item = Bare();
        if (type == kTypeWAVE) {
            std::string path = dir_.file(name + ".wav");
            EXPECT_TRUE(kv::WriteWaveFile(path, kv::WaveSpec{}));
            item.clipId = SyntheticClip(path, 0, ClipMarks::None, kTypeWAVE);
        } else {
            // Counting up from 7001 gives each of these clips a number of its own, so no two of
            // them are taken for the same file.
            item.clipId = SyntheticClip(name, ++identity_, ClipMarks::None, type);
        }
        EXPECT_NE(ClipId{item.clipId}, 0) << name;
        item.comments = Block(comments);
        return item;
    }
    void Add(const ListItem& item) { HostInsertRecord(kAppendIndex, instance_->items, kListItemSize, &item); }
    // Returns the blocks with their embedded nulls, since the nulls separate the columns. The
    // expected values therefore need the s suffix: a plain literal would end at its first null.
    std::vector<std::string> Comments() {
        std::vector<std::string> out;
        for (int16_t i = 0; i < RecordCount(instance_->items); ++i) out.push_back(BytesOf(RecordAt(instance_->items, i).comments));
        return out;
    }

    TempDir dir_;
    HWND window_ = 0;
    WindowInstance* instance_ = nullptr;
    int32_t identity_ = 7000;
};

TEST_F(FillCommentsTest, FillsOneColumnOfEveryClipAndLeavesFoldersAlone) {
    Add(ClipOfType(kTypeCOLR, "matte", "one\0two\0three\0"s));
    Add(Folder("F", {ClipOfType(kTypeCOLR, "inside", "x")}, "folder\0note\0"s));
    Add(ClipOfType(kTypeWAVE, "tone", ""));
    Add(ClipOfType(KvCode("ZZZZ"), "unknown", "a\0b\0c\0"s));  // a type the host has no name for
    kv::ClearJournal();

    FillCommentFromFileType(1, window_);

    // Column 1 is the second string of a block, so "two" becomes "Colour matte" while "one" and
    // "three" stay. The empty block of the WAVE clip grows to three strings with "Sound" in the
    // middle. A type without a name empties "b" but keeps its null, so "c" remains in column 2.
    EXPECT_EQ(Comments(), (std::vector<std::string>{"one\0Colour matte\0three\0"s, "folder\0note\0"s,
                                                    "\0Sound\0\0"s, "a\0\0c\0"s}));
    EXPECT_EQ(BytesOf(RecordAt(RecordAt(instance_->items, 1).subItems, 0).comments), "x");  // nothing nested
    // Undoable: the snapshot holds the comments as they were.
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
    ASSERT_NE(instance_->undoItems, 0u);
    EXPECT_EQ(instance_->undoAction, 0);
    // The snapshot must own copies of the comment blocks. If it shared them with the list, it
    // would show "Colour matte" here and undo would bring nothing back.
    EXPECT_EQ(BytesOf(RecordAt(instance_->undoItems, 0).comments), "one\0two\0three\0"s);
    EXPECT_NE(HostSendWindowMessage(window_, kMsgIsModified, 0, 0, 0, 0), 0);
}

TEST_F(FillCommentsTest, AListOfFoldersOnlyChangesNothingButIsStillUndoable) {
    Add(Folder("A", {}, "keep"));
    Add(Folder("B"));
    kv::ClearJournal();

    FillCommentFromFileType(0, window_);

    EXPECT_EQ(Comments(), (std::vector<std::string>{"keep", ""}));
    // The snapshot is taken even if no clip is found, so a run that changes nothing still replaces
    // the earlier undo state.
    EXPECT_NE(instance_->undoItems, 0u);
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
}

}  // namespace
