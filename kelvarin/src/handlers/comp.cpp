// The COMP handler: the construction window of the project.
//
//   code  what the host does                                        answer
//   33    read the project or library file p2 into the item list p1 (p3 the mode)   0, or an error code
//   38    is clip p1 used in the construction window (kv::SetClipUsed)              the set value, 0 by default
//   any other                                                       0
//
// The construction window itself is a plain host window, one at a time; it
// keeps a copy of the NewProjectBlock it was opened with.
#include "handlers/handlers.h"

#include "host/host_state.h"

#include <cstring>
#include <map>

namespace kv {
namespace {

constexpr int32_t kNewProjectBlockSize = 2134;

struct CompState {
    std::map<ClipId, int16_t> used;
    std::vector<uint8_t> project;  // the NewProjectBlock of the open construction window
};

CompState& State() {
    static CompState state;
    return state;
}

int16_t ReadFileInto(const HandlerMessage& m) {
    auto list = static_cast<Handle>(m.p1);
    auto file = static_cast<FileRef>(m.p2);
    auto mode = static_cast<int16_t>(m.p3);
    if (!list || !HostGetFileInfo(file)) return kErrModule;
    if (HostGetFileType(file) == kTypeLIBR || mode == 12) return ReadLibraryItems(file, list);
    return ReadProjectFile(file, list, mode);
}

}  // namespace

int16_t CompHandler(HWND, HandlerMessage* m) {
    int16_t answer = 0;
    if (TakeMessage(kTypeCOMP, m, &answer)) return answer;
    switch (m->code) {
        case kMsgReadProject: return ReadFileInto(*m);
        case kMsgHoldsClip: {
            auto it = State().used.find(static_cast<ClipId>(m->p1));
            return it == State().used.end() ? 0 : it->second;
        }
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
    char name[30] = {};
    std::memcpy(name, project.data(), 29);
    std::string title = std::string("Construction: ") + (name[0] ? name : "Untitled");

    HWND window = HostFindHandlerWindow(kTypeCOMP);
    if (!window) {
        RECT client;
        GetClientRect(Host().frameWindow, &client);
        window = CreateWindow(kHostWindowClass, title.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, 10, 10,
                              client.right / 2, client.bottom / 3, Host().frameWindow, 0, kHostInstance, nullptr);
        if (!window) return false;
        AddHostWindow(window, kTypeCOMP, CompHandler, true, false);
    } else {
        SetWindowText(window, title.c_str());
    }
    State().project = std::move(project);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void SetClipUsed(ClipId clip, int16_t answer) {
    if (answer == 0) {
        State().used.erase(clip);
    } else {
        State().used[clip] = answer;
    }
}

std::vector<uint8_t> ConstructionProject() { return State().project; }

void ResetComp() {
    State().used.clear();
    State().project.clear();
}

}  // namespace kv
