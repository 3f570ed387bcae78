// Window classes: an application's classes are found by name within its
// instance, then the global ones (CS_GLOBALCLASS) and the system's (instance 0).
#include "internal/window.h"

#include <win16/headless.h>

#include <strings.h>

#include <memory>
#include <vector>

namespace w16 {

namespace {

// Each class sits in its own allocation, so a pointer from FindClass stays good while the vector
// grows or shifts, until that class itself is erased.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}
ATOM g_nextAtom = 0xC000;

bool SameName(const WindowClass& c, LPCSTR name) {
    // An integer name is an atom carried in the pointer value, so it must not be read as a string.
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

WindowClass* FindExact(LPCSTR name, HINSTANCE instance) {
    for (auto& c : Classes())
        if (c->instance == instance && SameName(*c, name)) return c.get();
    return nullptr;
}

}  // namespace

WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    if (WindowClass* c = FindExact(name, instance)) return c;
    // The caller's own class was tried first, so it hides a global one of the same name. Among the
    // global ones, the earliest registered wins.
    for (auto& c : Classes())
        if ((c->style & CS_GLOBALCLASS) && SameName(*c, name)) return c.get();
    return FindExact(name, 0);
}

void ResetClasses() {
    // Unlike UnregisterClass, this does not look at liveWindows, so pointers from FindClass are
    // dead afterwards.
    Classes().clear();
    g_nextAtom = 0xC000;
}

}  // namespace w16

using namespace w16;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    // The check covers one instance: two applications may both register "Main", but one
    // application cannot do it twice.
    if (FindExact(wc->lpszClassName, wc->hInstance)) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = wc->cbClsExtra > 0 ? wc->cbClsExtra : 0;
    c->wndExtra = wc->cbWndExtra > 0 ? wc->cbWndExtra : 0;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A text name is copied, so the caller's buffer may go away. A resource number or null has no
    // text to copy and is kept as it is.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
        c->menuName = wc->lpszMenuName;
    else
        c->menuNameRaw = wc->lpszMenuName;
    c->atom = g_nextAtom++;
    ATOM atom = c->atom;
    Classes().push_back(std::move(c));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    auto& all = Classes();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->instance != instance || !SameName(*all[i], className)) continue;
        // Windows reach their class through w->cls, so the class has to outlive them.
        if (all[i]->liveWindows > 0) return FALSE;
        all.erase(all.begin() + static_cast<long>(i));
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out) {
    WindowClass* c = FindClass(className, instance);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // A text menu name and the class name point into the class record, so the caller must not use
    // them once the class is unregistered.
    out->lpszMenuName = c->menuName.empty() ? c->menuNameRaw : c->menuName.c_str();
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    int n = static_cast<int>(w->cls->name.size());
    // One place is kept for the ending zero: "Button" with maxCount 4 gives "But" and returns 3.
    if (n > maxCount - 1) n = maxCount - 1;
    for (int i = 0; i < n; ++i) buffer[i] = w->cls->name[static_cast<size_t>(i)];
    buffer[n] = 0;
    return n;
}
