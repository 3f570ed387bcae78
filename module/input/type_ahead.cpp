// Selecting entries by their first character. The code page is UTF-8, and a
// character beyond ASCII arrives as its bytes, one WM_CHAR a byte: they are
// gathered until the character is whole. The typed character and each row's
// first character compare as Find and the sort compare names: both in upper
// case (AnsiUpper), ordered by lstrcmpi, so that the walk follows the rows'
// own order.
#include "input/type_ahead.h"

#include "model/item_list.h"
#include "model/item_texts.h"
#include "view/selection.h"

#include <cstring>

namespace {

constexpr size_t kCharacterBytes = 4;
using Character = char[kCharacterBytes + 1];

// The character being typed; there is one keyboard, so one for every list box.
struct PendingCharacter {
    HWND listBox = 0;
    Character bytes = {};
    size_t length = 0;
};
PendingCharacter pending;

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the character that starts with lead: 1 for ASCII and for a
// byte that starts no UTF-8 sequence (the code page reads it as Windows-1252).
size_t SequenceLength(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// One byte of a WM_CHAR; true once *typed holds a whole character. A byte
// that cannot continue the character begun drops it and starts anew.
bool TakeByte(HWND listBox, uint8_t byte, Character typed) {
    if (pending.listBox != listBox || !IsContinuation(byte)) pending = {};
    pending.listBox = listBox;
    pending.bytes[pending.length++] = static_cast<char>(byte);
    if (pending.length < SequenceLength(static_cast<uint8_t>(pending.bytes[0]))) return false;
    std::memcpy(typed, pending.bytes, sizeof pending.bytes);
    pending = {};
    return true;
}

uint32_t CodePoint(const char* text, size_t length) {
    const auto* b = reinterpret_cast<const uint8_t*>(text);
    uint32_t code = length == 1 ? b[0] : b[0] & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (b[i] & 0x3Fu);
    return code;
}

// A letter: A to Z in either case, a Windows-1252 letter, or a character
// beyond Latin-1's symbols that is no punctuation, symbol or emoji.
bool IsLetter(const char* typed) {
    const size_t length = static_cast<size_t>(AnsiNext(typed) - typed);
    if (length != std::strlen(typed)) return false;  // not one character of the code page
    const auto lead = static_cast<uint8_t>(typed[0]);
    if (length == 1) return lead >= 0x80 ? IsCharAlpha(typed[0]) != FALSE : (lead | 0x20) >= 'a' && (lead | 0x20) <= 'z';
    const uint32_t code = CodePoint(typed, length);
    if (code < 0xC0 || code == 0xD7 || code == 0xF7) return false;
    const bool symbol = (code >= 0x2000 && code <= 0x2BFF) || (code >= 0x3000 && code <= 0x303F) ||
                        (code >= 0xE000 && code <= 0xF8FF) || code >= 0x1F000;
    return !symbol;
}

// The first character of text in upper case.
void UpperInitial(const char* text, Character initial) {
    const auto length = static_cast<size_t>(AnsiNext(text) - text);
    std::memset(initial, 0, sizeof(Character));
    std::memcpy(initial, text, length <= kCharacterBytes ? length : kCharacterBytes);
    AnsiUpper(initial);
}

void RowInitial(int16_t row, Handle list, Character initial) {
    char name[kNameBufferSize] = {};
    uint8_t flag = 0;
    GetItemNameAt(row, name, &flag, list);
    UpperInitial(name, initial);
}

}  // namespace

bool TypeAhead(HWND listBox, WindowInstance* instance, WPARAM key) {
    Character typed = {};
    if (key > 0xFF) return false;
    if (!TakeByte(listBox, static_cast<uint8_t>(key), typed)) return true;  // the rest of the character follows
    if (!IsLetter(typed)) return false;
    Character letter;
    UpperInitial(typed, letter);
    const int16_t count = RecordCount(instance->items);
    if (count == 0) return true;
    const int16_t current = static_cast<int16_t>(SendMessage(listBox, LB_GETCURSEL, 0, 0));

    int16_t first = -1;
    int16_t last = -1;
    int16_t next = -1;
    for (int16_t i = 0; i < count; ++i) {
        Character initial;
        RowInitial(i, instance->items, initial);
        const bool before = std::strcmp(letter, initial) != 0 && lstrcmpi(letter, initial) < 0;
        if (i == 0 && before) {
            next = 0;
            break;
        }
        if (std::strcmp(letter, initial) == 0) {
            if (first < 0) first = i;
            last = i;
        } else if (next < 0 && before) {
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
