// A file manager's drag for the X tests: drops files on a window by the XDND
// protocol (version 5) at X, Y of the window, as a person letting go of files
// there would, and waits until the window says it has finished. As a drag's
// source does, it holds the pointer meanwhile, so the window sees no motion.
// usage: xdnd_drop WINDOW X Y PATH...   (exit 0: the window took the files)
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A limit for the whole exchange after the position is sent, not for each answer.
constexpr int kWaitMs = 5000;
constexpr long kVersion = 5;

Display* display = nullptr;
Window source = 0;
Window target = 0;

Atom Intern(const char* name) { return XInternAtom(display, name, False); }

// Every XDND message starts with the source window, so callers pass only the other four values.
// The flush sends it at once, since the main loop may sleep before Xlib would do so itself.
void Send(Atom type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

// RFC 8089 file URI of a path.
std::string FileUri(const char* path) {
    std::string uri = "file://";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(path); *c; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || std::strchr("/-_.~", *c)) {
            uri += static_cast<char>(*c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", *c);
            uri += escaped;
        }
    }
    return uri;
}

int Fail(const char* why) {
    std::fprintf(stderr, "xdnd_drop: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Fail("usage: xdnd_drop WINDOW X Y PATH...");
    display = XOpenDisplay(nullptr);
    if (!display) return Fail("no X display");
    // Base 0 accepts a window id in decimal or in hexadecimal with 0x.
    target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    std::string uris;
    // The text/uri-list format ends each line with CR LF, the last one included.
    for (int i = 4; i < argc; ++i) uris += FileUri(argv[i]) + "\r\n";

    const Atom selection = Intern("XdndSelection"), uriList = Intern("text/uri-list"), copy = Intern("XdndActionCopy");
    const Atom status = Intern("XdndStatus"), finished = Intern("XdndFinished");
    Window root = DefaultRootWindow(display);
    source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    // The target fetches the files from the owner of this selection, so it must be owned before
    // the drag begins.
    XSetSelectionOwner(display, selection, source, CurrentTime);

    // XGrabPointer fails on a window that is not viewable, so the window is mapped and the request
    // processed first.
    XMapWindow(display, source);
    XSync(display, False);
    if (XGrabPointer(display, source, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                     None, CurrentTime) != GrabSuccess)
        return Fail("the pointer cannot be held");
    int x = 0, y = 0;
    Window child = 0;
    // The arguments are relative to the target, but XdndPosition and the warp need root
    // coordinates.
    XTranslateCoordinates(display, target, root, std::atoi(argv[2]), std::atoi(argv[3]), &x, &y, &child);
    XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
    XSync(display, False);
    // The top byte holds the version. The lowest bit stays 0, which says that the types offered
    // are the ones listed in this message, here just one.
    Send(Intern("XdndEnter"), kVersion << 24, static_cast<long>(uriList), None, None);
    // Both coordinates share one value: x 300 and y 200 give 0x012C00C8.
    Send(Intern("XdndPosition"), 0, (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(copy));

    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < until) {
        // XNextEvent blocks when the queue is empty, which would defeat the time limit, so the
        // queue is polled.
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == ClientMessage && e.xclient.message_type == status) {
            // The lowest bit says whether the target accepts a drop here. The drop is sent only
            // after that answer.
            if (!(e.xclient.data.l[1] & 1)) return Fail("the window does not take the files");
            Send(Intern("XdndDrop"), 0, CurrentTime, 0, 0);
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& request = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.display = display;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            // None means refusal. It is replaced only once the data is stored, and the reply goes
            // out in both cases so that the requestor is not left waiting.
            reply.property = None;
            if (request.target == uriList && request.property != None) {
                // The data must be in the property before SelectionNotify tells the requestor to
                // read it.
                XChangeProperty(display, request.requestor, request.property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
                reply.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(display);
        } else if (e.type == ClientMessage && e.xclient.message_type == finished) {
            XUngrabPointer(display, CurrentTime);
            XCloseDisplay(display);
            return 0;
        }
    }
    return Fail("the window did not finish the drop in time");
}
