// The SDL side of kvhost gui. The screen is one streaming texture of the
// screen's size; each frame uploads only the damaged rectangles and copies
// the texture to the window at the zoom (nearest pixel, so a zoomed pixel
// is a square of one colour). Keys become key steps with their virtual key
// (win16 turns character keys into WM_CHAR itself); text input adds only
// what no key of a US keyboard gives (accented letters). F11 zooms in,
// Shift+F11 out; neither reaches win16. The window's title follows the host's
// main window's.
#include "gui/desktop_window.h"
#include "gui/sound_output.h"
#include "gui/x_clipboard.h"
#include "gui/x_errors.h"
#include "gui/typed_text.h"

#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/kelvarin.h>
#include <win16/headless.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

namespace gui {
namespace {

constexpr int kLargestZoom = 4;
constexpr int kWheelLines = 3;
constexpr int kMinScreen = 200;

struct Desktop {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;  // the texture, in screen pixels
    int height = 0;
    int zoom = 1;
    bool needsCopy = true;
    std::string title;  // the main window's, which the desktop window's follows
    std::vector<std::string> dropped;  // the files of the drop under way
};
Desktop g;

bool MakeTexture() {
    if (g.texture) SDL_DestroyTexture(g.texture);
    w16::ScreenPixels screen = w16::ScreenImage();
    g.width = screen.width;
    g.height = screen.height;
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, g.width, g.height);
    if (!g.texture) return false;
    w16::TakeScreenDamage();
    SDL_Rect all{0, 0, g.width, g.height};
    SDL_UpdateTexture(g.texture, &all, screen.pixels, screen.stride * 4);
    g.needsCopy = true;
    return true;
}

int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<int>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<int>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<int>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + static_cast<int>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0:
        return 0x60;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

POINT ScreenPoint(int x, int y) {
    return {static_cast<int16_t>(std::clamp(x / g.zoom, 0, std::max(g.width - 1, 0))),
            static_cast<int16_t>(std::clamp(y / g.zoom, 0, std::max(g.height - 1, 0)))};
}

// Wheel notches scroll the list under the pointer, as its scroll bar's arrows would.
void Wheel(int notches) {
    POINT p;
    GetCursorPos(&p);
    for (HWND w = WindowFromPoint(p); w; w = GetParent(w)) {
        if (!(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL)) continue;
        const WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
        for (int i = 0; i < std::abs(notches) * kWheelLines; ++i) PostMessage(w, WM_VSCROLL, code, 0);
        PostMessage(w, WM_VSCROLL, SB_ENDSCROLL, 0);
        return;
    }
}

void Text(const char* utf8) {
    for (char byte : TypedBytes(utf8)) w16::QueueInput(w16::CharStep(byte));
}

void SetZoom(int zoom) {
    zoom = std::clamp(zoom, 1, kLargestZoom);
    SDL_Rect usable;
    if (zoom > g.zoom && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        (g.width * zoom > usable.w || g.height * zoom > usable.h))
        return;  // it would not fit on the desktop
    if (zoom == g.zoom) return;
    g.zoom = zoom;
    SDL_SetWindowSize(g.window, g.width * g.zoom, g.height * g.zoom);
    g.needsCopy = true;
}

// The window has a new size: so has the screen, and the host's main window follows it.
void Resized(int windowWidth, int windowHeight) {
    const int width = std::max(kMinScreen, windowWidth / g.zoom), height = std::max(kMinScreen, windowHeight / g.zoom);
    if (width == g.width && height == g.height) {
        g.needsCopy = true;
        return;
    }
    if (ResizeHostScreen(width, height)) MakeTexture();
}

void RequestQuit() {
    HWND frame = HostGetFrameWindow();
    // While a modal dialog owns the screen, the person answers it first.
    if (!IsWindowEnabled(frame)) {
        MessageBeep(0);
        return;
    }
    PostMessage(frame, WM_COMMAND, kv::kCommandQuit, 0);
}

void Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) g.needsCopy = true;
        break;
    case SDL_MOUSEMOTION: {
        POINT p = ScreenPoint(e.motion.x, e.motion.y);
        w16::QueueInput(w16::MoveTo(p.x, p.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
        POINT p = ScreenPoint(e.button.x, e.button.y);
        const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 0;
        if (e.type == SDL_MOUSEBUTTONUP) {
            w16::QueueInput(w16::Release(p.x, p.y, button));
        } else if (button == 0 && e.button.clicks == 2) {
            w16::QueueInput(w16::DoublePressAt(p.x, p.y));
        } else {
            w16::QueueInput(w16::Press(p.x, p.y, button));
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        Wheel(e.wheel.y);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.keysym.sym == SDLK_F11) {
            if (e.type == SDL_KEYDOWN) SetZoom(g.zoom + ((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1));
            break;
        }
        const int vk = VirtualKey(e.key.keysym.sym);
        if (vk == 0) break;
        w16::QueueInput(e.type == SDL_KEYDOWN ? w16::KeyDownStep(vk) : w16::KeyUpStep(vk));
        break;
    }
    case SDL_TEXTINPUT:
        Text(e.text.text);
        break;
    case SDL_SYSWMEVENT:
        HandleXClipboardEvent(e);
        break;
    case SDL_DROPBEGIN:
        g.dropped.clear();
        break;
    case SDL_DROPFILE:
        if (e.drop.file) g.dropped.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
        break;
    case SDL_DROPCOMPLETE: {
        // Into the window and row under the pointer, where the file manager let
        // go. The drag's source held the pointer, so SDL saw no motion: ask the
        // display where it is now.
        int x = 0, y = 0, left = 0, top = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(g.window, &left, &top);
        POINT p = ScreenPoint(x - left, y - top);
        kv::DropFilesLater(p.x, p.y, g.dropped);
        g.dropped.clear();
        break;
    }
    default:
        break;
    }
}

// The desktop window is titled as the host's main window is ("H-PROJ - sample.lib").
void FollowTitle() {
    char text[512] = "";
    if (HWND frame = HostGetFrameWindow()) GetWindowText(frame, text, sizeof text);
    if (!text[0] || g.title == text) return;
    g.title = text;
    SDL_SetWindowTitle(g.window, text);
}

}  // namespace

bool OpenDesktopWindow(const DesktopOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Without a display SDL may still start on a driver that shows nothing.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "kvhost: no desktop display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "kvhost gui --headless --png OUT runs without one\n");
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "kvhost: no desktop window: %s\n", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        std::fprintf(stderr, "kvhost: no desktop display (SDL found only its \"%s\" video driver)\n", driver ? driver : "none");
        SDL_Quit();
        return false;
    }
    if (std::strcmp(driver, "x11") == 0) StartXErrorFilter();
    g = Desktop{};
    g.zoom = std::clamp(options.zoom, 1, kLargestZoom);
    int width = options.width, height = options.height;
    // What does not fit on the desktop is zoomed less, then made smaller.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        while (g.zoom > 1 && (width * g.zoom > usable.w || height * g.zoom > usable.h)) --g.zoom;
        width = std::max(kMinScreen, std::min(width, usable.w));
        height = std::max(kMinScreen, std::min(height, usable.h));
        if (width != options.width || height != options.height) ResizeHostScreen(width, height);
    }
    g.window = SDL_CreateWindow(kv::kFrameTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * g.zoom,
                                height * g.zoom, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (g.window) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.window || !g.renderer || !MakeTexture()) {
        std::fprintf(stderr, "kvhost: no desktop window: %s\n", SDL_GetError());
        CloseDesktopWindow();
        return false;
    }
    SDL_StartTextInput();
    StartViewerSound();  // without a sound device the viewer plays its pictures alone
    StartXClipboard(g.window);
    PresentScreen();
    return true;
}

void CloseDesktopWindow() {
    StopXClipboard();
    StopViewerSound();
    if (g.texture) SDL_DestroyTexture(g.texture);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    if (g.window) SDL_DestroyWindow(g.window);
    g = Desktop{};
    SDL_Quit();
    // SDL's connections are closed: what they still had to report is in.
    StopXErrorFilter();
}

void PresentScreen() {
    if (!g.renderer) return;
    FollowTitle();
    w16::ScreenPixels screen = w16::ScreenImage();
    if (screen.width != g.width || screen.height != g.height) MakeTexture();
    std::vector<RECT> damage = w16::TakeScreenDamage();
    for (const RECT& r : damage) {
        SDL_Rect part{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateTexture(g.texture, &part, screen.pixels + static_cast<ptrdiff_t>(r.top) * screen.stride + r.left,
                          screen.stride * 4);
    }
    if (damage.empty() && !g.needsCopy) return;
    SDL_Rect whole{0, 0, g.width * g.zoom, g.height * g.zoom};
    SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g.renderer);
    SDL_RenderCopy(g.renderer, g.texture, nullptr, &whole);
    SDL_RenderPresent(g.renderer);
    g.needsCopy = false;
}

bool WaitForEvents(int timeoutMs) {
    if (!g.window) return false;
    PresentScreen();
    SDL_Event e;
    bool got = timeoutMs < 0    ? SDL_WaitEvent(&e)
               : timeoutMs == 0 ? SDL_PollEvent(&e)
                                : SDL_WaitEventTimeout(&e, timeoutMs);
    while (got) {
        Handle(e);
        got = SDL_PollEvent(&e);
    }
    FollowHostClipboard();
    return g.window != nullptr;
}

int Zoom() { return g.zoom; }

}  // namespace gui
