// Starting and stopping the host: win16, the main frame window with its
// menu bar, the host's handler windows, classes, icons, dialog templates,
// tables and the global block; and everything torn down again.
#include "host/host_state.h"

#include "core/clips.h"
#include "core/desktop_clipboard.h"
#include "core/dialogs.h"
#include "core/file_refs.h"
#include "core/memory.h"
#include "core/progress.h"
#include "core/resources.h"
#include "core/window_list.h"
#include "data/tables.h"
#include "draw/lifecycle.h"
#include "handlers/handlers.h"
#include "host/census_state.h"
#include "host/journal.h"

#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kv {

void ForgetClipboard();

namespace {

constexpr int16_t kDefaultStillFrames = 150;

struct MenuEntry {
    UINT id;  // 0: a separator
    const char* text;
};

struct MenuPopup {
    const char* title;
    std::initializer_list<MenuEntry> entries;
};

// The host's menu bar: every command the module's windows take part in. The
// keys after a tab choose the item without opening the menu (kvhost gui).
const MenuPopup kMenuBar[] = {
    {"&File",
     {{kCommandNewLibrary, "&New Library\tCtrl+N"},
      {kCommandOpenLibrary, "&Open...\tCtrl+O"},
      {kCommandNewProject, "New Pro&ject..."},
      {kCommandClose, "&Close\tCtrl+W"},
      {0, nullptr},
      {kCmdImportFiles, "&Import Files...\tCtrl+I"},
      {kCmdImportDirectory, "Import &Directory..."},
      {kCmdImportProjectFile, "Import &Project..."},
      {0, nullptr},
      {kCmdSave, "&Save\tCtrl+S"},
      {kCmdSaveAs, "Save &As..."},
      {kCmdRevert, "&Revert"},
      {0, nullptr},
      {kCmdPrint, "&Print...\tCtrl+P"},
      {kCmdPrintSetup, "Print Se&tup..."},
      {kCmdTextListing, "E&xport as Text..."},
      {kCommandExportMlt, "Export Se&quence as MLT XML..."},
      {0, nullptr},
      {kCommandQuit, "&Quit\tCtrl+Q"}}},
    {"&Edit",
     {{kCmdUndo, "&Undo\tCtrl+Z"},
      {0, nullptr},
      {kCmdCut, "Cu&t\tCtrl+X"},
      {kCmdCopy, "&Copy\tCtrl+C"},
      {kCmdPaste, "&Paste\tCtrl+V"},
      {kCmdClear, "C&lear"},
      {kCmdDuplicate, "&Duplicate\tCtrl+D"},
      {kCmdSelectAll, "Select &All\tCtrl+A"},
      {0, nullptr},
      {kCmdFind, "&Find...\tCtrl+F"}}},
    {"&Clip",
     {{kCmdToggleMark, "&Mark"},
      {kCmdOpenClip, "Clip &Properties..."},
      {kCmdShowInConstruction, "Show in &Construction"},
      {kCmdOpenSelection, "Open &Selection"},
      {kCmdClipTiming, "Clip Sp&eed..."},
      {kCmdClipSound, "Open in &Application"},
      {kCmdRename, "&Rename..."},
      {0, nullptr},
      {kCmdInsertClip, "Insert"},
      {kCmdOverlayClip, "Overlay"},
      {kCmdReplaceClip, "Replace"},
      {0, nullptr},
      {kCmdRemoveUnusedClips, "Remove &Unused Clips"},
      {kCmdRelinkFiles, "Re&link Files..."}}},
    {"&Window", {{kCmdWindowOptions, "&Options..."}, {kCmdNewFolder, "New &Folder\tCtrl+Shift+N"}}},
};

HMENU MakeMenuBar() {
    HMENU bar = CreateMenu();
    if (!bar) return 0;
    for (const MenuPopup& popup : kMenuBar) {
        HMENU menu = CreatePopupMenu();
        for (const MenuEntry& e : popup.entries) {
            if (e.id == 0) {
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            } else {
                AppendMenu(menu, MF_STRING | MF_GRAYED, e.id, e.text);
            }
        }
        AppendMenu(bar, MF_POPUP, menu, popup.title);
    }
    return bar;
}

// A command's name in scripts: its menu text in lower case without the
// mnemonic, the keys and the dots, words joined by '-' ("New &Folder" is
// new-folder).
std::string NameOfMenuText(const char* text) {
    std::string name;
    for (const char* c = text; *c && *c != '\t'; ++c) {
        if (*c == '&' || *c == '.') continue;
        name += *c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return name;
}

void RegisterEditClass() {
    WNDCLASS wc{};
    if (!GetClassInfo(0, "edit", &wc)) return;
    wc.hInstance = kClassInstance;
    wc.style |= CS_GLOBALCLASS;
    wc.lpszClassName = kHostEditClass;
    RegisterClass(&wc);
}

// The host's palette: a 6 x 6 x 6 colour cube and a grey ramp.
HPALETTE MakeHostPalette() {
    constexpr int kCube = 6 * 6 * 6;
    constexpr int kGreys = 24;
    std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + (kCube + kGreys) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = kCube + kGreys;
    int i = 0;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette->palPalEntry[i++] =
                    PALETTEENTRY{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0};
            }
        }
    }
    for (int k = 0; k < kGreys; ++k) {
        auto grey = static_cast<BYTE>(8 + k * 10);
        palette->palPalEntry[i++] = PALETTEENTRY{grey, grey, grey, 0};
    }
    return CreatePalette(palette);
}

void FillGlobals(const HostOptions& options) {
    HostState& h = Host();
    HostGlobals& g = h.globals;
    g = HostGlobals{};
    g.frameWindow = h.frameWindow;
    g.hostInstance = kHostInstance;
    g.projectFrameRate = options.frameRate > 0 ? options.frameRate : 30;
    g.headerTextHeight = HeaderTextHeight();
    g.clipWindow = h.clipWindow;
    g.hostPalette = MakeHostPalette();
    g.formatNameTable = MakeFormatNameTable();
    g.fileTypeTable = MakeFileTypeTable();
    g.defaultDurationCount = kDefaultStillFrames;
    std::string media = options.mediaDirectory;
    if (media.empty()) {
        std::error_code ec;
        media = std::filesystem::current_path(ec).string();
    }
    std::strncpy(g.defaultMediaDirectory, media.c_str(), sizeof g.defaultMediaDirectory - 1);
}

}  // namespace

bool StartHost(const HostOptions& options) {
    HostState& h = Host();
    if (h.started) return false;
    if (!w16::Start(options.screenWidth, options.screenHeight)) return false;
    h = HostState{};
    h.options = options;
    StartMemory(options.moveBlocksOnResize);
    StartFileRefs(options.fileCapacity);
    SetMediaCacheLimit(options.mediaCacheLimit);
    StartClips();
    ClearResources();
    StartJournal();
    ResetHandlers();
    StartDialogs();
    ResetBusySteps();
    ClearWindowList();

    RegisterHostWindowClasses();
    RegisterEditClass();
    w16::RegisterIcon(kHostInstance, "PROJICON");
    w16::RegisterIcon(kHostInstance, "LIBRICON");
    RegisterHostDialogTemplates();

    h.menuBar = MakeMenuBar();
    h.frameWindow = CreateWindow(kFrameWindowClass, kFrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                 options.screenWidth, options.screenHeight, 0, h.menuBar, kHostInstance, nullptr);
    if (!h.frameWindow) {
        w16::Stop();
        return false;
    }
    AddHostWindow(h.frameWindow, 0, nullptr, false, true);
    CreateHandlerWindows();

    StartDrawing();
    FillGlobals(options);
    h.started = true;
    NoteHostObjects();
    return true;
}

void StopHost() {
    HostState& h = Host();
    if (!h.started) return;
    UnloadModule();
    for (HWND w : HostDocumentWindows()) HostCloseWindow(w);
    ClearClipboard();
    ForgetEditorText();
    StopDrawing();
    if (h.globals.hostPalette) DeleteObject(h.globals.hostPalette);
    if (h.globals.printerDevMode) GlobalFree(h.globals.printerDevMode);
    if (h.globals.printerDevNames) GlobalFree(h.globals.printerDevNames);
    for (HWND w : PermanentHostWindows()) {
        if (w != h.frameWindow) DestroyWindow(w);
    }
    if (h.frameWindow && IsWindow(h.frameWindow)) DestroyWindow(h.frameWindow);
    ClearWindowList();
    UnregisterHostWindowClasses();
    UnregisterClass(kHostEditClass, kClassInstance);
    w16::UnregisterDialogTemplates(kHostInstance);
    StopDialogs();
    ClearResources();
    StopFileRefs();
    StopClips();
    StopMemory();
    ForgetClipboard();
    w16::Stop();
    h = HostState{};
}

bool HostStarted() { return Host().started; }

std::string CommandName(uint16_t command) {
    for (const MenuPopup& popup : kMenuBar) {
        for (const MenuEntry& e : popup.entries) {
            if (e.id != 0 && e.id == command) return NameOfMenuText(e.text);
        }
    }
    return "";
}

uint16_t CommandByName(const std::string& name) {
    for (const MenuPopup& popup : kMenuBar) {
        for (const MenuEntry& e : popup.entries) {
            if (e.id != 0 && NameOfMenuText(e.text) == name) return static_cast<uint16_t>(e.id);
        }
    }
    return 0;
}

}  // namespace kv
