// Opening and closing the module's windows through XNEW and XDISPOSE, as the host does.
#include "support/module_fixture.h"

#include "base/window_prefs.h"
#include "render/window_titles.h"
#include "edits/view_change.h"

#include <kelvarin/library_writer.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Opens windows by type, file or folder record and checks the instance, the host's records and the
// window list before and after closing. The string helpers build expected titles from the module's
// own resources, and StoredPrefs reads back what a closed window left behind. Many tests put
// another window in front or minimise the first one, so that a window coming forward shows as a
// change. The folder tests follow the parent links, which move as windows between a folder and its
// root open and close.
std::string IndString(int16_t list, int16_t index) {
    char text[256];
    HostGetIndString(text, list, index);
    return text;
}

std::string TitleOf(HWND window) {
    char text[128] = {0};
    GetWindowText(window, text, sizeof text);
    return text;
}

// Asks the handler for the preferences stored under the window type, passing the address and size
// of the structure to fill. An answer of 0 means success; the structure starts zeroed, so a failed
// load does not return stray values.
WindowPrefs StoredPrefs(TypeCode type) {
    WindowPrefs prefs{};
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgLoadPrefs, static_cast<intptr_t>(type), kPrefsKey,
                                     reinterpret_cast<intptr_t>(&prefs), sizeof prefs),
              0);
    return prefs;
}

class LifecycleTest : public ModuleTest {
protected:
    // Returns a copy of the record. Changing it has no effect on the list until it is put back
    // with WriteRecord.
    ListItem Record(Handle list, int16_t index) {
        ListItem item{};
        EXPECT_TRUE(ReadRecord(list, index, &item));
        return item;
    }

    std::string WriteEmptyLibrary(const std::string& name) {
        std::string path = dir_.file(name);
        kv::LibraryDescription library;
        EXPECT_TRUE(kv::WriteLibraryFile(path, library));
        return path;
    }
};

TEST_F(LifecycleTest, NewLibraryWindowStartsWithTheInitialValues) {
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(instance->windowType, kTypeLIBR);
    EXPECT_EQ(instance->window, window);
    EXPECT_EQ(instance->viewMode, 0);
    EXPECT_EQ(instance->viewSize, 3);
    EXPECT_EQ(instance->noPictures, 0);
    EXPECT_EQ(instance->findOptions, 15);
    EXPECT_EQ(instance->dropHighlight, -1);
    EXPECT_EQ(instance->frameRate, HostGetGlobals()->projectFrameRate);
    EXPECT_EQ(instance->timeFormat, instance->frameRate);
    // 600 ticks make a second, so a frame takes 20 ticks at 30 frames per second and 24 at 25.
    EXPECT_EQ(instance->ticksPerFrame, 600 / instance->frameRate);
    // A new library has no file yet, and -1 stands for that, not 0.
    EXPECT_EQ(instance->fileRef, -1);
    EXPECT_NE(instance->pictureContext, 0);
    // The row's height is the picture plus the audio part, so the three values must agree whatever
    // the view size.
    EXPECT_EQ(instance->audioHeight, instance->rowHeight - instance->thumbHeight);
    EXPECT_EQ(TitleOf(window),
              IndString(kTitlePrefixStrings, kTitlePrefixLibrary) + IndString(kTextStrings, kUntitledName));
    EXPECT_NE(ListBox(window), 0);

    Handle record = HostGetWindowData(window);
    ASSERT_NE(record, 0);
    const auto* host = static_cast<const HostWindowRecord*>(HostLockHandle(record));
    EXPECT_EQ(host->signature, kWindowSignature);
    EXPECT_EQ(host->windowType, kTypeLIBR);
    EXPECT_EQ(host->sizeLimit[0], 170);
    EXPECT_EQ(host->sizeLimit[1], 100);
    EXPECT_EQ(host->sizeLimit[2], 30000);
    EXPECT_EQ(host->sizeLimit[3], 30000);
    EXPECT_EQ(host->byte16, 3);
    // The record is locked just while its fields are read, and is unlocked again before the window
    // closes.
    HostUnlockHandle(record);

    EXPECT_EQ(HostCloseWindow(window), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(kv::ModuleWindows().empty());
}

TEST_F(LifecycleTest, StoredPreferencesPlaceTheNextWindow) {
    HWND first = OpenLibrary();
    HostMoveWindow(first, 40, 30, 0);
    SetClientSize(first, 500, 300);
    ApplyViewChange(first, 0, 2);
    Instance(first)->noPictures = 1;
    Instance(first)->addFolderOption = 1;
    HostCloseWindow(first);

    // The preferences are read after the close, which is when the window stores them. The values
    // set above differ from a new window's, such as view size 2 against 3, so defaults cannot pass
    // for stored ones.
    WindowPrefs prefs = StoredPrefs(kTypeLIBR);
    EXPECT_EQ(prefs.left, 40);
    EXPECT_EQ(prefs.top, 30);
    EXPECT_EQ(prefs.width, 500);
    EXPECT_EQ(prefs.height, 300);
    EXPECT_EQ(ViewSizeOf(prefs.optionsAndSize), 2);
    EXPECT_EQ(prefs.flags & 0x02, 0x02);

    HWND second = OpenLibrary();
    int16_t placement[4];
    // The four numbers are left, top, width and height, and the size is that of the client area,
    // as SetClientSize set it.
    HostGetWindowPlacement(second, placement);
    EXPECT_EQ(placement[0], 40);
    EXPECT_EQ(placement[1], 30);
    EXPECT_EQ(placement[2], 500);
    EXPECT_EQ(placement[3], 300);
    EXPECT_EQ(Instance(second)->viewSize, 2);
    EXPECT_EQ(Instance(second)->noPictures, 1);
    EXPECT_EQ(Instance(second)->addFolderOption, 1);
}

TEST_F(LifecycleTest, ClosingAMinimisedWindowStoresTheRestoredPlacement) {
    HWND window = OpenLibrary();
    HostMoveWindow(window, 20, 25, 0);
    SetClientSize(window, 400, 260);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    HostCloseWindow(window);
    // The stored place must be the one from before the window was minimised. An icon's place or
    // size here would make the next library open wrongly.
    WindowPrefs prefs = StoredPrefs(kTypeLIBR);
    EXPECT_EQ(prefs.left, 20);
    EXPECT_EQ(prefs.top, 25);
    EXPECT_EQ(prefs.width, 400);
    EXPECT_EQ(prefs.height, 260);
}

TEST_F(LifecycleTest, AWindowWithoutADocumentIsNotOpened) {
    kv::SetHandlerAnswer(kTypeHIDE, kMsgNewDocument, 0);
    // The value is a marker: a failed OpenModuleWindow has to overwrite it with 0, so a caller
    // cannot take an old handle for a new window.
    HWND window = 0x7777;
    EXPECT_EQ(kv::OpenModuleWindow(kTypeLIBR, nullptr, &window), 1);
    EXPECT_EQ(window, 0);
    EXPECT_TRUE(kv::ModuleWindows().empty());
}

TEST_F(LifecycleTest, RequestsThatCannotMakeAWindowAnswerOne) {
    // Here XNEW is called directly and must not touch the marker when it fails, whereas
    // OpenModuleWindow sets the handle to 0.
    HWND window = 0x4321;
    EXPECT_EQ(XNEW(nullptr, 0, KvCode("XXXX"), &window), 1) << "not a type of this module";
    // A folder request without a list, and no request at all, both fail: a folder window cannot
    // exist without the record it shows.
    FolderWindowRequest noFolder{0, nullptr};
    EXPECT_EQ(XNEW(&noFolder, 0, kTypeFOLD, &window), 1);
    EXPECT_EQ(XNEW(nullptr, 0, kTypeFOLD, &window), 1);
    EXPECT_EQ(window, 0x4321) << "and the window out is left alone";
    EXPECT_TRUE(kv::ModuleWindows().empty());
}

TEST_F(LifecycleTest, AnOpenLibraryFileComesForwardInsteadOfOpeningTwice) {
    std::string path = WriteEmptyLibrary("clips.lib");
    HWND first = OpenLibrary(path.c_str());
    // A second library goes in front and the first is minimised, so the checks below can tell that
    // the first was restored and moved to the front of the list.
    HWND other = OpenLibrary();
    ShowWindow(first, SW_MINIMIZE);

    HWND again = 0;
    EXPECT_EQ(kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &again), 0);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(IsIconic(first));
    EXPECT_EQ(kv::ModuleWindows().size(), 2u);
    EXPECT_EQ(kv::ModuleWindows().front(), first);
    (void)other;
}

TEST_F(LifecycleTest, AnOpenLibraryComesForwardWhileAnotherHolderHasItsFile) {
    std::string path = WriteEmptyLibrary("held.lib");
    HWND first = OpenLibrary(path.c_str());
    // An import of the library, or a save, takes its own reference to the file.
    FileRef held = HostOpenFileRef(path.c_str(), 0, 0, kTypeLIBR);
    ASSERT_NE(held, 0);
    // The test holds a reference of its own, which has to outlive the window's.
    HostRetainFileRef(held);
    ShowWindow(first, SW_MINIMIZE);

    HWND again = 0;
    EXPECT_EQ(kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &again), 0);
    EXPECT_EQ(again, first) << "the second open brings the first window forward";
    EXPECT_FALSE(IsIconic(first));
    EXPECT_EQ(kv::ModuleWindows().size(), 1u);
    Handle open = HostFindOpenFile(path.c_str(), 0, 0, kTypeLIBR);
    ASSERT_NE(open, 0u);
    // The file's open record carries the very reference the test holds, so opening the path again
    // did not make a second one.
    EXPECT_EQ(static_cast<HostOpenFileRecord*>(HostHandlePtr(open))->fileRef, held) << "one reference per open file";

    // Closing the window gives up its reference while the test's remains, so the file information
    // is still there. Releasing the last reference is what makes both the information and the path
    // lookup come up empty.
    HostCloseWindow(first);
    EXPECT_NE(HostGetFileInfo(held), 0u) << "the other holder keeps the file";
    HostReleaseFileRef(held);
    EXPECT_EQ(HostGetFileInfo(held), 0u);
    EXPECT_EQ(HostFindOpenFile(path.c_str(), 0, 0, 0), 0u);
}

TEST_F(LifecycleTest, ALibraryFileNoWindowShowsOpensANewWindow) {
    std::string path = WriteEmptyLibrary("known.lib");
    // The file is known to the host but no window shows it. A known file alone must not be taken
    // for an open library, or no window would appear.
    FileRef known = HostOpenFileRef(path.c_str(), 0, 0, kTypeLIBR);
    HostRetainFileRef(known);
    HWND window = OpenLibrary(path.c_str());
    EXPECT_NE(window, 0);
    EXPECT_EQ(kv::ModuleWindows().size(), 1u);
    HostCloseWindow(window);
    HostReleaseFileRef(known);
}

TEST_F(LifecycleTest, ASecondProjectWindowReplacesTheFirst) {
    // Answer 1 stands for a new project dialog that was accepted, and 0, as in the cancelling
    // test, for one that was cancelled.
    kv::SetHandlerAnswer(kTypeHIDE, kMsgRunNewProject, 1);
    HWND first = 0;
    ASSERT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &first), 0);
    EXPECT_NE(HostFindHandlerWindow(kTypeCOMP), 0) << "a construction window keeps the project company";
    HWND second = 0;
    ASSERT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &second), 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(kv::ModuleWindows(), std::vector<HWND>{second});
    HostCloseWindow(second);
    EXPECT_EQ(HostFindHandlerWindow(kTypeCOMP), 0) << "closing the project closes its construction window";
}

TEST_F(LifecycleTest, AProjectWindowThatRefusesToCloseComesForward) {
    kv::SetHandlerAnswer(kTypeHIDE, kMsgRunNewProject, 1);
    HWND first = 0;
    ASSERT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &first), 0);
    // The library takes the front place, so finding the project first in the list afterwards means
    // that it was brought forward.
    OpenLibrary();
    kv::RefuseClose(first, true);
    HWND second = 0;
    EXPECT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &second), 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(kv::ModuleWindows().front(), first);
    // The refusal is lifted so that the project window can be closed again when the test is over.
    kv::RefuseClose(first, false);
}

TEST_F(LifecycleTest, CancellingTheNewProjectDialogOpensNothing) {
    kv::SetHandlerAnswer(kTypeHIDE, kMsgRunNewProject, 0);
    HWND window = 0x1234;
    EXPECT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &window), 1);
    EXPECT_EQ(window, 0);
    EXPECT_TRUE(kv::ModuleWindows().empty());
    EXPECT_EQ(HostFindHandlerWindow(kTypeCOMP), 0);
}

TEST_F(LifecycleTest, FolderWindowsKeepTheirTreeThroughOpenReparentAndClose) {
    HWND root = OpenLibrary();
    Handle rootList = Instance(root)->items;
    Handle outer = AppendFolder(rootList, "Outer");
    Handle inner = AppendFolder(outer, "Inner");
    AppendClip(inner, MakeClip(MakeWave("tone.wav"), kTypeWAVE));

    // The inner folder opens first: no window shows its list's folder, so the root is its parent.
    HWND innerWindow = OpenFolder(root, outer, 0);
    EXPECT_EQ(Instance(innerWindow)->parentWindow, root);
    EXPECT_EQ(Instance(innerWindow)->items, inner) << "a folder window shares its folder's list";
    EXPECT_EQ(TitleOf(innerWindow), IndString(kTitlePrefixStrings, kTitlePrefixFolder) + "Inner");

    // Opening the outer folder makes it the parent of the inner folder's window.
    HWND outerWindow = OpenFolder(root, rootList, 0);
    EXPECT_EQ(Instance(outerWindow)->parentWindow, root);
    EXPECT_EQ(Instance(innerWindow)->parentWindow, outerWindow);

    HandlerMessage root2{};
    // The answer comes back in the message itself, in p1, so the test keeps the record and does
    // not use the plain call.
    root2.code = kMsgRootWindow;
    HostSendWindowRecordMessage(innerWindow, &root2);
    EXPECT_EQ(root2.p1, root) << "two levels deep, the root answers";
    for (HWND asked : {root, outerWindow, innerWindow}) {
        EXPECT_EQ(HostSendWindowMessage(innerWindow, kMsgWindowInTree, asked, 0, 0, 0), 1) << asked;
    }
    HWND stranger = OpenLibrary();
    // An unrelated library has to be turned down, or the window-in-tree question would be answered
    // with 1 for any window.
    EXPECT_EQ(HostSendWindowMessage(innerWindow, kMsgWindowInTree, stranger, 0, 0, 0), 0);

    // Closing the outer window hands the inner one back to the root and stores its placement.
    HostMoveWindow(outerWindow, 33, 44, 0);
    SetClientSize(outerWindow, 300, 180);
    HostCloseWindow(outerWindow);
    EXPECT_EQ(Instance(innerWindow)->parentWindow, root);
    ListItem stored = Record(rootList, 0);
    EXPECT_EQ(stored.kind, kKindFolder);
    // The record must drop its link to the closed window, as a leftover handle would point to a
    // window that no longer exists.
    EXPECT_EQ(stored.folderWindow, 0);
    EXPECT_EQ(stored.windowLeft, 33);
    EXPECT_EQ(stored.windowTop, 44);
    EXPECT_EQ(stored.windowWidth, 300);
    EXPECT_EQ(stored.windowHeight, 180);
    // 0x1C masks bits 2 to 4, and a view size of 3 sits there as 0x0C.
    EXPECT_EQ(stored.folderView & 0x1C, 3 << 2) << "the view size comes back in bits 2-4";

    // Closing the root closes the rest of its tree.
    HostCloseWindow(root);
    // The inner window was handed back to the root, so closing the root has to reach it. The
    // stranger belongs to another tree and stays open.
    EXPECT_FALSE(IsWindow(innerWindow));
    EXPECT_EQ(kv::ModuleWindows(), std::vector<HWND>{stranger});
}

TEST_F(LifecycleTest, ClosingARootClosesFolderWindowsTwoLevelsDeep) {
    HWND root = OpenLibrary();
    Handle rootList = Instance(root)->items;
    Handle outer = AppendFolder(rootList, "A");
    Handle inner = AppendFolder(outer, "B");
    AppendClip(inner, MakeClip(MakeAvi("clip.avi"), kTypeAVIV));
    HWND a = OpenFolder(root, rootList, 0);
    // The second window hangs below the first, not directly below the root, so closing the root
    // has to go down the tree.
    HWND b = OpenFolder(a, outer, 0);
    HostCloseWindow(root);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(kv::ModuleWindows().empty());
}

// A folder window reopens where its record says, unless the record's top is 0
// or its size is below 1 (not stored): then it takes the default place and
// view, whatever else the record holds.
TEST_F(LifecycleTest, AFolderWindowOpensWhereItsRecordSays) {
    struct Case {
        const char* name;
        int16_t left, top, width, height;
        uint8_t folderView;
        bool placed;
        int16_t viewSize;
        uint8_t noPictures, spareFlag;
    };
    // The first record has a usable size but top 0, and its packed view differs from the defaults,
    // so taking any of it would show. The next three have a good place and view but a width or
    // height below 1, and must lose both.
    const Case cases[] = {
        {"unplaced", 200, 0, 250, 150, PackFolderView(1, 1, 0, 1), false, 3, 0, 0},
        {"placed", 120, 60, 260, 170, PackFolderView(0, 2, 1, 1), true, 2, 1, 1},
        {"no width", 120, 60, 0, 170, PackFolderView(0, 2, 1, 1), false, 3, 0, 0},
        {"no height", 120, 60, 260, 0, PackFolderView(0, 2, 1, 1), false, 3, 0, 0},
        {"negative size", 120, 60, -5, -5, PackFolderView(0, 2, 1, 1), false, 3, 0, 0},
    };
    HWND root = OpenLibrary();
    Handle rootList = Instance(root)->items;
    // The default size is not written down here. The first unplaced case supplies it, and the
    // later ones must match it; a width of 0 means that it is not known yet.
    int16_t defaultSize[2] = {0, 0};
    for (const Case& c : cases) {
        AppendFolder(rootList, c.name);
        // The new folder is the last record, so its index is one less than the count.
        int16_t index = static_cast<int16_t>(RecordCount(rootList) - 1);
        ListItem folder = Record(rootList, index);
        folder.windowLeft = c.left;
        folder.windowTop = c.top;
        folder.windowWidth = c.width;
        folder.windowHeight = c.height;
        folder.folderView = c.folderView;
        WriteRecord(rootList, index, folder);

        HWND window = OpenFolder(root, rootList, index);
        WindowInstance* instance = Instance(window);
        EXPECT_EQ(instance->viewSize, c.viewSize) << c.name;
        EXPECT_EQ(instance->viewMode, 0) << c.name;
        EXPECT_EQ(instance->noPictures, c.noPictures) << c.name;
        EXPECT_EQ(instance->spareFlag, c.spareFlag) << c.name;
        int16_t placement[4];
        HostGetWindowPlacement(window, placement);
        if (c.placed) {
            EXPECT_EQ(placement[0], c.left);
            EXPECT_EQ(placement[1], c.top);
            EXPECT_EQ(placement[2], c.width);
            EXPECT_EQ(placement[3], c.height);
        } else {
            EXPECT_EQ(placement[0], 10) << c.name << ": the default place";
            // Skips left and top and keeps the width and height.
            if (!defaultSize[0]) std::memcpy(defaultSize, placement + 2, sizeof defaultSize);
            EXPECT_EQ(placement[2], defaultSize[0]) << c.name;
            EXPECT_EQ(placement[3], defaultSize[1]) << c.name;
            EXPECT_GT(placement[3], 0) << c.name;
        }
    }
}

// Two untitled libraries show the same title; closing one withdraws only its own.
TEST_F(LifecycleTest, ClosingOneOfTwoSameTitledWindowsKeepsTheOthersTitle) {
    HWND first = OpenLibrary();
    HWND second = OpenLibrary();
    ASSERT_EQ(TitleOf(first), TitleOf(second));
    // The menu holds the same text twice. Removing entries by their title alone could take out
    // both when one window closes.
    EXPECT_EQ(kv::WindowMenuTitles(), (std::vector<std::string>{TitleOf(first), TitleOf(second)}));
    HostCloseWindow(first);
    EXPECT_EQ(kv::WindowMenuTitles(), std::vector<std::string>{TitleOf(second)});
    HostCloseWindow(second);
    EXPECT_TRUE(kv::WindowMenuTitles().empty());
}

TEST_F(LifecycleTest, ALongFolderNameIsCutInTheTitle) {
    HWND root = OpenLibrary();
    const std::string name = "A folder name that goes on well beyond thirty-three";
    AppendFolder(Instance(root)->items, name.c_str());
    HWND window = OpenFolder(root, Instance(root)->items, 0);
    // The cut is after 33 characters, which gives "A folder name that goes on well b". The title
    // shows the same cut name behind its prefix.
    EXPECT_EQ(std::string(Instance(window)->folderTitle), name.substr(0, 33));
    EXPECT_EQ(TitleOf(window), IndString(kTitlePrefixStrings, kTitlePrefixFolder) + name.substr(0, 33));
}

TEST_F(LifecycleTest, OpeningAndClosingInAnyOrderLeavesNothingAlive) {
    // Each order closes the same three windows; the fixture's census checks that nothing is left.
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
    for (const auto& order : orders) {
        HWND windows[3];
        for (HWND& w : windows) {
            w = OpenLibrary();
            // The length 8 covers "one" and "two" with a NUL after each, as the text holds a NUL
            // in the middle and cannot be measured as a C string.
            AppendClip(Instance(w)->items, MakeClip(MakeWave("w.wav"), kTypeWAVE), "one\0two\0", 8);
            AppendFolder(Instance(w)->items, "F");
            Refill(w);
        }
        for (int i : order) EXPECT_EQ(HostCloseWindow(windows[i]), 0);
        EXPECT_TRUE(kv::ModuleWindows().empty());
    }
}

}  // namespace
