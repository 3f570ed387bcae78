// LoadMenuIndirect: a menu built from the Windows menu template layout.
//
// | OFFSET | SIZE | DESCRIPTION                                              |
// |--------|------|----------------------------------------------------------|
// | 0      | 2    | version, 0                                               |
// | 2      | 2    | bytes to skip after this header before the first item, 0 |
// | 4      | ...  | items                                                    |
//
// An item: 16-bit flags (MF_POPUP, MF_END on the last item of its level,
// MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...), a 16-bit command id unless the
// item is a popup, then the NUL-terminated text. A popup's items follow it
// directly and end with their own MF_END item. A template nested deeper than
// kMaxTemplateDepth, holding more than kMaxTemplateItems items or an item
// text longer than kMaxItemText is refused (0) and nothing is left behind.
#include "menus/menu_table.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kMaxTemplateDepth = 16;
constexpr int kMaxTemplateItems = 4096;
constexpr int kMaxItemText = 256;

struct TemplateReader {
    const uint8_t* p;
    int itemsRead = 0;

    uint16_t Word() {
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    // The item text; a text longer than kMaxItemText is a malformed template.
    bool Text(std::string* out) {
        int length = 0;
        while (p[length] != 0) {
            if (++length > kMaxItemText) return false;
        }
        out->assign(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
        p += length + 1;
        return true;
    }
};

// Reads one level of items into menu; false on a malformed template.
bool ReadLevel(TemplateReader& reader, HMENU menu, int depth) {
    if (depth > kMaxTemplateDepth) return false;
    for (;;) {
        if (++reader.itemsRead > kMaxTemplateItems) return false;
        const uint16_t flags = reader.Word();
        const uint16_t id = (flags & MF_POPUP) ? 0 : reader.Word();
        std::string text;
        if (!reader.Text(&text)) return false;
        const UINT itemFlags = flags & ~MF_END;
        if (flags & MF_POPUP) {
            const HMENU popup = CreatePopupMenu();
            if (!popup) return false;
            if (!AppendMenu(menu, itemFlags, popup, text.c_str())) {
                DestroyMenu(popup);
                return false;
            }
            if (!ReadLevel(reader, popup, depth + 1)) return false;
        } else if (!AppendMenu(menu, itemFlags, id, text.c_str())) {
            return false;
        }
        if (flags & MF_END) return true;
    }
}

}  // namespace

HMENU LoadMenuIndirect(const void* menuTemplate) {
    if (!menuTemplate) return 0;
    TemplateReader reader{static_cast<const uint8_t*>(menuTemplate)};
    reader.Word();  // version
    const uint16_t skip = reader.Word();
    reader.p += skip;
    const HMENU menu = CreateMenu();
    if (!menu) return 0;
    if (!ReadLevel(reader, menu, 0)) {
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}
