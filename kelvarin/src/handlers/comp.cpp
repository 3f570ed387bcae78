// The COMP handler: the construction window of the project and its sequence
// of clip uses (construction.h). One project is open at a time, and so one
// construction. Times are 1/600 s; the playhead is where the commands act.
//
//   code   what the host does                                                   answer
//   33     read the project or library file p2 into the item list p1 (p3 the mode) 0, or an error code
//   38     is clip p1 used: bit 0 a use takes its picture, bit 1 its sound      the bits, 0 when unused
//   30     clip p1 leaves the project: its uses are taken out (kept for Undo)   0
//   178    a deletion that can be undone begins: what the last one took out goes 0
//   10021  the project undid (or re-did) its last change: the uses taken out
//          whose clip is in the project again come back where they were, those
//          put back whose clip left again go out                            0
//   40     (Show in construction) the playhead goes to the clip's next use; a
//          clip the sequence does not use is appended at the end             0
//   171    (Insert) the clip is inserted at the boundary nearest the playhead 0
//   170    (Overwrite) the clip covers the sequence from the playhead on       0
//   172    (Replace) the use under the playhead takes the clip; at the end it is appended 0
//   13     p1 521 (Return): the construction window shows (closing it only hides it), and
//          the selected clips of the active list window (a folder window: its own) are
//          appended at the end, in order                                    0
//   60     a window hands over its list (p2) and path (p3): nothing here (the save reads it) 0
//   135    the project's times changed (p2 time base): the window is redrawn  0
//   162    the project's lists changed as a whole: the window is redrawn      0
//   26     (from HIDE) clip p1 changed, renamed or marked: its uses are drawn again 0
//   6, 93  a drag over the window (p1 screen point): the insertion mark follows it 0
//   94, 10206  entries dropped (p2 transfer block, p4 the kinds: 1 picture, 2 sound)
//          at p1: their clips are inserted at the nearest boundary           1 when taken
//   8      a host clip dropped (p2 the clip, p4 the kinds): the same          1 when taken
//   any other                                                               0
//
// The playhead moves past what a command put in. A clip that an open
// library holds, or that is not in the project's bin, goes into the bin
// first, through the project window's message 14: the bin takes the clip
// (the first time), or, when it has it already, makes the copy the project's
// options say (marked as a copy, collected in a folder), and the use takes
// that copy. Without a project the commands do nothing.
#include "handlers/comp_state.h"
#include "handlers/handlers.h"

#include "host/host_state.h"

#include <kelvarin/item_record.h>

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

constexpr int32_t kNewProjectBlockSize = 2134;
constexpr int32_t kProjectNameSize = 29;
constexpr int32_t kSettingsAt = 29;
constexpr intptr_t kReturnCommand = kCmdOpenConstruction;
constexpr intptr_t kOffScreen = 0x7FFF;
constexpr int16_t kUntitledName = 14;  // of kTextStrings

int16_t ReadFileInto(const HandlerMessage& m) {
    auto list = static_cast<Handle>(m.p1);
    auto file = static_cast<FileRef>(m.p2);
    auto mode = static_cast<int16_t>(m.p3);
    if (!list || !HostGetFileInfo(file)) return kErrModule;
    if (HostGetFileType(file) == kTypeLIBR || mode == 12) return ReadLibraryItems(file, list);
    return ReadProjectFile(file, list, mode);
}

HWND ProjectWindow() { return HostFindHandlerWindow(kTypePROJ); }

bool InProject(ClipId clip) {
    HWND project = ProjectWindow();
    return project && HostSendWindowMessage(project, kMsgHoldsClip, clip, 0, 0, 0) != 0;
}

bool InLibrary(ClipId clip) {
    for (HWND w : ModuleWindows()) {
        if (ModuleWindowType(w) == kTypeLIBR && HostSendWindowMessage(w, kMsgHoldsClip, clip, 0, 0, 0) != 0) return true;
    }
    return false;
}

// The clip as the project's bin holds it, or 0 without a project. A library's
// clip is handed to the project every time (message 14): the project takes
// it, or, when it has it already, makes the copy its options say (marked,
// collected) and the use takes the copy.
ClipId ProjectClip(ClipId clip) {
    HWND project = ProjectWindow();
    if (!project || !clip || !HostGetClipRecord(clip)) return 0;
    if (!InLibrary(clip) && InProject(clip)) return clip;
    HandlerMessage add{kMsgAddClip, clip, 0, 0, 0};
    HostSendWindowRecordMessage(project, &add);
    ClipId added = static_cast<ClipId>(add.p1 & 0xFFFF);
    // The bin may have refused it (no memory): then there is no use either.
    return added && static_cast<int16_t>(add.p1) != -1 && HostGetClipRecord(added) && InProject(added) ? added : 0;
}

ClipUse UseOf(ClipId clip, uint8_t kinds) {
    ClipId own = ProjectClip(clip);
    return own ? WholeClipUse(own, kinds, ConstructionRate()) : ClipUse{};
}

void PlayheadAfter(size_t index) {
    Sequence& s = Comp().sequence;
    s.playhead = UseStart(s, std::min(index + 1, s.uses.size()));
}

void Append(ClipId clip) {
    Sequence& s = Comp().sequence;
    if (InsertUse(s, s.uses.size(), UseOf(clip, kUseBoth))) PlayheadAfter(s.uses.size() - 1);
}

void ShowClip(ClipId clip) {
    Sequence& s = Comp().sequence;
    if (ClipUseKinds(s, clip) == 0) {
        size_t end = s.uses.size();
        if (InsertUse(s, end, UseOf(clip, kUseBoth))) s.playhead = UseStart(s, end);
        return;
    }
    size_t here = UseIndexAt(s, s.playhead);
    for (size_t step = 1; step <= s.uses.size(); ++step) {
        size_t i = (here + step) % s.uses.size();
        if (here == s.uses.size()) i = step - 1;
        if (s.uses[i].clip == clip) {
            s.playhead = UseStart(s, i);
            return;
        }
    }
}

void Insert(ClipId clip) {
    Sequence& s = Comp().sequence;
    size_t at = BoundaryNear(s, s.playhead);
    if (InsertUse(s, at, UseOf(clip, kUseBoth))) PlayheadAfter(at);
}

void Overwrite(ClipId clip) {
    Sequence& s = Comp().sequence;
    ClipUse use = UseOf(clip, kUseBoth);
    int32_t from = std::min(s.playhead, SequenceLength(s));
    if (OverwriteUse(s, from, use)) s.playhead = from + UseLength(use);
}

void Replace(ClipId clip) {
    Sequence& s = Comp().sequence;
    size_t at = UseIndexAt(s, s.playhead);
    ClipUse use = UseOf(clip, kUseBoth);
    bool done = at < s.uses.size() ? ReplaceUseAt(s, s.playhead, use) : InsertUse(s, at, use);
    if (done) PlayheadAfter(at);
}

// Return in a list window: the window's selected clips at the end. The window
// names its list by message 60, which comes back here as COMP 60; a folder
// window passes 60 to its root, so its own list is the one of the root's
// folder entry that the window shows.
Handle handedList = 0;

std::vector<ListItem> RecordsOf(Handle list) {
    std::vector<ListItem> records(list ? static_cast<size_t>(HostGetHandleSize(list) / kListItemSize) : 0);
    if (!records.empty()) std::memcpy(records.data(), HostHandlePtr(list), records.size() * kListItemSize);
    return records;
}

Handle ListShownBy(HWND folderWindow, Handle rootList) {
    std::vector<Handle> pending{rootList};
    while (!pending.empty()) {
        Handle list = pending.back();
        pending.pop_back();
        for (const ListItem& r : RecordsOf(list)) {
            if (r.kind == 0 || !r.subItems) continue;
            if (r.folderWindow == folderWindow) return r.subItems;
            pending.push_back(r.subItems);
        }
    }
    return 0;
}

void AppendSelection() {
    HWND active = ActiveModuleWindow();
    if (!active || !IsModuleWindow(active)) return;
    handedList = 0;
    HostSendWindowMessage(active, kMsgListToConstruction, 0, 0, 0, 0);
    Handle list = handedList;
    handedList = 0;
    if (list && ModuleWindowType(active) == kTypeFOLD) list = ListShownBy(active, list);
    std::vector<ClipId> clips;
    for (const ListItem& r : RecordsOf(list)) {
        if (r.kind == 0 && r.clipId && r.selected) clips.push_back(r.clipId);
    }
    for (ClipId clip : clips) Append(clip);
}

int16_t Drop(HWND window, const HandlerMessage& m, bool block) {
    Comp().dropMark = -1;
    POINT at{static_cast<int16_t>(LOWORD(static_cast<DWORD>(m.p1))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(m.p1)))};
    if (!window || at.x == kOffScreen) {
        RedrawConstruction();
        return 0;
    }
    ScreenToClient(window, &at);
    auto kinds = static_cast<uint8_t>(m.p4 & kUseBoth);
    size_t before = Comp().sequence.uses.size();
    if (block) {
        DropClipsOnConstruction(static_cast<Handle>(m.p2), kinds, at);
    } else {
        DropClipOnConstruction(static_cast<ClipId>(m.p2 & 0xFFFF), kinds, at);
    }
    RedrawConstruction();
    return Comp().sequence.uses.size() != before ? 1 : 0;
}

void DragOver(HWND window, const HandlerMessage& m) {
    if (!window) return;
    POINT at{static_cast<int16_t>(LOWORD(static_cast<DWORD>(m.p1))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(m.p1)))};
    ScreenToClient(window, &at);
    int mark = static_cast<int>(BoundaryNear(Comp().sequence, TimeAtClientX(at.x)));
    if (mark != Comp().dropMark) {
        Comp().dropMark = mark;
        RedrawConstruction();
    }
}

int16_t Command(int32_t code, ClipId clip) {
    switch (code) {
    case kMsgShowClip: ShowClip(clip); break;
    case kMsgInsertClip: Insert(clip); break;
    case kMsgOverlayClip: Overwrite(clip); break;
    case kMsgReplaceClip: Replace(clip); break;
    default: break;
    }
    RedrawConstruction();
    return 0;
}

}  // namespace

CompState& Comp() {
    static CompState state;
    return state;
}

int16_t ConstructionRate() {
    if (Comp().rate > 0) return Comp().rate;
    return Host().globals.projectFrameRate > 0 ? Host().globals.projectFrameRate : 25;
}

void DropClipOnConstruction(ClipId clip, uint8_t kinds, POINT client) {
    Sequence& s = Comp().sequence;
    size_t at = BoundaryNear(s, TimeAtClientX(client.x));
    if (InsertUse(s, at, UseOf(clip, kinds))) PlayheadAfter(at);
}

void DropClipsOnConstruction(Handle block, uint8_t kinds, POINT client) {
    int16_t count = HostCountTransferRecords(2, block);
    std::vector<ClipId> clips;
    for (int16_t i = 0; i < count; ++i) {
        TransferClipElement element{};
        if (HostGetTransferRecord(i, 2, &element, block) == kErrNone && element.clipId) clips.push_back(element.clipId);
    }
    Sequence& s = Comp().sequence;
    size_t at = BoundaryNear(s, TimeAtClientX(client.x));
    for (ClipId clip : clips) {
        if (InsertUse(s, at, UseOf(clip, kinds))) PlayheadAfter(at++);
    }
}

int16_t CompHandler(HWND window, HandlerMessage* m) {
    int16_t answer = 0;
    if (TakeMessage(kTypeCOMP, m, &answer)) return answer;
    const auto clip = static_cast<ClipId>(m->p1 & 0xFFFF);
    switch (m->code) {
        case kMsgReadProject: return ReadFileInto(*m);
        case kMsgHoldsClip: {
            auto it = Comp().used.find(clip);
            return it == Comp().used.end() ? ClipUseKinds(Comp().sequence, clip) : it->second;
        }
        case kMsgClipDeleted:
            TakeOutClip(Comp().sequence, clip, true);
            RedrawConstruction();
            return 0;
        case kMsgDeletionDone: ForgetTaken(Comp().sequence); return 0;
        case kMsgUndoDone:
            UndoTaken(Comp().sequence, InProject);
            RedrawConstruction();
            return 0;
        case kMsgShowClip:
        case kMsgInsertClip:
        case kMsgOverlayClip:
        case kMsgReplaceClip: return Command(m->code, clip);
        case kMsgMenuCommand:
            if (m->p1 == kReturnCommand) {
                if (HWND shown = Comp().window; shown && IsWindow(shown) && !IsWindowVisible(shown)) {
                    ShowWindow(shown, SW_SHOWNOACTIVATE);
                }
                AppendSelection();
            }
            RedrawConstruction();
            return 0;
        case kMsgListToConstruction: handedList = static_cast<Handle>(m->p2); return 0;
        case kMsgClipChanged:
            if (ClipUseKinds(Comp().sequence, clip) != 0) RedrawConstruction();
            return 0;
        case kMsgTimesChanged:
        case kMsgProjectChanged: RedrawConstruction(); return 0;
        case kMsgClipDragOver:
        case kMsgItemsDragOver: DragOver(window, *m); return 0;
        case kMsgItemsDrop:
        case kMsgItemsDropShared: return Drop(window, *m, true);
        case kMsgClipDrop: return Drop(window, *m, false);
        default: return 0;
    }
}

bool OpenConstructionWindow(void* creationData) {
    std::vector<uint8_t> project(kNewProjectBlockSize, 0);
    if (creationData) {
        Handle block = *static_cast<Handle*>(creationData);
        int32_t size = HostGetHandleSize(block);
        if (size > 0) std::memcpy(project.data(), HostHandlePtr(block), static_cast<size_t>(std::min(size, kNewProjectBlockSize)));
    }
    char name[kProjectNameSize + 1] = {};
    std::memcpy(name, project.data(), kProjectNameSize);
    char untitled[256];
    HostGetIndString(untitled, kTextStrings, kUntitledName);
    std::string title = std::string("Construction: ") + (name[0] ? name : untitled);
    int16_t rate = 0;
    std::memcpy(&rate, project.data() + kSettingsAt, sizeof rate);

    WNDCLASS known{};
    if (!GetClassInfo(kHostInstance, kConstructionClass, &known)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ConstructionWindowProc;
        wc.hInstance = kHostInstance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kConstructionClass;
        if (!RegisterClass(&wc)) return false;
    }
    HWND window = HostFindHandlerWindow(kTypeCOMP);
    if (!window) {
        RECT client;
        GetClientRect(Host().frameWindow, &client);
        int height = kRulerHeight + kPictureTrackHeight + kSoundTrackHeight + 3 * kTrackGap + 40;
        window = CreateWindow(kConstructionClass, title.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME | WS_HSCROLL,
                              10, 10, client.right - 20, height, Host().frameWindow, 0,
                              kHostInstance, nullptr);
        if (!window) return false;
        AddHostWindow(window, kTypeCOMP, CompHandler, true, false);
        ClearSequence(Comp().sequence);
        Comp().scroll = 0;
    } else {
        SetWindowText(window, title.c_str());
    }
    Comp().window = window;
    Comp().project = std::move(project);
    // The dialog's own proposal is no name: such a project is titled by its file, once it has one.
    Comp().name = std::strcmp(name, untitled) == 0 ? std::string() : std::string(name);
    Comp().rate = rate == 24 || rate == 25 || rate == 30 ? rate : 0;
    UpdateConstructionScroll();
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void SetClipUsed(ClipId clip, int16_t answer) {
    if (answer == 0) {
        Comp().used.erase(clip);
    } else {
        Comp().used[clip] = answer;
    }
}

std::vector<uint8_t> ConstructionProject() { return Comp().project; }

void ConstructionClosed() {
    ClearSequence(Comp().sequence);
    Comp().window = 0;
    Comp().scroll = 0;
    Comp().dropMark = -1;
    Comp().rate = 0;
    Comp().name.clear();
}

std::string ProjectName() { return Comp().window ? Comp().name : std::string(); }

void ResetComp() {
    ConstructionClosed();
    Comp().used.clear();
    Comp().project.clear();
}

}  // namespace kv

namespace kv {

std::vector<std::string> ConstructionLines() {
    std::vector<std::string> lines;
    const Sequence& s = Comp().sequence;
    const int16_t rate = ConstructionRate();
    int32_t start = 0;
    for (const ClipUse& use : s.uses) {
        char name[64] = {};
        uint8_t flag = 0;
        HostGetClipName(use.clip, name, &flag);
        const char* kinds = use.kinds == kUseBoth ? "both" : use.kinds == kUsePicture ? "picture" : "sound";
        lines.push_back(FormatTime(start, rate) + "\t" + name + "\t" + kinds + "\t" + FormatTime(use.in, rate) + "\t" +
                        FormatTime(use.out, rate));
        start += UseLength(use);
    }
    return lines;
}

HWND ConstructionWindow() {
    HWND window = Comp().window;
    return window && IsWindow(window) ? window : 0;
}

bool ConstructionPointAt(double seconds, POINT* screen) {
    HWND window = ConstructionWindow();
    if (!window || !screen) return false;
    const Sequence& s = Comp().sequence;
    int32_t ticks = seconds < 0 ? SequenceLength(s) : static_cast<int32_t>(std::min(seconds, 1e6) * kTicksPerSecond);
    RECT client;
    GetClientRect(window, &client);
    int x = ClientXAtTime(ticks);
    if (x < kStripLeft || x > client.right - kStripLeft) {
        Comp().scroll = std::max(0, static_cast<int>(static_cast<int64_t>(ticks) * kPixelsPerSecond / kTicksPerSecond) - client.right / 2);
        RedrawConstruction();
        UpdateWindow(window);
        x = ClientXAtTime(ticks);
    }
    POINT p{static_cast<int16_t>(std::clamp<int>(x, 0, client.right - 1)),
            static_cast<int16_t>(PictureTop() + kPictureTrackHeight / 2)};
    ClientToScreen(window, &p);
    *screen = p;
    return true;
}

}  // namespace kv
