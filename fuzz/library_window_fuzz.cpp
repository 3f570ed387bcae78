// Fuzzes a library window the way the host and a user drive it: each input
// is a sequence of steps, each either a host message to one of the module's
// live windows (codes its XMESSAGE answers, with clips, files and windows
// drawn from the live ones, never raw addresses) or an input step (clicks,
// drags, keys, characters). The window opens on a small library of folders
// and clips; afterwards every window closes and nothing may be left alive.
//
// A project window opens beside the library, with its construction window;
// input steps reach the construction window too.
//
// Step layout: one byte picks the kind (odd: input; 6 in its low three bits:
// a save; 4: a message to the construction handler; other even values: a
// message), the next bytes its parameters. A
// save goes to a scratch library beside the session's (Save As first, then
// Save), so that the replace question and the changed-on-disk question come,
// answered OK or Cancel as the input says. At most kMaxSteps steps are taken
// per input.
#include "core/entry_points.h"
#include "support/linked_module.h"
#include "resources/module_resources.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <kelvarin/messages.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#if defined(__SANITIZE_ADDRESS__)
#define WINDOW_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WINDOW_FUZZ_LSAN 1
#endif
#endif
#ifdef WINDOW_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Bounds the time one input can take. Bytes left over after the last step are not read.
constexpr int kMaxSteps = 64;

struct FuzzSession {
    std::string libraryPath;
    std::string scratchPath;  // what the save steps write
    std::vector<ClipId> clips;  // the session's own clips, alive for the whole run
    kv::Census baseline;
};

// The messages a library window answers from the host, with what their
// parameters are: a value, a live clip, a live file, a live window.
enum class Param { Value, Clip, File, Window, Command, None };
// p1 and p2 tell ParamValue how to turn input bytes into a parameter. One that the module takes as
// a clip, file or window must not be listed as Value, or raw input bits would be passed as its
// identity.
struct MessageKind {
    int32_t code;
    Param p1;
    Param p2;
};
// A step picks its entry by a byte modulo the table's size: with 32 entries, byte 37 gives index
// 5, kMsgMenuCommand. Adding or reordering entries therefore changes what saved inputs do.
constexpr MessageKind kMessages[] = {
    {kMsgClose, Param::None, Param::None},
    {kMsgShow, Param::None, Param::None},
    {kMsgClipDragOver, Param::Value, Param::None},
    {kMsgClipDrop, Param::Value, Param::Clip},
    {kMsgMenuState, Param::None, Param::None},
    {kMsgMenuCommand, Param::Command, Param::None},
    {kMsgAddClip, Param::Clip, Param::Value},
    {kMsgAddClipCopy, Param::Clip, Param::Value},
    {kMsgClipChanged, Param::Clip, Param::None},
    {kMsgFileClipsGone, Param::File, Param::None},
    {kMsgHoldsClip, Param::Clip, Param::None},
    {kMsgShowsFile, Param::File, Param::None},
    {kMsgShowClip, Param::Clip, Param::None},
    {kMsgIsModified, Param::None, Param::None},
    {kMsgSetModified, Param::Value, Param::None},
    {kMsgMakeViewSettings, Param::None, Param::None},
    {kMsgApplyViewSettings, Param::Value, Param::None},
    {kMsgDocumentChanged, Param::None, Param::None},
    {kMsgFinishCommentEdit, Param::None, Param::None},
    {kMsgDropUndo, Param::None, Param::None},
    {kMsgIgnored, Param::Value, Param::Value},
    {kMsgFrameRateChanged, Param::Value, Param::None},
    {kMsgUndoDone, Param::None, Param::None},
    {kMsgTimeFormatChanged, Param::Value, Param::None},
    {kMsgRemoveUnusedClips, Param::None, Param::None},
    {kMsgRootWindow, Param::None, Param::None},
    {kMsgWindowInTree, Param::Window, Param::None},
    {kMsgGetCopyCollecting, Param::None, Param::None},
    {kMsgSetCopyCollecting, Param::Value, Param::None},
    {kMsgGetCopyMarking, Param::None, Param::None},
    {kMsgSetCopyMarking, Param::Value, Param::None},
    {kMsgFolderChanged, Param::Window, Param::None},
};
// The commands of a library window's menus that need no file of the user's.
constexpr uint16_t kCommands[] = {kCmdUndo,      kCmdCut,      kCmdCopy,         kCmdPaste,          kCmdClear,
                                  kCmdDuplicate, kCmdSelectAll, kCmdOpenSelection, kCmdToggleMark,    kCmdRename,
                                  kCmdNewFolder, kCmdRemoveUnusedClips, kCmdBiggerPictures, kCmdSmallerPictures,
                                  kCmdOpenClip,  kCmdClipTiming, kCmdClipSound, kCmdShowInConstruction};
// Each key is pressed and released within one step, so Shift and Control are not held down while
// another key is struck.
constexpr int kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_RETURN,
                         VK_ESCAPE, VK_TAB, VK_DELETE, VK_BACK, VK_ADD, VK_SUBTRACT, VK_SHIFT, VK_CONTROL, VK_F4};

// Reads the input front to back. Past the end it yields zeros, so a step that is cut short still
// completes with defined parameters, and the main loop then stops on empty().
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    int16_t Next16() { return static_cast<int16_t>(Next() | (Next() << 8)); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

FuzzSession& Session() {
    static FuzzSession* session = [] {
        auto* s = new FuzzSession;
        std::string tmpl = (std::filesystem::temp_directory_path() / "window-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        setenv("XDG_CACHE_HOME", tmpl.c_str(), 0);  // the caller's, else beside the inputs
        kv::WaveSpec wave;
        wave.seconds = 0.5;
        if (!kv::WriteWaveFile(tmpl + "/take.wav", wave)) std::abort();
        kv::LibraryDescription library;
        library.files = {{1, tmpl + "/take.wav", kTypeWAVE, {}, 0}, {2, "red.col", kTypeCOLR, {}, 0},
                         {3, "blue.col", kTypeCOLR, {}, 0}};
        for (uint16_t id = 1; id <= 3; ++id) {
            kv::LibraryClip clip;
            clip.clipId = clip.fileId = id;
            clip.markers[0] = 0;
            clip.markers[1] = 200;
            library.clips.push_back(clip);
        }
        library.items = {kv::ClipItem(1, kv::CommentBlock("one", "two", "three")),
                         kv::FolderItem("Reel", {kv::ClipItem(2), kv::FolderItem("Inner", {kv::ClipItem(3)})}),
                         kv::ClipItem(3)};
        s->libraryPath = tmpl + "/window.lib";
        s->scratchPath = tmpl + "/saved.lib";
        if (!kv::WriteLibraryFile(s->libraryPath, library)) std::abort();

#ifdef WINDOW_FUZZ_LSAN
        __lsan_disable();
#endif
        kv::HostOptions options;
        options.mediaDirectory = tmpl;
        options.screenWidth = 400;
        options.screenHeight = 300;
        if (!kv::StartHost(options)) std::abort();
        if (!LoadModuleCode()) std::abort();
        // The session's own clips live as long as the host, like it.
        for (const char* name : {"take.wav", "green.col"}) {
            std::string path = tmpl + "/" + name;
            FileRef file = HostOpenFileRef(path.c_str(), name[0] == 'g' ? 77 : 0, 0, name[0] == 'g' ? kTypeCOLR : 0);
            int32_t markers[12];
            for (int32_t& m : markers) m = -1;
            markers[0] = 0;
            markers[1] = 100;
            if (ClipId clip = file ? HostCreateClip(file, markers) : 0) s->clips.push_back(clip);
        }
#ifdef WINDOW_FUZZ_LSAN
        __lsan_enable();
#endif
        s->baseline = kv::TakeCensus();
        return s;
    }();
    return *session;
}

// The first byte is read whatever the kind, so even an unused parameter takes one byte from the
// input and a Value takes three. Picks wrap around: command byte 20 modulo 18 gives index 2,
// kCmdCopy.
intptr_t ParamValue(Param kind, Bytes& in, const FuzzSession& s, const std::vector<HWND>& windows) {
    uint8_t pick = in.Next();
    switch (kind) {
    case Param::Value:
        return in.Next16();
    case Param::Clip:
        return s.clips.empty() ? 0 : s.clips[pick % s.clips.size()];
    case Param::File:
        // The file is reached through one of the session's clips, so it is a file that is in use.
        return s.clips.empty() ? 0 : HostGetClipFile(s.clips[pick % s.clips.size()]);
    case Param::Window:
        return windows.empty() ? 0 : windows[pick % windows.size()];
    case Param::Command:
        return kCommands[pick % std::size(kCommands)];
    case Param::None:
        return 0;
    }
    return 0;
}

void SendMessageStep(Bytes& in, const FuzzSession& s) {
    // Fetched again at each step, because an earlier step may have opened or closed windows.
    std::vector<HWND> windows = kv::ModuleWindows();
    if (windows.empty()) return;
    HWND target = windows[in.Next() % windows.size()];
    const MessageKind& kind = kMessages[in.Next() % std::size(kMessages)];
    // Braces evaluate their elements from left to right, so the bytes for p1 are always read
    // before those for p2. Function call arguments would not promise that order.
    HandlerMessage message{kind.code, ParamValue(kind.p1, in, s, windows), ParamValue(kind.p2, in, s, windows), 0, 0};
    Handle settings = 0;
    // Here the drawn Value only decides by its lowest bit: odd builds a record from the next
    // bytes, even sends 0. The number itself must not go out, since p1 is a handle in this
    // message. The handle is also kept in settings, so it can be disposed of even if the handler
    // changes p1.
    if (kind.code == kMsgApplyViewSettings) {
        // A view-settings record of the input's bytes, or none.
        if (message.p1 & 1) {
            uint8_t record[kViewSettingsSize];
            for (uint8_t& b : record) b = in.Next();
            settings = HostNewHandleFromData(record, sizeof record);
            message.p1 = static_cast<intptr_t>(settings);
        } else {
            message.p1 = 0;
        }
    }
    // Closing goes through the host's own call instead of a bare message. The parameters have been
    // read by now, so a close uses up input bytes like other messages without parameters.
    if (kind.code == kMsgClose) {
        HostCloseWindow(target);
        return;
    }
    // The command is sent to the selected window after its menu state has been brought up to date,
    // the order in which a user would reach it.
    if (kind.code == kMsgMenuCommand) {
        HostSelectWindow(target);
        kv::UpdateMenuState();
    }
    HostSendWindowRecordMessage(target, &message);
    // The answer comes back in p1 as a handle that now belongs to the caller; left alone, it would
    // show up in the leak report. The next line relies on HostDisposeHandle accepting 0, which
    // settings still holds for most messages.
    if (kind.code == kMsgMakeViewSettings) HostDisposeHandle(static_cast<Handle>(message.p1));
    HostDisposeHandle(settings);
}

// A message to the construction handler, as the module and the host's windows send them.
void ConstructionStep(Bytes& in, const FuzzSession& s) {
    static const int32_t kCodes[] = {kMsgHoldsClip,      kMsgClipDeleted,  kMsgDeletionDone,   kMsgUndoDone,
                                     kMsgShowClip,       kMsgInsertClip,   kMsgOverlayClip,    kMsgReplaceClip,
                                     kMsgMenuCommand,    kMsgTimesChanged, kMsgProjectChanged, kMsgClipDrop,
                                     kMsgClipDragOver,   kMsgListToConstruction};
    const int32_t code = kCodes[in.Next() % std::size(kCodes)];
    intptr_t p1 = s.clips.empty() ? 0 : s.clips[in.Next() % s.clips.size()];
    intptr_t p2 = 0;
    const intptr_t p4 = in.Next();
    if (code == kMsgMenuCommand) p1 = (in.Next() & 1) ? static_cast<intptr_t>(kCmdOpenConstruction) : in.Next16();
    if (code == kMsgClipDrop || code == kMsgClipDragOver) {
        p2 = p1;
        RECT r{};
        if (HWND c = kv::ConstructionWindow()) GetWindowRect(c, &r);
        p1 = MAKELONG(r.left + in.Next() * 2, r.top + in.Next() / 2);
    }
    HostSendHandlerMessage(kTypeCOMP, code, p1, p2, 0, p4);
}

void InputStep(Bytes& in) {
    std::vector<HWND> windows = kv::ModuleWindows();
    if (HWND construction = kv::ConstructionWindow()) windows.push_back(construction);
    if (windows.empty()) return;
    HWND target = windows[in.Next() % windows.size()];
    RECT r{};
    GetWindowRect(target, &r);
    int width = r.right > r.left ? r.right - r.left : 1;
    int height = r.bottom > r.top ? r.bottom - r.top : 1;
    int x = r.left + in.Next() * width / 256;
    int y = r.top + in.Next() * height / 256;
    uint8_t what = in.Next();
    switch (what % 6) {
    case 0:
        w16::QueueInput({w16::Press(x, y), w16::Release(x, y)});
        break;
    case 1:
        w16::QueueInput(w16::DoubleClickAt(x, y));
        break;
    case 2: {
        int toX = r.left + in.Next() * width / 256;
        int toY = r.top + in.Next() * height / 256;
        w16::QueueInput({w16::Press(x, y), w16::MoveTo((x + toX) / 2, (y + toY) / 2), w16::MoveTo(toX, toY),
                         w16::Release(toX, toY)});
        break;
    }
    case 3: {
        int key = kKeys[in.Next() % std::size(kKeys)];
        w16::QueueInput({w16::KeyDownStep(key), w16::KeyUpStep(key)});
        break;
    }
    case 4:
        w16::QueueInput(w16::CharStep(static_cast<char>(32 + in.Next() % 95)));
        break;
    default:
        w16::QueueInput({w16::Press(x, y, 1), w16::Release(x, y, 1)});
        break;
    }
    w16::PumpMessages(2000);
}

// A save of one of the windows: Save As onto the scratch library, or Save once it is the window's document;
// before it maybe another program changes the scratch file, and the question is answered OK or Cancel.
void SaveStep(Bytes& in, const FuzzSession& s, std::vector<HWND>* savedWindows) {
    std::vector<HWND> windows = kv::ModuleWindows();
    if (windows.empty()) return;
    HWND target = windows[in.Next() % windows.size()];
    uint8_t how = in.Next();
    if (how & 1) {
        if (std::FILE* f = std::fopen(s.scratchPath.c_str(), "ab")) {
            std::fputc('x', f);
            std::fclose(f);
        }
    }
    kv::AnswerNextAlert((how & 2) ? 1 : 2);
    HWND root = target;
    HandlerMessage rootMessage{kMsgRootWindow, 0, 0, 0, 0};
    HostSendWindowRecordMessage(target, &rootMessage);
    if (HWND r = static_cast<HWND>(rootMessage.p1 & 0xFFFF)) root = r;
    bool saved = std::find(savedWindows->begin(), savedWindows->end(), root) != savedWindows->end();
    HostSelectWindow(target);
    kv::UpdateMenuState();
    if (saved && (how & 4)) {
        kv::RunMenuCommand(kCmdSave);
    } else {
        w16::ScriptDialog(kSaveDialog,
                          {w16::SetTextAction(kv::kDialogPathField, s.scratchPath), w16::PressAction(IDOK)});
        kv::RunMenuCommand(kCmdSaveAs);
        savedWindows->push_back(root);
    }
    kv::ClearAlertAnswers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSession& s = Session();
    HWND window = 0;
    std::remove(s.scratchPath.c_str());
    kv::OpenModuleWindow(kTypeLIBR, s.libraryPath.c_str(), &window);
    w16::ScriptDialog(kv::kNewProjectDialog, {w16::SetTextAction(kv::kDialogPathField, "Fuzz"), w16::PressAction(IDOK)});
    kv::OpenModuleWindow(kTypePROJ, nullptr, &window);
    w16::PumpMessages();
    Bytes in(data, size);
    std::vector<HWND> savedWindows;  // roots whose document is the scratch library
    for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
        uint8_t kind = in.Next();
        if (kind & 1) {
            InputStep(in);
        } else if ((kind & 7) == 6) {
            SaveStep(in, s, &savedWindows);
            w16::PumpMessages(2000);
        } else if ((kind & 7) == 4) {
            ConstructionStep(in, s);
            w16::PumpMessages(2000);
        } else {
            SendMessageStep(in, s);
            w16::PumpMessages(2000);
        }
    }
    w16::ClearInput();
    w16::PumpMessages();
    for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
    kv::CloseClipViewer();  // a double-click on a clip opens the host's viewer, which outlives the windows
    w16::PumpMessages();
    kv::ClearClipboard();
    kv::ClearJournal();
    kv::ClearStoredPreferences();
    kv::ClearAlertAnswers();
    w16::ClearDialogRuns();
    w16::ClearDialogScripts();
    std::string leaks = kv::LeakReport(s.baseline);
    if (!leaks.empty()) {
        std::fprintf(stderr, "library_window_fuzz: left alive after the steps:\n%s\n", leaks.c_str());
        std::abort();
    }
    return 0;
}
