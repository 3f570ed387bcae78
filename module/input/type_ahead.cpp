#include "input/type_ahead.h"

#include "model/item_list.h"
#include "model/item_texts.h"
#include "view/selection.h"

#include <cctype>

namespace {

bool IsLetter(WPARAM key) { return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'); }

int UpperInitial(int16_t row, Handle list) {
    char name[kNameBufferSize] = {};
    uint8_t flag = 0;
    GetItemNameAt(row, name, &flag, list);
    return std::toupper(static_cast<unsigned char>(name[0]));
}

}  // namespace

bool TypeAhead(HWND listBox, WindowInstance* instance, WPARAM key) {
    if (!IsLetter(key)) return false;
    const int letter = std::toupper(static_cast<int>(key));
    const int16_t count = RecordCount(instance->items);
    if (count == 0) return true;
    const int16_t current = static_cast<int16_t>(SendMessage(listBox, LB_GETCURSEL, 0, 0));

    int16_t first = -1;
    int16_t last = -1;
    int16_t next = -1;
    for (int16_t i = 0; i < count; ++i) {
        int initial = UpperInitial(i, instance->items);
        if (i == 0 && letter < initial) {
            next = 0;
            break;
        }
        if (initial == letter) {
            if (first < 0) first = i;
            last = i;
        } else if (next < 0 && letter < initial) {
            next = i;
        }
    }

    int16_t target;
    if (first < 0) {
        target = next >= 0 ? next : static_cast<int16_t>(count - 1);
    } else if (current < first || current > last) {
        target = first;
    } else {
        target = current >= last ? first : static_cast<int16_t>(current + 1);
    }

    if (target != current) {
        SendMessage(listBox, LB_SETSEL, FALSE, -1);
        SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(target), 0);
        SendMessage(listBox, LB_SETSEL, TRUE, target);
        ReadRowSelection(GetParent(listBox), instance->items);
    }
    if (!RowVisible(target, listBox)) SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(target), 0);
    return true;
}

bool RowVisible(int16_t row, HWND listBox) {
    RECT first{};
    SendMessage(listBox, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    int height = first.bottom - first.top;
    if (height <= 0) return false;
    int top = static_cast<int>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0));
    RECT client;
    GetClientRect(listBox, &client);
    int last = top + client.bottom / height + 1;
    int count = static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    if (last > count) last = count;
    return top <= row && row <= last;
}
