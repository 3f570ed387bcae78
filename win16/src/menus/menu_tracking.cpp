// Choosing from a window's menu bar: a press on a title opens its popup (a
// window of its own on the screen), the pointer or the arrow keys light an
// item, and releasing the button on an enabled command, or Enter, chooses it
// and posts WM_COMMAND (the id, lParam 0) to the window. Escape or a press
// outside the menus closes them. The window hears WM_INITMENU first and
// WM_INITMENUPOPUP for every popup it opens, so it can enable and check items.
//
// From the keys (Alt or F10 alone, Alt with a title's mnemonic) the bar is
// entered with a title lit and no popup open: Left and Right move along the
// titles, Down, Up or Enter open the lit one, a letter opens the title it
// underlines. In an open popup a letter chooses the item it underlines (or
// lights the next of several that share it); Escape goes back to the bar,
// and Escape there, Alt or F10 leave the menus. Greyed items are lit but
// never chosen.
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
#include <cstdlib>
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
    int mnemonic = -1;  // the underlined character of text, or -1
};

struct Tracking {
    HWND owner = 0;
    HMENU bar = 0;
    int open = -1;        // the lit title; its popup is open when popupWindow is
    bool system = false;  // the window's system menu: one popup at the anchor, no titles
    POINT anchor{0, 0};
    HMENU popup = 0;
    HWND popupWindow = 0;
    std::vector<Row> rows;
    int lit = -1;  // the lit row
    int width = 0;
    bool byKeys = false;  // entered from the keys: Escape closes one level, a popup opens with a row lit
};

Tracking* g_tracking = nullptr;

bool Choosable(const Row& row) { return !row.separator && !(row.state & (MF_GRAYED | MF_DISABLED | MF_POPUP)); }

// The command of the row when it can be chosen, else 0 (go on).
int ChosenCommand(const Tracking& t, int row) {
    if (row < 0 || row >= static_cast<int>(t.rows.size())) return 0;
    const Row& r = t.rows[static_cast<size_t>(row)];
    return Choosable(r) ? static_cast<int>(r.id) : 0;
}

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
            DrawMenuText(dc, kCheckColumn, y, row.text, row.mnemonic, nullptr);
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

// Closes the open popup; the title stays lit (the bar as the keys left it).
void ClosePopup(Tracking& t) {
    if (t.popupWindow && IsWindow(t.popupWindow)) DestroyWindow(t.popupWindow);
    if (GetCapture() == t.popupWindow && t.popupWindow) ReleaseCapture();
    t.popupWindow = 0;
    t.popup = 0;
    t.rows.clear();
    t.lit = -1;
}

void CloseMenus(Tracking& t) {
    ClosePopup(t);
    if (GetCapture() == t.owner) ReleaseCapture();
    t.open = -1;
}

// The bar with a title lit and no popup: the pointer goes to the window, which shows the title lit.
void LightTitle(Tracking& t, int index) {
    ClosePopup(t);
    t.open = index;
    if (IsWindow(t.owner)) SetCapture(t.owner);
    RepaintBar(t);
}

void OpenPopup(Tracking& t, int index) {
    ClosePopup(t);
    t.open = -1;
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
            MenuLabelParts label = ReadMenuLabel(t.popup, static_cast<UINT>(i), MF_BYPOSITION);
            row.text = label.text;
            row.key = label.key;
            row.mnemonic = label.mnemonic;
            const std::string& text = row.text;
            const std::string& key = row.key;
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

// The title of the window's menu bar under the screen point, or -1.
int TitleAt(HWND owner, POINT screen) {
    Window* w = GetWindowRecord(owner);
    if (!w) return -1;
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

int TitleCount(const Tracking& t) { return t.system ? 0 : std::max(GetMenuItemCount(t.bar), 0); }

// Opens the title's popup; from the keys with its first row lit (its last going up).
void Drop(Tracking& t, int title, int step = 1) {
    OpenPopup(t, title);
    if (t.byKeys && t.popupWindow) Light(t, NextRow(t, -1, step));
}

// 0: go on; -1: close the menus; otherwise the chosen command.
int HandleMouse(Tracking& t, const MSG& msg) {
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(msg.lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(msg.lParam)))};
    if (msg.hwnd) ClientToScreen(msg.hwnd, &p);
    const int row = RowAt(t, p);
    const int title = t.system ? -1 : TitleAt(t.owner, p);
    const bool dropped = t.popupWindow != 0;
    switch (msg.message) {
    case WM_MOUSEMOVE:
        if (row >= 0 || InPopup(t, p)) {
            Light(t, row >= 0 && !t.rows[static_cast<size_t>(row)].separator ? row : -1);
        } else if (dropped && title >= 0 && title != t.open) {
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
        if (title >= 0 && (title != t.open || !dropped)) {
            OpenPopup(t, title);
            return 0;
        }
        return -1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        return ChosenCommand(t, row);
    default:
        return 0;
    }
}

// The character a letter or digit key stands for, upper case, or 0.
int KeyLetter(WPARAM vk) {
    const int c = static_cast<int>(vk & 0xFF);
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
}

int Upper(const std::string& text, int index) {
    if (index < 0 || index >= static_cast<int>(text.size())) return 0;
    return std::toupper(static_cast<unsigned char>(text[static_cast<size_t>(index)]));
}

// The title of the window's menu bar that underlines the letter, or -1.
int TitleWithMnemonic(HWND owner, int letter) {
    Window* w = GetWindowRecord(owner);
    if (!w || !letter) return -1;
    std::vector<MenuBarItem> titles = LayoutMenuBar(w);
    for (size_t i = 0; i < titles.size(); ++i) {
        if (Upper(titles[i].text, titles[i].mnemonic) == letter) return static_cast<int>(i);
    }
    return -1;
}

// A letter in an open popup: the one item that underlines it is chosen when it can be; of
// several, the next after the lit one is lit. 0: go on; otherwise the chosen command.
int PopupMnemonic(Tracking& t, int letter) {
    std::vector<int> matches;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        if (!t.rows[i].separator && letter && Upper(t.rows[i].text, t.rows[i].mnemonic) == letter)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty()) {
        MessageBeep(0);
        return 0;
    }
    if (matches.size() > 1) {
        auto next = std::upper_bound(matches.begin(), matches.end(), t.lit);
        Light(t, next == matches.end() ? matches.front() : *next);
        return 0;
    }
    Light(t, matches.front());
    return ChosenCommand(t, matches.front());
}

bool IsRepeat(const MSG& msg) { return (static_cast<DWORD>(msg.lParam) & (1u << 30)) != 0; }

int HandleKey(Tracking& t, const MSG& msg) {
    const int titles = TitleCount(t);
    const bool dropped = t.popupWindow != 0;
    switch (msg.wParam) {
    case VK_ESCAPE:
        // From the keys, Escape closes the popup and leaves its title lit; a second one leaves the bar.
        if (dropped && t.byKeys && !t.system) {
            LightTitle(t, t.open);
            return 0;
        }
        return -1;
    case VK_F10:
        return IsRepeat(msg) ? 0 : -1;
    case VK_DOWN:
    case VK_UP: {
        const int step = msg.wParam == VK_DOWN ? 1 : -1;
        if (!dropped) {
            Drop(t, t.open, step);
        } else {
            Light(t, NextRow(t, t.lit, step));
        }
        return 0;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        if (t.system || titles == 0) return 0;
        const int next = (t.open + (msg.wParam == VK_RIGHT ? 1 : titles - 1)) % titles;
        if (dropped) {
            Drop(t, next);
        } else {
            LightTitle(t, next);
        }
        return 0;
    }
    case VK_RETURN:
        if (!dropped) {
            Drop(t, t.open);
            return 0;
        }
        return ChosenCommand(t, t.lit);
    default:
        break;
    }
    const int letter = KeyLetter(msg.wParam);
    if (!letter) return 0;
    if (dropped) return PopupMnemonic(t, letter);
    const int title = t.system ? -1 : TitleWithMnemonic(t.owner, letter);
    if (title >= 0) {
        Drop(t, title);
    } else {
        MessageBeep(0);
    }
    return 0;
}

bool Active(const Tracking& t) {
    if (t.popupWindow) return IsWindow(t.popupWindow) != FALSE;
    return !t.system && t.byKeys && t.open >= 0;
}

}  // namespace

int OpenTitle(HWND window) { return g_tracking && g_tracking->owner == window ? g_tracking->open : -1; }

namespace {

// The loop every kind of menu shares; the chosen command, or 0. A title at
// first opens its popup; with firstLit (from the keys) the title is only lit,
// or the system menu opens with its first row lit.
int Track(Tracking& t, int first, bool firstLit = false) {
    HWND window = t.owner;
    g_tracking = &t;
    SendMessage(window, WM_INITMENU, t.bar, 0);
    if (t.system) {
        OpenPopup(t, -1);
        if (firstLit && t.popupWindow) Light(t, NextRow(t, -1, 1));
    } else if (first >= 0 && firstLit) {
        LightTitle(t, first);
    } else if (first >= 0) {
        Drop(t, first);
    }
    int chosen = Active(t) ? 0 : -1;
    while (chosen == 0 && IsWindow(window) && Active(t)) {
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
        } else if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == VK_MENU) {
            // Alt pressed and let go on its own leaves the menus; the Alt of Alt+letter does not.
            if (MenuKeyReleasedAlone()) chosen = -1;
        } else if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR && msg.message != WM_KEYUP &&
                   msg.message != WM_SYSKEYUP && !(msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP)) {
            DispatchMessage(&msg);
        }
    }
    CloseMenus(t);
    g_tracking = nullptr;
    if (IsWindow(window) && !t.system) RepaintBar(t);
    return chosen > 0 ? chosen : 0;
}

void RunMenuBar(HWND window, int first, bool byKeys, bool firstLit) {
    Window* w = GetWindowRecord(window);
    if (!w || !w->menu || g_tracking) return;
    Tracking t;
    t.owner = window;
    t.bar = w->menu;
    t.byKeys = byKeys;
    const int chosen = Track(t, first, firstLit);
    if (chosen && IsWindow(window)) PostMessage(window, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

void RunSystemMenu(HWND window, bool byKeys) {
    Window* w = GetWindowRecord(window);
    if (!w || g_tracking) return;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu || !(w = GetWindowRecord(window))) return;
    Tracking t;
    t.owner = window;
    t.bar = menu;
    t.system = true;
    t.byKeys = byKeys;
    // Below the control box, at the window's top left corner.
    const IRect frame = WindowRectScreen(w);
    const IRect box = LayoutCaption(w).sysMenu;
    t.anchor = {static_cast<int16_t>(frame.left + box.left), static_cast<int16_t>(frame.top + box.bottom)};
    const int chosen = Track(t, -1, byKeys);
    if (chosen && IsWindow(window)) PostMessage(window, WM_SYSCOMMAND, static_cast<WPARAM>(chosen), 0);
}

// The window whose control menu Alt+Space opens: the captioned window with a
// control box nearest the focus within the top-level window (an active
// document window), else the top-level window itself.
HWND ControlMenuWindow(HWND topLevel) {
    for (HWND h = GetFocus(); h && h != topLevel && IsInSubtree(topLevel, h); h = GetParent(h)) {
        Window* w = GetWindowRecord(h);
        if (w && (w->style & WS_SYSMENU) && HasCaption(w)) return h;
    }
    Window* top = GetWindowRecord(topLevel);
    return top && (top->style & WS_SYSMENU) ? topLevel : 0;
}

}  // namespace

void TrackMenuBar(HWND window, POINT screen) {
    Window* w = GetWindowRecord(window);
    if (!w || !w->menu || g_tracking) return;
    RunMenuBar(window, TitleAt(window, screen), false, false);
}

void TrackSystemMenu(HWND window) { RunSystemMenu(window, false); }

void TrackMenuKeys(HWND window, int character) {
    Window* w = GetWindowRecord(window);
    if (!w || g_tracking) return;
    if (character == ' ') {
        if (HWND target = ControlMenuWindow(window)) RunSystemMenu(target, true);
        return;
    }
    if (!w->menu || GetMenuItemCount(w->menu) <= 0) {
        if (character) MessageBeep(0);
        return;
    }
    if (character == 0) {
        RunMenuBar(window, 0, true, true);
        return;
    }
    // Alt with a title's letter: the bar entered from the keys, that title's popup open.
    const int title = TitleWithMnemonic(window, std::toupper(character & 0xFF));
    if (title < 0) {
        MessageBeep(0);
        return;
    }
    RunMenuBar(window, title, true, false);
}

namespace {

// Whether an item's key ("Ctrl+S", "Ctrl+Shift+N", "Ctrl+F4") is the key vk with Ctrl and that Shift.
bool NamesControlKey(const std::string& key, int vk, bool shift) {
    if (key.rfind("Ctrl+", 0) != 0) return false;
    std::string rest = key.substr(5);
    const bool wantsShift = rest.rfind("Shift+", 0) == 0;
    if (wantsShift) rest = rest.substr(6);
    if (wantsShift != shift || rest.empty()) return false;
    if (rest.size() == 1) return std::toupper(static_cast<unsigned char>(rest[0])) == vk;
    if (rest[0] != 'F' || rest.size() > 3 || !std::isdigit(static_cast<unsigned char>(rest[1]))) return false;
    const int n = std::atoi(rest.c_str() + 1);
    return n >= 1 && n <= 12 && vk == VK_F1 + n - 1;
}

// The child of window that holds the focus (its active document window), or 0.
HWND ActiveChild(HWND window) {
    HWND h = GetFocus();
    while (h && GetParent(h) != window) h = GetParent(h);
    return h;
}

}  // namespace

bool TranslateMenuKey(HWND window, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    Window* w = GetWindowRecord(window);
    if (!w || GetKeyState(VK_CONTROL) >= 0) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int vk = static_cast<int>(msg.wParam & 0xFF);
    for (int i = 0; w->menu && i < GetMenuItemCount(w->menu); ++i) {
        HMENU popup = GetSubMenu(w->menu, i);
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
            if (!NamesControlKey(MenuLabel(popup, static_cast<UINT>(j), MF_BYPOSITION).second, vk, shift)) continue;
            UINT id = GetMenuItemID(popup, j);
            // A command the window does not offer now is not run, as its greyed item could not be chosen.
            SendMessage(window, WM_INITMENU, w->menu, 0);
            if (!IsWindow(window)) return true;
            if (!(GetMenuState(popup, static_cast<UINT>(j), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
                SendMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
            return true;
        }
    }
    // The active child window's control menu names keys of its own (Ctrl+F4: Close).
    HWND child = ActiveChild(window);
    Window* c = GetWindowRecord(child);
    HMENU system = c ? c->systemMenu : 0;
    for (int j = 0; system && j < GetMenuItemCount(system); ++j) {
        if (!NamesControlKey(MenuLabel(system, static_cast<UINT>(j), MF_BYPOSITION).second, vk, shift)) continue;
        if (!(GetMenuState(system, static_cast<UINT>(j), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
            SendMessage(child, WM_SYSCOMMAND, static_cast<WPARAM>(GetMenuItemID(system, j)), 0);
        return true;
    }
    return false;
}

}  // namespace w16::menus

namespace w16 {
int OpenMenuBarItem(HWND window) { return menus::OpenTitle(window); }
bool TranslateMenuAccelerator(HWND window, const MSG* msg) { return msg && menus::TranslateMenuKey(window, *msg); }
}  // namespace w16
