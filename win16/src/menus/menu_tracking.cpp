// Choosing from a window's menu bar: a press on a title opens its popup (a
// window of its own on the screen), the pointer or the arrow keys light an
// item, and releasing the button on an enabled command, or Enter, chooses it
// and posts WM_COMMAND (the id, lParam 0) to the window. Escape or a press
// outside the menus closes them. The window hears WM_INITMENU first and
// WM_INITMENUPOPUP for every popup it opens, so it can enable and check items.
//
// The loop reads the same queue as every other loop; when it runs dry,
// headless (nobody left to choose) the menus close, while a desktop is waited for.
#include "menus/menu_tracking.h"

#include "internal/gdi.h"
#include "internal/system.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace w16::menus {
namespace {

constexpr char kPopupClass[] = "#menupopup";
constexpr int kRowHeight = 16;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 16;  // the check mark's column, left of the text
constexpr int kRightMargin = 12;
constexpr int kKeyGap = 24;  // between an item's text and its key

struct Row {
    int top = 0;
    int height = 0;
    UINT id = 0;
    UINT state = 0;
    bool separator = false;
    std::string text;
    std::string key;
};

struct Tracking {
    HWND owner = 0;
    HMENU bar = 0;
    int open = -1;        // the title whose popup is open
    bool system = false;  // the window's system menu: one popup at the anchor, no titles
    POINT anchor{0, 0};
    HMENU popup = 0;
    HWND popupWindow = 0;
    std::vector<Row> rows;
    int lit = -1;  // the lit row
    int width = 0;
};

Tracking* g_tracking = nullptr;

bool Choosable(const Row& row) { return !row.separator && !(row.state & (MF_GRAYED | MF_DISABLED | MF_POPUP)); }

void PaintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    DeviceContext* dc = GetDcRecord(ps.hdc);
    Tracking* t = g_tracking;
    if (dc && t && t->popupWindow == hwnd) {
        IRect all{0, 0, t->width, t->rows.empty() ? 2 : t->rows.back().top + t->rows.back().height + 1};
        FillRectWith(dc, all, GetSysColor(COLOR_MENU));
        FrameRectWith(dc, all, 0);
        dc->s.bkMode = TRANSPARENT;
        FontMetrics font = DeviceFont(dc);
        for (size_t i = 0; i < t->rows.size(); ++i) {
            const Row& row = t->rows[i];
            if (row.separator) {
                FillRectWith(dc, {1, row.top + kSeparatorHeight / 2, t->width - 1, row.top + kSeparatorHeight / 2 + 1},
                             GetSysColor(COLOR_GRAYTEXT));
                continue;
            }
            const bool lit = static_cast<int>(i) == t->lit;
            if (lit) FillRectWith(dc, {1, row.top, t->width - 1, row.top + row.height}, GetSysColor(COLOR_HIGHLIGHT));
            COLORREF ink = (row.state & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                           : lit                                   ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                   : GetSysColor(COLOR_MENUTEXT);
            dc->s.textColor = ink;
            const int y = row.top + (row.height - font.height) / 2;
            if (row.state & MF_CHECKED) {
                // A tick: two strokes, the short one down to the right, the long one up.
                const uint32_t p = PixelFromColor(ink);
                const int cx = 4, cy = row.top + row.height / 2;
                for (int k = 0; k < 3; ++k) FillDevice(dc, {cx + k, cy + k - 1, cx + k + 1, cy + k + 1}, p, R2_COPYPEN);
                for (int k = 0; k < 5; ++k)
                    FillDevice(dc, {cx + 3 + k, cy + 1 - k - 1, cx + 4 + k, cy + 1 - k + 1}, p, R2_COPYPEN);
            }
            DrawTextLine(dc, kCheckColumn, y, row.text.c_str(), static_cast<int>(row.text.size()), nullptr);
            if (!row.key.empty()) {
                const int kw = DeviceTextWidth(font, row.key.c_str(), static_cast<int>(row.key.size()));
                DrawTextLine(dc, t->width - kRightMargin - kw, y, row.key.c_str(), static_cast<int>(row.key.size()),
                             nullptr);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintPopup(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterPopupClass() {
    WNDCLASS wc{};
    if (GetClassInfo(0, kPopupClass, &wc)) return;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    RegisterClass(&wc);
}

void RepaintBar(Tracking& t) {
    if (Window* w = GetWindowRecord(t.owner)) PaintNonClient(w);
}

void ClosePopup(Tracking& t) {
    if (t.popupWindow && IsWindow(t.popupWindow)) DestroyWindow(t.popupWindow);
    t.popupWindow = 0;
    t.popup = 0;
    t.rows.clear();
    t.lit = -1;
    t.open = -1;
}

void OpenPopup(Tracking& t, int index) {
    ClosePopup(t);
    Window* w = GetWindowRecord(t.owner);
    if (!w) return;
    std::vector<MenuBarItem> titles = t.system ? std::vector<MenuBarItem>{} : LayoutMenuBar(w);
    if (!t.system && (index < 0 || index >= static_cast<int>(titles.size()))) return;
    t.open = index;
    t.popup = t.system ? t.bar : GetSubMenu(t.bar, index);
    if (t.popup)
        SendMessage(t.owner, WM_INITMENUPOPUP, t.popup, MAKELPARAM(static_cast<WORD>(index), t.system ? 1 : 0));
    if (!(w = GetWindowRecord(t.owner))) return;
    FontMetrics font = MetricsFor(1, false);
    int top = 1, textWidth = 0, keyWidth = 0;
    for (int i = 0; t.popup && i < GetMenuItemCount(t.popup); ++i) {
        Row row;
        row.state = GetMenuState(t.popup, static_cast<UINT>(i), MF_BYPOSITION);
        row.separator = (row.state & MF_SEPARATOR) != 0;
        row.id = GetMenuItemID(t.popup, i);
        row.top = top;
        row.height = row.separator ? kSeparatorHeight : kRowHeight;
        if (!row.separator) {
            auto [text, key] = MenuLabel(t.popup, static_cast<UINT>(i), MF_BYPOSITION);
            row.text = text;
            row.key = key;
            textWidth = std::max(textWidth, DeviceTextWidth(font, text.c_str(), static_cast<int>(text.size())));
            keyWidth = std::max(keyWidth, DeviceTextWidth(font, key.c_str(), static_cast<int>(key.size())));
        }
        top += row.height;
        t.rows.push_back(row);
    }
    t.width = kCheckColumn + textWidth + (keyWidth ? kKeyGap + keyWidth : 0) + kRightMargin;
    int x = t.anchor.x, y = t.anchor.y;
    if (!t.system) {
        const IRect title = titles[static_cast<size_t>(index)].box;
        const IRect frame = WindowRectScreen(w);
        x = frame.left + title.left;
        y = frame.top + title.bottom + 1;
    }
    const int height = top + 1;
    x = std::max(0, std::min(x, ScreenWidth() - t.width));
    y = std::max(0, std::min(y, ScreenHeight() - height));
    RegisterPopupClass();
    t.popupWindow = CreateWindow(kPopupClass, "", WS_POPUP, x, y, t.width, height, t.owner, 0, 0, nullptr);
    if (t.popupWindow) {
        ShowWindow(t.popupWindow, SW_SHOWNA);
        SetCapture(t.popupWindow);
        UpdateWindow(t.popupWindow);
    }
    RepaintBar(t);
}

void Light(Tracking& t, int row) {
    if (row == t.lit) return;
    t.lit = row;
    if (t.popupWindow) {
        InvalidateRect(t.popupWindow, nullptr, FALSE);
        UpdateWindow(t.popupWindow);
    }
}

// The next choosable row from `from` in direction step, or from when there is none.
int NextRow(const Tracking& t, int from, int step) {
    const int n = static_cast<int>(t.rows.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from < 0 ? (step > 0 ? -1 : 0) : from) + step * k + n * 2) % n;
        if (!t.rows[static_cast<size_t>(i)].separator) return i;
    }
    return from;
}

int RowAt(const Tracking& t, POINT screen) {
    Window* p = GetWindowRecord(t.popupWindow);
    if (!p) return -1;
    IRect r = WindowRectScreen(p);
    if (!r.Contains(screen.x, screen.y)) return -1;
    int y = screen.y - r.top;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        if (y >= t.rows[i].top && y < t.rows[i].top + t.rows[i].height) return static_cast<int>(i);
    }
    return -1;
}

int TitleAt(const Tracking& t, POINT screen) {
    Window* w = GetWindowRecord(t.owner);
    if (!w || t.system) return -1;
    IRect frame = WindowRectScreen(w);
    std::vector<MenuBarItem> titles = LayoutMenuBar(w);
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].box.Offset(frame.left, frame.top).Contains(screen.x, screen.y)) return static_cast<int>(i);
    }
    return -1;
}

bool InPopup(const Tracking& t, POINT screen) {
    Window* p = GetWindowRecord(t.popupWindow);
    return p && WindowRectScreen(p).Contains(screen.x, screen.y);
}

bool IsMouse(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK; }

// 0: go on; -1: close the menus; otherwise the chosen command.
int HandleMouse(Tracking& t, const MSG& msg) {
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(msg.lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(msg.lParam)))};
    if (msg.hwnd) ClientToScreen(msg.hwnd, &p);
    const int row = RowAt(t, p);
    const int title = TitleAt(t, p);
    switch (msg.message) {
    case WM_MOUSEMOVE:
        if (row >= 0 || InPopup(t, p)) {
            Light(t, row >= 0 && !t.rows[static_cast<size_t>(row)].separator ? row : -1);
        } else if (title >= 0 && title != t.open) {
            OpenPopup(t, title);
        } else {
            Light(t, -1);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (InPopup(t, p)) return 0;
        if (title >= 0 && title != t.open) {
            OpenPopup(t, title);
            return 0;
        }
        return -1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (row >= 0 && Choosable(t.rows[static_cast<size_t>(row)]))
            return static_cast<int>(t.rows[static_cast<size_t>(row)].id);
        return 0;
    default:
        return 0;
    }
}

int HandleKey(Tracking& t, const MSG& msg) {
    const int titles = GetMenuItemCount(t.bar);
    switch (msg.wParam) {
    case VK_ESCAPE:
        return -1;
    case VK_DOWN:
        Light(t, NextRow(t, t.lit, 1));
        return 0;
    case VK_UP:
        Light(t, NextRow(t, t.lit, -1));
        return 0;
    case VK_LEFT:
        if (!t.system) OpenPopup(t, (t.open + titles - 1) % std::max(titles, 1));
        return 0;
    case VK_RIGHT:
        if (!t.system) OpenPopup(t, (t.open + 1) % std::max(titles, 1));
        return 0;
    case VK_RETURN:
        if (t.lit >= 0 && Choosable(t.rows[static_cast<size_t>(t.lit)]))
            return static_cast<int>(t.rows[static_cast<size_t>(t.lit)].id);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int OpenTitle(HWND window) { return g_tracking && g_tracking->owner == window ? g_tracking->open : -1; }

namespace {

// The loop both kinds of menu share; the chosen command, or 0.
int Track(Tracking& t, int first) {
    HWND window = t.owner;
    g_tracking = &t;
    SendMessage(window, WM_INITMENU, t.bar, 0);
    if (first >= 0 || t.system) OpenPopup(t, first);
    int chosen = t.popupWindow ? 0 : -1;
    while (chosen == 0 && IsWindow(window) && t.popupWindow && IsWindow(t.popupWindow)) {
        MSG msg;
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (!WaitForDesktop(-1)) chosen = -1;
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            chosen = -1;
        } else if (IsMouse(msg.message)) {
            chosen = HandleMouse(t, msg);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            chosen = HandleKey(t, msg);
        } else if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR && msg.message != WM_KEYUP &&
                   msg.message != WM_SYSKEYUP && !(msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP)) {
            DispatchMessage(&msg);
        }
    }
    if (GetCapture() == t.popupWindow) ReleaseCapture();
    ClosePopup(t);
    g_tracking = nullptr;
    if (IsWindow(window) && !t.system) RepaintBar(t);
    return chosen > 0 ? chosen : 0;
}

}  // namespace

void TrackMenuBar(HWND window, POINT screen) {
    Window* w = GetWindowRecord(window);
    if (!w || !w->menu || g_tracking) return;
    Tracking t;
    t.owner = window;
    t.bar = w->menu;
    const int chosen = Track(t, TitleAt(t, screen));
    if (chosen && IsWindow(window)) PostMessage(window, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

void TrackSystemMenu(HWND window) {
    Window* w = GetWindowRecord(window);
    if (!w || g_tracking) return;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu || !(w = GetWindowRecord(window))) return;
    Tracking t;
    t.owner = window;
    t.bar = menu;
    t.system = true;
    // Below the control box, at the window's top left corner.
    const IRect frame = WindowRectScreen(w);
    const IRect box = LayoutCaption(w).sysMenu;
    t.anchor = {static_cast<int16_t>(frame.left + box.left), static_cast<int16_t>(frame.top + box.bottom)};
    const int chosen = Track(t, -1);
    if (chosen && IsWindow(window)) PostMessage(window, WM_SYSCOMMAND, static_cast<WPARAM>(chosen), 0);
}

bool TranslateMenuKey(HWND window, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    Window* w = GetWindowRecord(window);
    if (!w || !w->menu) return false;
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (!control) return false;
    const int vk = static_cast<int>(msg.wParam & 0xFF);
    for (int i = 0; i < GetMenuItemCount(w->menu); ++i) {
        HMENU popup = GetSubMenu(w->menu, i);
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
            std::string key = MenuLabel(popup, static_cast<UINT>(j), MF_BYPOSITION).second;
            if (key.rfind("Ctrl+", 0) != 0) continue;
            const bool wantsShift = key.rfind("Ctrl+Shift+", 0) == 0;
            const std::string rest = key.substr(wantsShift ? 11 : 5);
            if (rest.size() != 1 || wantsShift != shift) continue;
            if (std::toupper(static_cast<unsigned char>(rest[0])) != vk) continue;
            UINT id = GetMenuItemID(popup, j);
            // A command the window does not offer now is not run, as its greyed item could not be chosen.
            SendMessage(window, WM_INITMENU, w->menu, 0);
            if (!IsWindow(window)) return true;
            if (!(GetMenuState(popup, static_cast<UINT>(j), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
                SendMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
            return true;
        }
    }
    return false;
}

}  // namespace w16::menus

namespace w16 {
int OpenMenuBarItem(HWND window) { return menus::OpenTitle(window); }
bool TranslateMenuAccelerator(HWND window, const MSG* msg) { return msg && menus::TranslateMenuKey(window, *msg); }
}  // namespace w16
