// The fixture of the module's suites: a host with the module's own code
// loaded (linked into the test program), and small helpers to open windows,
// make clips of real media and fill lists directly.
#pragma once

#include "support/host_fixture.h"
#include "support/linked_module.h"
#include "support/synthetic_clip.h"

#include "core/entry_points.h"
#include "edits/folders.h"
#include "base/window_instance.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "resources/module_resources.h"
#include "layout/layout.h"
#include "view/painting.h"

#include <kelvarin/host.h>
#include <kelvarin/media_writer.h>
#include <win16/headless.h>

#include <cstring>
#include <string>
#include <vector>

class ModuleTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(LoadModuleCode());
    }

    void TearDown() override {
        for (ClipId clip : clips_) HostDisposeClip(clip);
        clips_.clear();
        HostTest::TearDown();
    }

    // A new, untitled library window (or one on a file).
    HWND OpenLibrary(const char* path = nullptr) {
        HWND window = 0;
        EXPECT_EQ(kv::OpenModuleWindow(kTypeLIBR, path, &window), 0);
        EXPECT_NE(window, 0);
        return window;
    }

    WindowInstance* Instance(HWND window) { return GetInstance(window); }
    HWND ListBox(HWND window) { return GetDlgItem(window, kListBoxId); }

    // Sets the window's client size.
    void SetClientSize(HWND window, int width, int height) {
        HostExtent frame = HostGetFrameExtra(window);
        HostSetWindowSize(window, static_cast<int16_t>(frame.width + width), static_cast<int16_t>(frame.height + height));
    }

    // A media file in the test's directory.
    std::string MakeAvi(const std::string& name, const kv::AviSpec& spec = {}) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(kv::WriteAviFile(path, spec));
        return path;
    }
    std::string MakeWave(const std::string& name, const kv::WaveSpec& spec = {}) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(kv::WriteWaveFile(path, spec));
        return path;
    }

    // A clip of a media file; the fixture gives its reference up at the end.
    ClipId MakeClip(const std::string& path, TypeCode type) {
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, type);
        EXPECT_NE(file, 0);
        MediaInfo media{};
        EXPECT_EQ(HostGetMediaInfo(file, &media, 1), kErrNone);
        int32_t markers[12];
        for (int32_t& m : markers) m = -1;
        markers[0] = 0;
        markers[1] = media.length > 20 ? media.length - 20 : 0;
        ClipId clip = HostCreateClip(file, markers);
        EXPECT_NE(clip, 0);
        clips_.push_back(clip);
        return clip;
    }

    // The names of a list's records, folders in brackets: "a,b,[Zoo]".
    static std::string JoinedNames(Handle list) {
        std::string out;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item;
            ReadRecord(list, i, &item);
            char name[kNameBufferSize];
            uint8_t flag = 0;
            GetItemName(&item, name, &flag);
            if (!out.empty()) out += ",";
            out += IsFolder(item) ? "[" + std::string(name) + "]" : std::string(name);
        }
        return out;
    }

    // Appends a clip record holding one more reference to the clip.
    void AppendClip(Handle list, ClipId clip, const char* comments = nullptr, int commentsSize = 0) {
        ListItem item{};
        item.clipId = clip;
        item.recordFlags = kRecordFlagFull;
        item.kind = kKindClip;
        item.comments = comments ? HostNewHandleFromData(comments, commentsSize) : HostNewHandle(0);
        HostRetainClip(clip);
        ASSERT_EQ(HostInsertRecord(kAppendIndex, list, kListItemSize, &item), kErrNone);
    }

    // Appends a folder record and returns its own list.
    Handle AppendFolder(Handle list, const char* name) {
        ListItem item{};
        item.recordFlags = kRecordFlagFull;
        item.kind = kKindFolder;
        item.comments = HostNewHandle(0);
        item.subItems = HostNewHandle(0);
        item.folderName = HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name) + 1));
        EXPECT_EQ(HostInsertRecord(kAppendIndex, list, kListItemSize, &item), kErrNone);
        return item.subItems;
    }

    // Opens the window of folder record `index` of `list`, shown by `parent`, as the folder command does.
    HWND OpenFolder(HWND parent, Handle list, int16_t index) {
        ListItem folder;
        EXPECT_TRUE(ReadRecord(list, index, &folder));
        FolderWindowRequest request{parent, &folder};
        EXPECT_EQ(HostCreateHandlerWindow(kTypePROJ, 0, kTypeFOLD, &request, 1), 0);
        HWND window = HostFindHandlerWindow(kTypeFOLD);
        EXPECT_NE(window, 0);
        ReadRecord(list, index, &folder);
        folder.kind = kKindOpenFolder;
        folder.folderWindow = window;
        WriteRecord(list, index, folder);
        return window;
    }

    // Rebuilds the rows after a test changed the window's list directly, and paints.
    void Refill(HWND window) {
        FillRows(window, Instance(window));
        w16::PumpMessages();
    }

    TempDir dir_;
    std::vector<ClipId> clips_;
};
