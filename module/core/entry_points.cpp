// XNEW, XDISPOSE and WEP: opening and closing the module's windows.
#include "core/entry_points.h"

#include "base/host_library.h"
#include "core/view_settings.h"
#include "base/window_instance.h"
#include "base/window_prefs.h"
#include "render/window_titles.h"
#include "library_file/library_reader.h"
#include "model/item_list.h"
#include "model/sorting.h"
#include "model/undo.h"
#include "edits/comment_editor.h"
#include "edits/folders.h"
#include "layout/layout.h"
#include "edits/view_change.h"
#include "input/list_box_proc.h"
#include "view/selection.h"


#include <kelvarin/kelvarin.h>

#include <cstring>
#include <vector>

namespace {

// Opens and closes the module's project, library and folder windows. XNEW checks the request, may
// answer with a window that is already open, and otherwise creates a window, ties a host record
// and a cleared WindowInstance to it, fills the list and shows the result. A project or library
// window owns its item list, while a folder window works directly on the list inside its folder's
// record. XDISPOSE depends on that difference: it frees the whole tree for a document, but for a
// folder it only hands placement and sub-windows back to the parent.
constexpr int kNewWindowLeft = 10;
constexpr int kNewWindowTop = 210;
constexpr int kNewWindowWidth = 320;
constexpr int kNewWindowHeight = 200;
constexpr int kNewWindowMargin = 10;
constexpr DWORD kWindowStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
// The three WS flags make 0x50200000 and the LBS flags 0x92B, which is the sum checked below.
// LBS_SORT on an owner-drawn box without LBS_HASSTRINGS makes Windows ask the owner through
// WM_COMPAREITEM where a row belongs.
constexpr DWORD kListBoxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL |
                                LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL;
static_assert(kListBoxStyle == 0x5020092B, "the list box style the window has always had");
constexpr int16_t kSizeLimit[4] = {170, 100, 30000, 30000};
constexpr uint8_t kRecordByte16 = 3;

constexpr int kProjectSettingsSize = 2101;
constexpr int kProjectNameSize = 29;
// Name, settings and a 4-byte value packed without gaps: 29 + 2101 + 4 = 2134. A change to either
// size above has to be carried over here by hand.
constexpr int kNewProjectBlockSize = 2134;


// Folder windows share the project's class, since every type but the library falls to the second
// name.
const char* ClassName(TypeCode type) { return type == kTypeLIBR ? "lIbR" : "pRoJ"; }

void RegisterWindowClass(TypeCode type, HINSTANCE hostInstance) {
    WNDCLASS wc{};
    wc.style = 0;
    wc.lpfnWndProc = PROJWNDPROC;
    wc.hInstance = hostInstance;
    wc.hIcon = LoadIcon(hostInstance, type == kTypeLIBR ? "LIBRICON" : "PROJICON");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // Windows accepts a system colour number plus one in place of a brush; the one keeps colour 0
    // apart from a null brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = ClassName(type);
    RegisterClass(&wc);  // a second registration fails, which is fine
}

// Moves the rectangle so that its bottom lies 10 pixels above the bottom of the main window's client area.
void PlaceNewWindow(RECT* rect) {
    RECT client;
    GetClientRect(HostGetGlobals()->frameWindow, &client);
    // The height is taken before bottom is overwritten. With a client bottom of 500, the default
    // rectangle (top 210, bottom 410) moves to top 290 and bottom 490; left and right stay.
    int height = rect->bottom - rect->top;
    rect->bottom = static_cast<int16_t>(client.bottom - kNewWindowMargin);
    rect->top = static_cast<int16_t>(rect->bottom - height);
}

// Fills the window below the top of ListArea with the list box, one pixel lower. With an area top
// of 20 and a client bottom of 200 the box starts at 21 and is 179 high, so it ends exactly at
// 200.
void CreateItemListBox(HWND window, WindowInstance* instance) {
    RECT client;
    GetClientRect(window, &client);
    RECT area = ListArea(window, instance);
    HWND listBox = CreateWindow("listbox", "", kListBoxStyle, 0, area.top + 1, client.right,
                                client.bottom - area.top - 1, window, static_cast<HMENU>(kListBoxId),
                                static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)), nullptr);
    // Without a list box the window stays open and listBoxProc stays null from the cleared
    // instance.
    if (!listBox) return;
    // The box's own procedure must be read before the next line replaces it; afterwards the same
    // call would return ItemListBoxProc.
    instance->listBoxProc = reinterpret_cast<WNDPROC>(GetWindowLong(listBox, GWL_WNDPROC));
    SetWindowLong(listBox, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ItemListBoxProc));
}

// Runs while the window and its instance still exist, because the host and the title code are
// given the live window handle.
void DetachFromHost(HWND window) {
    HostNoteWindowClosing(window);
    WithdrawWindowTitle(window);
    DropEveryUndo();
}

// XNEW step 2: the first child of the main window that says it shows the file comes forward.
HWND WindowShowingFile(const char* path) {
    Handle record = HostFindOpenFile(path, 0, 0, kTypeLIBR);
    // The size is checked first, as a shorter block would be read past its end.
    if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostOpenFileRecord))) return 0;
    FileRef file;
    {
        // The reference is copied out so that the lock is gone before messages go to other
        // windows.
        LockedBlock<HostOpenFileRecord> open(record);
        file = open->fileRef;
    }
    HWND main = HostGetGlobals()->frameWindow;
    for (HWND child = GetTopWindow(main); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        // Each child gets a fresh message, so nothing one window writes into the fields reaches
        // the next.
        HandlerMessage message{};
        message.code = kMsgShowsFile;
        message.p1 = file;
        if (HostSendWindowRecordMessage(child, &message) != 0) return child;
    }
    return 0;
}

void BringForward(HWND window, HWND* windowOut) {
    ShowWindow(window, SW_SHOWNORMAL);
    HostSelectWindow(window);
    *windowOut = window;
}

// XNEW step 5: the construction window that keeps every project window company.
void OpenConstructionWindow(const uint8_t* name, const uint8_t* settings, int32_t value) {
    // Layout: name at 0 to 28, settings at 29 to 2129, value at 2130 to 2133. The value is copied
    // with memcpy because 2130 is not a multiple of four.
    Handle block = HostNewHandle(kNewProjectBlockSize);
    if (!block) return;
    {
        LockedBlock<uint8_t> bytes(block);
        std::memcpy(bytes.get(), name, kProjectNameSize);
        std::memcpy(bytes.get() + kProjectNameSize, settings, kProjectSettingsSize);
        std::memcpy(bytes.get() + kProjectNameSize + kProjectSettingsSize, &value, sizeof value);
    }
    HostCreateHandlerWindow(kTypeCOMP, 0, kTypeCOMP, &block, 0);
    HostDisposeHandle(block);
}

// Builds a folder window from the folder's record. XNEW has already made sure that the request and
// its folder pointer are not null.
void OpenFolderList(HWND window, WindowInstance* instance, const FolderWindowRequest* request) {
    CreateItemListBox(window, instance);
    const ListItem& folder = *request->folder;
    instance->parentWindow = request->parentWindow;
    // The list is shared with the folder's record, not copied, so edits in this window change the
    // parent's tree and XDISPOSE must not free it.
    instance->items = folder.subItems;
    SetFolderTitle(instance, folder.folderName);

    // A width or height below 1 means the record holds no placement.
    if (folder.windowTop != 0 && folder.windowWidth >= 1 && folder.windowHeight >= 1) {
        HostExtent frame = HostGetFrameExtra(window);
        // The record's width and height leave out the frame, so the frame's extent is added to get
        // the outer size.
        MoveWindow(window, folder.windowLeft, folder.windowTop, frame.width + folder.windowWidth,
                   frame.height + folder.windowHeight, FALSE);
        // One byte holds four settings: bits 0-1 the mode, 2-4 the size, 6 the spare flag and 7
        // the picture switch. For example 0x8D gives mode 1, size 3, spare flag 0 and noPictures
        // 1.
        instance->viewMode = folder.folderView & 0x03;
        instance->viewSize = (folder.folderView >> 2) & 0x07;
        instance->spareFlag = (folder.folderView >> 6) & 0x01;
        instance->noPictures = (folder.folderView >> 7) & 0x01;
    }
    instance->addFolderOption = static_cast<uint8_t>(HostSendHandlerMessage(kTypePROJ, kMsgGetCopyCollecting, 0, 0, 0, 0));
    instance->addCommentOption = static_cast<uint8_t>(HostSendHandlerMessage(kTypePROJ, kMsgGetCopyMarking, 0, 0, 0, 0));
    ClearRowSelection(window);

    // The windows of open sub-folders become children of this window.
    ItemWalk walk(instance->items, walkFolders);
    ListItem item;
    while (walk.Next(&item)) {
        if (item.kind == kKindOpenFolder) HostSendWindowMessage(item.folderWindow, kMsgNewParent, window, 0, 0, 0);
    }
}

// Applies the stored placement and view, then reads the file, and asks the host for a new document
// when no file reference results.
void OpenDocumentList(HWND window, WindowInstance* instance, TypeCode type, const char* path) {
    CreateItemListBox(window, instance);

    WindowPrefs prefs{};
    // Zero means the preferences were loaded. On any other result the placement and the view
    // defaults set by XNEW stay as they are.
    if (HostSendHandlerMessage(kTypeHIDE, kMsgLoadPrefs, static_cast<intptr_t>(type), kPrefsKey,
                               reinterpret_cast<intptr_t>(&prefs), sizeof prefs) == 0) {
        HostMoveWindow(window, prefs.left, prefs.top, 0);
        HostExtent frame = HostGetFrameExtra(window);
        HostSetWindowSize(window, static_cast<int16_t>(frame.width + prefs.width),
                          static_cast<int16_t>(frame.height + prefs.height));
        instance->viewMode = ViewModeOf(prefs.mode);
        instance->viewSize = ViewSizeOf(prefs.optionsAndSize);
        instance->noPictures = (prefs.flags & 0x02) ? 1 : 0;
        instance->addFolderOption = AddFolderOf(prefs.optionsAndSize);
        instance->addCommentOption = AddCommentOf(prefs.optionsAndSize);
    }

    if (path) {
        // A path that cannot be opened leaves 0 here and so falls through to the new document
        // request below.
        instance->fileRef = HostOpenFileRef(path, 0, 0, type);
        if (instance->fileRef != 0) {
            // This hold on the file is given up again by HostReleaseFileRef in XDISPOSE.
            HostRetainFileRef(instance->fileRef);
            // A library is read by this module itself; for a project the construction handler is
            // asked to fill the same item list.
            if (type == kTypeLIBR) {
                ReadLibraryFile(window, instance->fileRef, instance->items, instance);  // what was read stays
            } else {
                HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, static_cast<intptr_t>(instance->items),
                                       instance->fileRef, 0, 0);
            }
        }
    }

    if (instance->fileRef == 0) {
        HandlerMessage message{};
        message.code = kMsgNewDocument;
        message.p1 = 0x8000;
        message.p3 = static_cast<intptr_t>(kCreatorKvLn);
        message.p4 = static_cast<intptr_t>(type);
        // The new file reference comes back in p2 of the record. If the request gives 0, fileRef
        // stays 0 and XNEW closes the window.
        if (HostSendWindowRecordMessage(HostFindHandlerWindow(kTypeHIDE), &message) != 0) {
            instance->fileRef = static_cast<FileRef>(message.p2);
        }
    }
}

// Releases every record of the window's tree: clip references, names,
// comments and the nested lists, closing the windows of open folders.
void ReleaseTree(Handle items) {
    // Nested lists are collected and freed after the walk, because the walk goes into them and
    // would otherwise run through freed blocks. The outermost list is left to XDISPOSE.
    std::vector<Handle> nestedLists;
    ItemWalk walk(items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsClip(item)) {
            if (item.clipId) HostDisposeClip(item.clipId);
        } else {
            HostDisposeHandle(item.folderName);
            if (item.subItems) nestedLists.push_back(Handle{item.subItems});
            // A folder window leaves its shared list alone when it closes, so the list is freed
            // once, by the loop at the end.
            if (item.kind == kKindOpenFolder && item.folderWindow) HostCloseWindow(item.folderWindow);
        }
        HostDisposeHandle(item.comments);
    }
    for (Handle list : nestedLists) HostDisposeHandle(list);
}

// The last steps every list window takes: the list box, the host's window
// list, the window, its picture context and whatever snapshot is left.
void DestroyListWindow(HWND window, WindowInstance* instance) {
    // The instance is still read after DestroyWindow, so its block has to outlive this call;
    // XDISPOSE hands it over for disposal only afterwards.
    DestroyWindow(ListBoxOf(window));
    HostUnregisterWindow(window);
    DestroyWindow(window);
    if (instance->pictureContext) HostDisposePictureContext(instance->pictureContext);
    DropUndoSnapshot(instance);
}

}  // namespace

// Win16 calls WEP when it unloads a DLL, and 1 reports success. Nothing is released here.
KVX_EXPORT int16_t WEP(int16_t) { return 1; }

// For a folder, document points to a FolderWindowRequest; for the other types it is a file path,
// or null for a new document. A result of 0 means windowOut holds a new or already open window.
// After a result of 1 go by the result alone, as several early exits do not write windowOut.
KVX_EXPORT uint8_t XNEW(const void* document, uint16_t, TypeCode type, HWND* windowOut) {
    ModuleEntry entry;
    // Only the three window types of the module, and a folder window only with its request.
    if (type != kTypePROJ && type != kTypeLIBR && type != kTypeFOLD) return 1;
    if (type == kTypeFOLD && (!document || !static_cast<const FolderWindowRequest*>(document)->folder)) return 1;
    HWND main = HostGetFrameWindow();
    HINSTANCE hostInstance = static_cast<HINSTANCE>(GetWindowWord(main, GWW_HINSTANCE));
    const char* path = type == kTypeFOLD ? nullptr : static_cast<const char*>(document);

    if (type == kTypeLIBR && path) {
        if (HWND shown = WindowShowingFile(path)) {
            BringForward(shown, windowOut);
            return 0;
        }
    }
    if (type == kTypePROJ) {
        // Only one project is open at a time. A nonzero answer means the old project did not
        // close, so it comes forward and the new request ends there.
        if (HWND existing = HostFindHandlerWindow(kTypePROJ)) {
            if (HostCloseWindow(existing) != 0) {
                BringForward(existing, windowOut);
                return 0;
            }
        }
        // A project opened from a file sends zero-filled name and settings.
        uint8_t settings[kProjectSettingsSize];
        uint8_t name[kProjectNameSize];
        int32_t value = 0;
        HostClearMemory(settings, sizeof settings);
        HostClearMemory(name, sizeof name);
        // The new project dialog runs only without a path. A result of 0 ends the request before
        // any window or block of the new project exists.
        if (!path && HostSendHandlerMessage(kTypeHIDE, kMsgRunNewProject, reinterpret_cast<intptr_t>(settings),
                                            reinterpret_cast<intptr_t>(name),
                                            static_cast<intptr_t>(MAKELONG(kNewProjectTitle, kTextStrings)),
                                            reinterpret_cast<intptr_t>(&value)) == 0) {
            *windowOut = 0;
            return 1;
        }
        // Opened before the project window, because OpenDocumentList sends the project file to the
        // construction handler for reading.
        OpenConstructionWindow(name, settings, value);
    }

    RegisterWindowClass(type, hostInstance);
    RECT rect{kNewWindowLeft, kNewWindowTop, kNewWindowLeft + kNewWindowWidth, kNewWindowTop + kNewWindowHeight};
    PlaceNewWindow(&rect);
    HWND window = CreateWindow(ClassName(type), "", kWindowStyle, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, main, 0, hostInstance, nullptr);
    if (!window) return 1;

    Handle record = HostNewWindowRecord(window);
    Handle instanceHandle = HostNewHandleClear(sizeof(WindowInstance));
    // Either block may be the one that failed, so both are disposed of together with the window.
    if (!record || !instanceHandle) {
        HostDisposeHandle(record);
        HostDisposeHandle(instanceHandle);
        DestroyWindow(window);
        return 1;
    }
    {
        // The instance handle goes into the host record, which ties the module's data to the
        // window. The lock ends with this block, before the longer work starts.
        LockedBlock<HostWindowRecord> host(record);
        host->signature = kWindowSignature;
        host->windowType = type;
        std::memcpy(host->sizeLimit, kSizeLimit, sizeof kSizeLimit);
        host->byte16 = kRecordByte16;
        host->instance = instanceHandle;
    }

    WindowInstance* instance = static_cast<WindowInstance*>(HostHandlePtr(instanceHandle));
    instance->windowType = type;
    instance->window = window;
    SetFrameRate(instance, HostGetGlobals()->projectFrameRate);
    // Must follow SetFrameRate, whose stored rate is the starting time format.
    instance->timeFormat = instance->frameRate;
    instance->viewMode = 0;
    instance->viewSize = 3;
    instance->noPictures = 0;
    instance->findOptions = 15;
    instance->dropHighlight = kNoDropTarget;
    // A folder window gets its list from the folder's record in OpenFolderList, so an allocation
    // here would be lost.
    if (type != kTypeFOLD) {
        instance->items = HostNewHandle(0);
        if (!instance->items) {
            // Without a list there is nothing to show; the window goes again.
            HostDisposeHandle(instanceHandle);
            HostDisposeHandle(record);
            DestroyWindow(window);
            return 1;
        }
    }
    ComputeLayout(window, instance);

    if (type == kTypeFOLD) {
        OpenFolderList(window, instance, static_cast<const FolderWindowRequest*>(document));
    } else {
        OpenDocumentList(window, instance, type, path);
    }
    if (!IsWindow(window)) {  // closed by the host while it was read (its blocks go when XNEW returns)
        *windowOut = 0;
        return 1;
    }

    // Lowered by one, so that the view change always sees a change and rebuilds the rows.
    int16_t viewMode = instance->viewMode;
    int16_t viewSize = instance->viewSize;
    // With the defaults 0 and 3 the instance holds -1 and 2 for a moment, while the call below
    // asks for 0 and 3.
    instance->viewMode = static_cast<int16_t>(viewMode - 1);
    instance->viewSize = static_cast<int16_t>(viewSize - 1);
    ApplyViewChange(window, viewMode, viewSize);

    if (type != kTypeFOLD && instance->fileRef == 0) {
        // No document to show: the host closes the window, and no window is the answer.
        HostCloseWindow(window);
        // Should the host keep the window open, it is still registered and shown, but without
        // title, sorting or picture context.
        if (!IsWindow(window)) {
            *windowOut = 0;
            return 1;
        }
    } else {
        HostNoteDocumentWindow(window);
        ApplyWindowTitle(window, instance);
        SortItems(instance->items, instance->sortKey);
        instance->pictureContext = HostNewPictureContext(window);
    }

    HostRegisterWindow(window);
    HostUpdateMenus();
    ShowWindow(window, SW_SHOW);
    InvalidateRect(window, nullptr, TRUE);
    *windowOut = window;
    return 0;
}

// Returns 0 on every path. The record and instance handles are fetched first because the window
// can no longer be asked for them once it is destroyed.
KVX_EXPORT uint8_t XDISPOSE(HWND window) {
    ModuleEntry entry;
    Handle record = HostGetWindowData(window);
    Handle instanceHandle = InstanceHandle(window);
    WindowInstance* instance = GetInstance(window);
    // A window that never got its instance has no list or document to release, just the window and
    // its record.
    if (!instance) {
        DestroyWindow(window);
        DisposeWhenModuleReturns(record);
        return 0;
    }
    CloseCommentEditor(window, instance);
    // An iconic window is restored before it is measured, so that the preferences hold its normal
    // placement and not the icon's.
    if (IsIconic(window)) OpenIcon(window);
    WindowPrefs prefs = MakeWindowPrefs(window, instance);
    TypeCode type = instance->windowType;

    if (type == kTypeFOLD) {
        DetachFromHost(window);
        // Windows of open sub-folders move up to this window's parent, so that none keeps a
        // destroyed window as its parent.
        ItemWalk walk(instance->items, walkFolders);
        ListItem item;
        while (walk.Next(&item)) {
            if (item.kind == kKindOpenFolder) {
                HostSendWindowMessage(item.folderWindow, kMsgNewParent, instance->parentWindow, 0, 0, 0);
            }
        }
        // The parent gets the placement by address. The preferences are a local variable, so the
        // pointer is good only during this call.
        HostSendWindowMessage(instance->parentWindow, kMsgFolderClosed, window, reinterpret_cast<intptr_t>(&prefs), 0, 0);
        // A folder window has a picture context and a snapshot of its own too; its list is the folder's.
        DestroyListWindow(window, instance);
        DisposeWhenModuleReturns(instanceHandle);
        DisposeWhenModuleReturns(record);
        HostUpdateMenus();
        return 0;
    }

    // Undo goes before the tree, so that no snapshot is left standing for items that are about to
    // be released.
    DropEveryUndo();
    HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, -1, 0, 0, 0);
    // Open folder windows are closed from in here and report to their parent, so this window and
    // its instance must still be intact.
    ReleaseTree(instance->items);
    // Both 0 and kNoDocumentFile stand for a window without a file, and there is nothing to
    // release for them.
    if (instance->fileRef != kNoDocumentFile && instance->fileRef != 0) HostReleaseFileRef(instance->fileRef);
    DetachFromHost(window);
    if (IsIconic(window)) OpenIcon(window);

    TypeCode hostType = type;
    {
        LockedBlock<HostWindowRecord> host(record);
        hostType = host->windowType;
    }
    // Saved under the window type and the key that OpenDocumentList loads, so windows of one type
    // share one set of preferences.
    HostSendHandlerMessage(kTypeHIDE, kMsgStorePrefs, static_cast<intptr_t>(hostType), kPrefsKey,
                           reinterpret_cast<intptr_t>(&prefs), sizeof prefs);
    DestroyListWindow(window, instance);
    // The list goes only after the list box that shows it. The field is cleared because the
    // instance lives on until the module returns.
    HostDisposeHandle(instance->items);
    instance->items = 0;
    DisposeWhenModuleReturns(instanceHandle);
    // Counterpart of OpenConstructionWindow: the construction window closes with its project.
    if (type == kTypePROJ) {
        if (HWND construction = HostFindHandlerWindow(kTypeCOMP)) HostCloseWindow(construction);
    }
    DisposeWhenModuleReturns(record);
    HostUpdateMenus();
    return 0;
}
