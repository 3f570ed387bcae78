// Reading library files in tests: the module linked in with a spy on the
// messages the host hands its windows, library files built with the host's
// writer (or as bytes), media files from the generator, and a compact
// description of what a window ends up holding.
#pragma once

#include "support/host_fixture.h"
#include "support/linked_module.h"

#include "core/entry_points.h"
#include "base/host_library.h"
#include "base/window_instance.h"
#include "library_file/library_reader.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/list_item.h"
#include "resources/module_resources.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

#include <cstring>
#include <string>
#include <vector>

// A message the host delivered to one of the module's windows.
struct SpiedMessage {
    HWND window;
    int32_t code;
    intptr_t p1;
    std::vector<uint8_t> block;  // message 51: the bytes of the view-settings block
};

inline std::vector<SpiedMessage>& SpiedMessages() {
    static std::vector<SpiedMessage> messages;
    return messages;
}

inline int16_t SpyOnXMESSAGE(HWND window, HandlerMessage* message) {
    SpiedMessage seen{window, message->code, message->p1, {}};
    if (message->code == kMsgApplyViewSettings && message->p1) {
        Handle h = static_cast<Handle>(message->p1);
        auto* bytes = static_cast<const uint8_t*>(HostHandlePtr(h));
        seen.block.assign(bytes, bytes + HostGetHandleSize(h));
    }
    SpiedMessages().push_back(seen);
    return XMESSAGE(window, message);
}

// The host's locate dialog and its controls.
constexpr int kLocateDialog = kv::kLocateFileDialog;
constexpr int kLocatePathEdit = kv::kDialogPathField;
constexpr int kDialogOK = IDOK;
constexpr int kDialogCancel = IDCANCEL;

class LibraryTest : public HostTest {
protected:
    void SetUp() override {
        options_.mediaDirectory = media_.path();
        HostTest::SetUp();
        ASSERT_TRUE(LoadModuleCode(SpyOnXMESSAGE));
        SpiedMessages().clear();
        kv::ClearJournal();
        baseline_ = kv::TakeCensus();
    }

    // ---- files ------------------------------------------------------------

    std::string WriteLibrary(const kv::LibraryDescription& library, const std::string& name = "test.lib") {
        std::string path = dir_.file(name);
        std::string error;
        EXPECT_TRUE(kv::WriteLibraryFile(path, library, &error)) << error;
        return path;
    }
    std::string WriteBytes(const std::vector<uint8_t>& bytes, const std::string& name = "bytes.lib") {
        std::string path = dir_.file(name);
        std::string error;
        EXPECT_TRUE(kv::WriteBytesToFile(path, bytes, &error)) << error;
        return path;
    }
    // A one-second WAV file (a real media file the host probes).
    static std::string MakeWave(const std::string& path, double seconds = 1.0) {
        kv::WaveSpec spec;
        spec.seconds = seconds;
        std::string error;
        EXPECT_TRUE(kv::WriteWaveFile(path, spec, &error)) << error;
        return path;
    }

    // A library of one file, one clip and one item per path, clip ids 1, 2 ...
    static kv::LibraryDescription ClipsOf(const std::vector<std::string>& paths, TypeCode type = kTypeWAVE) {
        kv::LibraryDescription library;
        uint16_t id = 1;
        for (const std::string& path : paths) {
            kv::LibraryMediaFile file;
            file.fileId = id;
            file.path = path;
            file.type = type;
            library.files.push_back(file);
            kv::LibraryClip clip;
            clip.clipId = id;
            clip.fileId = id;
            library.clips.push_back(clip);
            library.items.push_back(kv::ClipItem(id));
            ++id;
        }
        return library;
    }

    // ---- windows ----------------------------------------------------------

    HWND Open(const std::string& path) {
        HWND window = 0;
        EXPECT_EQ(kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &window), 0);
        EXPECT_NE(window, 0);
        return window;
    }
    static WindowInstance* Instance(HWND window) { return GetInstance(window); }
    static Handle Items(HWND window) { return GetInstance(window) ? GetInstance(window)->items : 0; }

    // The tree as lines: two spaces per depth, "name" for a clip, "[name]" for a folder.
    static std::vector<std::string> Tree(Handle list) {
        std::vector<std::string> lines;
        ItemWalk walk(list, walkFolders | walkNested);
        ListItem item;
        while (walk.Next(&item)) {
            char name[kNameBufferSize] = {};
            uint8_t flag = 0;
            GetItemName(&item, name, &flag);
            std::string text = IsFolder(item) ? "[" + std::string(name) + "]" : std::string(name);
            lines.push_back(std::string(2 * (walk.depth() - 1), ' ') + text);
        }
        return lines;
    }
    static std::vector<ListItem> Records(Handle list) {
        std::vector<ListItem> records;
        ItemWalk walk(list, walkFolders | walkNested);
        ListItem item;
        while (walk.Next(&item)) records.push_back(item);
        return records;
    }
    static std::string BytesOf(Handle h) {
        int32_t size = HostGetHandleSize(h);
        if (!h || size <= 0) return {};
        return std::string(static_cast<const char*>(HostHandlePtr(h)), static_cast<size_t>(size));
    }
    static std::string FilePathOf(ClipId clip) {
        FileSpec spec{};
        HostGetFileSpec(HostGetClipFile(clip), &spec);
        return spec.path;
    }

    // ---- reading without XNEW --------------------------------------------

    // A plain captioned, sizable child of the host's main window, standing in
    // for a library window: the placement chunk moves and shows it.
    static HWND NewPlainWindow() {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = HostGetInstance();
        wc.lpszClassName = "LibraryTestWindow";
        RegisterClass(&wc);  // fails harmlessly when already registered
        return CreateWindow("LibraryTestWindow", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, 10, 10,
                            200, 150, HostGetFrameWindow(), 0, HostGetInstance(), nullptr);
    }
    // ReadLibraryFile straight into items, with a zero-filled instance.
    static HostErr ReadDirectly(const std::string& path, HWND window, Handle items, int16_t frameRate = 30) {
        WindowInstance instance;
        std::memset(&instance, 0, sizeof instance);
        instance.windowType = kTypeLIBR;
        instance.window = window;
        instance.items = items;
        instance.frameRate = frameRate;
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, kTypeLIBR);
        HostErr err = ReadLibraryFile(window, file, items, &instance);
        HostReleaseFileRef(file);
        return err;
    }
    // Reads into a list of its own and releases everything again; the result.
    static HostErr ReadAndRelease(const std::string& path) {
        HWND window = NewPlainWindow();
        Handle items = HostNewHandle(0);
        HostErr err = ReadDirectly(path, window, items);
        DisposeOwnedList(items);
        DestroyWindow(window);
        return err;
    }

    // ---- what the host saw ------------------------------------------------

    static std::vector<kv::JournalEntry> Alerts() {
        std::vector<kv::JournalEntry> alerts;
        for (const kv::JournalEntry& e : kv::Journal())
            if (e.kind == kv::JournalKind::Alert) alerts.push_back(e);
        return alerts;
    }
    // "list/index" of every alert, e.g. "1007/5".
    static std::vector<std::string> AlertIds() {
        std::vector<std::string> ids;
        for (const kv::JournalEntry& e : Alerts()) ids.push_back(std::to_string(e.code) + "/" + std::to_string(e.p[0]));
        return ids;
    }
    static int LocateDialogRuns() {
        int runs = 0;
        for (const w16::DialogRun& run : w16::DialogRuns())
            if (run.templateId == kLocateDialog) ++runs;
        return runs;
    }
    static std::vector<SpiedMessage> MessagesWithCode(int32_t code) {
        std::vector<SpiedMessage> found;
        for (const SpiedMessage& m : SpiedMessages())
            if (m.code == code) found.push_back(m);
        return found;
    }
    // The user types path into the locate dialog and presses OK.
    static void AnswerLocate(const std::string& path) {
        w16::ScriptDialog(kLocateDialog, {w16::SetTextAction(kLocatePathEdit, path), w16::PressAction(kDialogOK)});
    }
    static void CancelLocate() { w16::ScriptDialog(kLocateDialog, {w16::PressAction(kDialogCancel)}); }

    TempDir dir_;    // the library files
    TempDir media_;  // the host's default media directory
};
