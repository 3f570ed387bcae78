// Menus: creation, items and their states.
//
// An item is found by position (MF_BYPOSITION) or by command id
// (MF_BYCOMMAND, the default), which also searches the popups of a menu,
// depth first, as Windows does.
#include "menus/menu_table.h"

#include "internal/hooks.h"

#include <map>

namespace w16::menus {
namespace {

// Menu handles come from a range of their own, so that a handle of another
// kind passed by mistake is not taken for a menu.
constexpr HMENU kFirstMenuHandle = 0x6001;
// The range holds 8191 handles and leaves out 0, so 0 can mean that no menu was made.
constexpr HMENU kLastMenuHandle = 0x7FFF;
// Bounds the recursion through nested popups. AppendMenu and ModifyMenu refuse only a menu put
// directly into itself, so a longer ring (A holds B, B holds A) can exist and has to end
// somewhere.
constexpr int kMaxPopupDepth = 32;

// A map keeps its entries in place, so a Menu pointer stays valid while other menus are made or
// destroyed.
std::map<HMENU, Menu>& Menus() {
    static std::map<HMENU, Menu> menus;
    return menus;
}

// The search resumes after the last handle given out instead of at the lowest free one, so a
// destroyed menu's handle is not reused at once. One full lap without a free handle returns 0.
HMENU NextHandle() {
    static HMENU next = kFirstMenuHandle;
    for (int tries = 0; tries <= kLastMenuHandle - kFirstMenuHandle; ++tries) {
        const HMENU candidate = next;
        next = next == kLastMenuHandle ? kFirstMenuHandle : static_cast<HMENU>(next + 1);
        if (!Menus().count(candidate)) return candidate;
    }
    return 0;
}

// Names an item by the menu that directly holds it, which may be a popup far below the menu the
// caller passed. A null menu means not found; position counts only when menu is set.
struct ItemRef {
    Menu* menu = nullptr;
    int position = -1;
    MenuItem* item() const { return menu ? &menu->items[position] : nullptr; }
};

// The first match in item order wins: if the first and second popups both hold id 100, the first
// one's item is returned. A popup item is not matched itself, only searched, and separators are
// skipped so that id 0 does not find one.
ItemRef FindByCommand(Menu* menu, UINT id, int depth) {
    if (!menu || depth > kMaxPopupDepth) return {};
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.flags & MF_POPUP) {
            ItemRef inner = FindByCommand(FindMenu(item.popup), id, depth + 1);
            if (inner.menu) return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return {menu, static_cast<int>(i)};
        }
    }
    return {};
}

// A position counts in the given menu alone, without looking into popups. Being unsigned, a
// negative position from a caller becomes a large number and fails the range check.
ItemRef FindItem(HMENU handle, UINT item, UINT flags) {
    Menu* menu = FindMenu(handle);
    if (!menu) return {};
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size()) return {};
        return {menu, static_cast<int>(item)};
    }
    return FindByCommand(menu, item, 0);
}

// The popup handles are copied out first because the erase frees the items. Erasing before
// descending also ends a ring of menus: the second visit finds no entry.
void DestroyTree(HMENU handle, int depth) {
    auto it = Menus().find(handle);
    if (it == Menus().end()) return;
    std::vector<HMENU> popups;
    for (const MenuItem& item : it->second.items) {
        if (item.flags & MF_POPUP) popups.push_back(item.popup);
    }
    Menus().erase(it);
    if (depth < kMaxPopupDepth) {
        for (HMENU popup : popups) DestroyTree(popup, depth + 1);
    }
}

// Callers pass lookup bits such as MF_BYPOSITION in the same flags word; masking with kItemBits
// keeps those out of the stored item.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr UINT kItemBits = kStateBits | MF_POPUP | MF_SEPARATOR;

// Builds the item aside and writes it only on success, so a popup handle that names no live menu
// leaves the target unchanged.
bool FillItem(MenuItem* item, UINT flags, UINT idOrPopup, LPCSTR text) {
    MenuItem made;
    made.flags = flags & kItemBits;
    if (flags & MF_POPUP) {
        if (!FindMenu(static_cast<HMENU>(idOrPopup))) return false;
        made.popup = static_cast<HMENU>(idOrPopup);
    } else {
        made.id = idOrPopup;
    }
    if (!(flags & MF_SEPARATOR) && text) made.text = text;
    *item = std::move(made);
    return true;
}

}  // namespace

Menu* FindMenu(HMENU menu) {
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second;
}

HMENU NewMenu(bool popup) {
    const HMENU handle = NextHandle();
    if (handle) Menus()[handle].isPopup = popup;
    return handle;
}

void DestroyAllMenus() { Menus().clear(); }

// Each popup is an entry of its own: a bar with two popups counts as three.
int MenuCount() { return static_cast<int>(Menus().size()); }

}  // namespace w16::menus

int w16::LiveMenuCount() { return menus::MenuCount(); }

using w16::menus::FindMenu;
using w16::menus::MenuItem;

HMENU CreateMenu() { return w16::menus::NewMenu(false); }
HMENU CreatePopupMenu() { return w16::menus::NewMenu(true); }

// A second call for the same handle returns FALSE. An item elsewhere that names the destroyed menu
// keeps its handle, and lookups through it find nothing.
BOOL DestroyMenu(HMENU menu) {
    if (!FindMenu(menu)) return FALSE;
    w16::menus::DestroyTree(menu, 0);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text) {
    w16::menus::Menu* m = FindMenu(menu);
    if (!m || ((flags & MF_POPUP) && idOrPopup == menu)) return FALSE;
    MenuItem item;
    if (!w16::menus::FillItem(&item, flags, idOrPopup, text)) return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

// The flags both choose how the item is found and become the new item's state, so a check mark is
// lost unless MF_CHECKED is passed again.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text) {
    w16::menus::ItemRef ref = w16::menus::FindItem(menu, position, flags);
    if (!ref.menu || ((flags & MF_POPUP) && idOrPopup == menu)) return FALSE;
    // Copied because the popup handle is still needed after the item is overwritten.
    const MenuItem old = *ref.item();
    MenuItem replacement;
    if (!w16::menus::FillItem(&replacement, flags, idOrPopup, text)) return FALSE;
    *ref.item() = std::move(replacement);
    // A popup that is replaced by something else goes with the old item.
    if ((old.flags & MF_POPUP) && !((flags & MF_POPUP) && idOrPopup == old.popup)) DestroyMenu(old.popup);
    return TRUE;
}

// The item is erased from the menu that holds it, and later items move down by one: after deleting
// position 1, the old position 2 answers to 1.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    w16::menus::ItemRef ref = w16::menus::FindItem(menu, item, flags);
    if (!ref.menu) return FALSE;
    const MenuItem old = *ref.item();
    ref.menu->items.erase(ref.menu->items.begin() + ref.position);
    if (old.flags & MF_POPUP) DestroyMenu(old.popup);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    w16::menus::Menu* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0;
    const MenuItem& item = m->items[position];
    return (item.flags & MF_POPUP) ? item.popup : 0;
}

int GetMenuItemCount(HMENU menu) {
    w16::menus::Menu* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// 0xFFFF stands for both a missing position and a popup; a separator gives 0 whatever id it was
// added with.
UINT GetMenuItemID(HMENU menu, int position) {
    w16::menus::Menu* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFF;
    const MenuItem& item = m->items[position];
    if (item.flags & MF_POPUP) return 0xFFFF;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

// Without a buffer the full length is returned, otherwise the length copied: "Save" with maxCount
// 3 stores "Sa" and returns 2.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    w16::menus::ItemRef ref = w16::menus::FindItem(menu, item, flags);
    if (!ref.menu) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    const std::string& text = ref.item()->text;
    if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
    lstrcpyn(buffer, text.c_str(), maxCount);
    return lstrlen(buffer);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    w16::menus::ItemRef ref = w16::menus::FindItem(menu, item, flags);
    if (!ref.menu) return 0xFFFF;
    const MenuItem& found = *ref.item();
    if (found.flags & MF_POPUP) {
        // A popup: its item count in the high byte, its flags in the low byte.
        const int count = GetMenuItemCount(found.popup);
        // A grayed popup of 5 items gives 0x0511. A popup whose menu is gone counts as 0, and 256
        // items wrap to 0.
        return static_cast<UINT>(((count < 0 ? 0 : count & 0xFF) << 8) | (found.flags & 0xFF));
    }
    return static_cast<UINT>(found.flags & (w16::menus::kStateBits | MF_SEPARATOR));
}

// The argument carries both the lookup mode and the new state; with neither state bit set the item
// becomes enabled. A check mark is kept. The result is the former state, 0 for enabled, so -1 is
// left to mean not found.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    w16::menus::ItemRef ref = w16::menus::FindItem(menu, item, enable);
    if (!ref.menu) return -1;
    MenuItem& found = *ref.item();
    const UINT previous = found.flags & (MF_GRAYED | MF_DISABLED);
    found.flags = (found.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

// Works like EnableMenuItem on the check bit alone, leaving a grayed item grayed.
BOOL CheckMenuItem(HMENU menu, UINT item, UINT check) {
    w16::menus::ItemRef ref = w16::menus::FindItem(menu, item, check);
    if (!ref.menu) return -1;
    MenuItem& found = *ref.item();
    const UINT previous = found.flags & MF_CHECKED;
    found.flags = (found.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return static_cast<BOOL>(previous);
}
