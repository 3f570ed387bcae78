// The X clipboard (ICCCM selections) for the desktop window. SDL2 offers and
// reads only text, so the window answers for CLIPBOARD itself: TARGETS,
// text/uri-list, UTF8_STRING, text/plain;charset=utf-8 and STRING (Latin-1),
// each from what the host's Copy put on its own clipboard. Paste asks the owner for text/uri-list (for a comment
// editor, for the paths of the files it offers, else for its text) and waits
// a short while for each answer.
#include "gui/x_clipboard.h"

#include "gui/clipboard_text.h"

#include <kelvarin/host.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace gui {
namespace {

constexpr int kPasteWaitMs = 1000;

struct XClipboard {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, targets = 0, uriList = 0, utf8 = 0, plainUtf8 = 0, pasted = 0;
    uint32_t generation = 0;
    std::string uris;
    std::string text;
};
XClipboard x;

void Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    Atom property = request.property != None ? request.property : request.target;
    if (request.selection == x.clipboard && !x.text.empty()) {
        if (request.target == x.targets) {
            // Folders alone have no files: then there is only text.
            std::vector<Atom> offered{x.targets, x.utf8, x.plainUtf8, XA_STRING};
            if (!x.uris.empty()) offered.push_back(x.uriList);
            XChangeProperty(x.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
            reply.property = property;
        } else if ((request.target == x.uriList && !x.uris.empty()) || request.target == x.utf8 ||
                   request.target == x.plainUtf8 || request.target == XA_STRING) {
            const std::string data = request.target == x.uriList ? x.uris
                                     : request.target == XA_STRING ? Latin1OfUtf8(x.text)
                                                                   : x.text;
            XChangeProperty(x.display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
            reply.property = property;
        }
    }
    XSendEvent(x.display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(x.display);
}

// What another program holds on the clipboard as target, in items of
// `format` bits; false when there is no such owner or it gave nothing of
// that kind in time.
bool Convert(Atom target, std::string* out, int wantedFormat = 8) {
    if (!x.display) return false;
    Window owner = XGetSelectionOwner(x.display, x.clipboard);
    if (owner == None || owner == x.window) return false;
    XConvertSelection(x.display, x.clipboard, target, x.pasted, x.window, CurrentTime);
    XFlush(x.display);
    XEvent event;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPasteWaitMs);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < until) {
        if (XCheckTypedWindowEvent(x.display, x.window, SelectionNotify, &event)) {
            answered = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (!answered || event.xselection.property == None) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool got = XGetWindowProperty(x.display, x.window, x.pasted, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                  &count, &after, &data) == Success &&
               data && format == wantedFormat;
    // Xlib hands 32-bit items as longs.
    size_t itemSize = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    if (got) out->assign(reinterpret_cast<const char*>(data), count * itemSize);
    if (data) XFree(data);
    return got;
}

// The files another program holds on the clipboard as text/uri-list.
std::vector<std::string> PastedFiles() {
    std::string list;
    return Convert(x.uriList, &list) ? kv::PathsOfUriList(list) : std::vector<std::string>{};
}

// The owner names text/uri-list among its targets.
bool OffersFiles() {
    std::string targets;
    if (!Convert(x.targets, &targets, 32)) return false;
    for (size_t at = 0; at + sizeof(long) <= targets.size(); at += sizeof(long)) {
        long atom = 0;
        std::memcpy(&atom, targets.data() + at, sizeof atom);
        if (static_cast<Atom>(atom) == x.uriList) return true;
    }
    return false;
}

// The paths of the files another program holds, one a line, else its text.
std::string PastedText() {
    std::string text;
    if (OffersFiles()) {
        for (const std::string& path : PastedFiles()) text += (text.empty() ? "" : "\n") + path;
        if (!text.empty()) return text;
    }
    if (Convert(x.utf8, &text)) return text;
    if (Convert(XA_STRING, &text)) return Utf8OfLatin1(text);
    return {};
}

}  // namespace

void StartXClipboard(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x = XClipboard{};
    x.display = info.info.x11.display;
    x.window = info.info.x11.window;
    x.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
    x.targets = XInternAtom(x.display, "TARGETS", False);
    x.uriList = XInternAtom(x.display, "text/uri-list", False);
    x.utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    x.plainUtf8 = XInternAtom(x.display, "text/plain;charset=utf-8", False);
    x.pasted = XInternAtom(x.display, "KVHOST_PASTED", False);
    x.generation = kv::ClipboardGeneration();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    kv::SetDesktopPasteSource(PastedFiles);
    kv::SetDesktopTextSource(PastedText);
}

void StopXClipboard() {
    kv::SetDesktopPasteSource(nullptr);
    kv::SetDesktopTextSource(nullptr);
    x = XClipboard{};
}

void FollowHostClipboard() {
    if (!x.display || kv::ClipboardGeneration() == x.generation) return;
    x.generation = kv::ClipboardGeneration();
    x.uris = kv::ClipboardUriList();
    x.text = kv::ClipboardText();
    if (!x.text.empty()) {
        XSetSelectionOwner(x.display, x.clipboard, x.window, CurrentTime);
        XFlush(x.display);
    }
}

void HandleXClipboardEvent(const SDL_Event& event) {
    if (!x.display || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& e = event.syswm.msg->msg.x11.event;
    if (e.type == SelectionRequest && e.xselectionrequest.owner == x.window) Answer(e.xselectionrequest);
    if (e.type == SelectionClear && e.xselectionclear.selection == x.clipboard) {
        x.uris.clear();
        x.text.clear();
    }
}

}  // namespace gui
