// Building trees of entries for the item model's tests: clips made through
// the host, folders with names and nested lists, comment blocks given as raw
// bytes. The fixture releases the trees a test built (everything they own)
// before the leak check, so what the check finds is what the code under test
// left behind.
#pragma once

#include "support/host_fixture.h"
#include "support/synthetic_clip.h"

#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/list_item.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

class ModelTest : public HostTest {
protected:
    void TearDown() override {
        for (Handle list : trees_) DisposeOwnedList(list);
        trees_.clear();
        HostTest::TearDown();
    }

    // A clip whose host name is name, holding one reference (the record's);
    // the clip takes over the file reference that HostOpenFileRef gave.
    ClipId NewClip(const std::string& name, uint16_t number = 0) {
        ClipId clip = SyntheticClip(name, ++identity_, ClipMarks::None);
        if (HostClipRecord* record = HostGetClipRecord(clip)) record->clipNumber = number;
        return clip;
    }

    static Handle Block(const std::string& bytes) {
        return HostNewHandleFromData(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    static std::string BytesOf(Handle h) {
        int32_t size = HostGetHandleSize(h);
        if (size <= 0) return {};
        return std::string(static_cast<const char*>(HostHandlePtr(h)), static_cast<size_t>(size));
    }

    // A clip record with its own clip and comment bytes.
    ListItem Clip(const std::string& name, const std::string& comments = {}, uint16_t number = 0) {
        ListItem item = Bare();
        item.clipId = NewClip(name, number);
        item.comments = Block(comments);
        return item;
    }
    // A clip record that needs no host clip (clipId 0), told apart by its tag.
    static ListItem Tagged(int16_t tag) {
        ListItem item = Bare();
        item.posX = tag;
        return item;
    }
    static ListItem Folder(const std::string& name, std::initializer_list<ListItem> contents = {},
                           const std::string& comments = {}) {
        ListItem item = Bare();
        item.kind = kKindFolder;
        item.comments = Block(comments);
        item.folderName = Block(name + '\0');
        item.subItems = NewList(contents);
        return item;
    }
    // A folder record over a list already made.
    static ListItem FolderOf(const std::string& name, Handle subItems) {
        ListItem item = Bare();
        item.kind = kKindFolder;
        item.comments = Block({});
        item.folderName = Block(name + '\0');
        item.subItems = subItems;
        return item;
    }
    static Handle NewList(std::initializer_list<ListItem> records) {
        Handle list = HostNewHandle(0);
        for (const ListItem& r : records) HostInsertRecord(kAppendIndex, list, kListItemSize, &r);
        return list;
    }
    // A top-level list the fixture releases at the end of the test.
    Handle Tree(std::initializer_list<ListItem> records) {
        Handle list = NewList(records);
        trees_.push_back(list);
        return list;
    }
    void Own(Handle list) { trees_.push_back(list); }

    static ListItem Bare() {
        ListItem item;
        std::memset(&item, 0, sizeof item);
        item.recordFlags = kRecordFlagFull;
        return item;
    }

    // "name" for a clip, "[name]" for a folder, "#tag" for a tagged record.
    static std::string Describe(const ListItem& item) {
        char name[kNameBufferSize];
        uint8_t flag = 0;
        if (IsClip(item) && item.clipId == 0) return "#" + std::to_string(item.posX);
        GetItemName(&item, name, &flag);
        return IsFolder(item) ? "[" + std::string(name) + "]" : std::string(name);
    }
    static std::vector<std::string> DescribeList(Handle list) {
        std::vector<std::string> out;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item;
            ReadRecord(list, i, &item);
            out.push_back(Describe(item));
        }
        return out;
    }
    static ListItem RecordAt(Handle list, int16_t index) {
        ListItem item = Bare();
        EXPECT_TRUE(ReadRecord(list, index, &item)) << "no record " << index;
        return item;
    }

private:
    std::vector<Handle> trees_;
    int32_t identity_ = 1000;
};
