// The dialog item helpers: texts, numbers and button states of a dialog's
// controls, reached by control id.
#include <win16/windows.h>

#include <cstdlib>
#include <cstring>

// The helpers find the control with GetDlgItem and then work on it through its window text or
// button messages, so nothing is kept here between calls. The integer pair goes through the text
// pair: a number is formatted and set as text, and read back by parsing that text. An id that
// names no control makes the setters do nothing and the getters return 0.
void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (HWND item = GetDlgItem(dialog, id)) SetWindowText(item, text ? text : "");
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    // Emptied before the lookup, so a missing control still leaves the caller a terminated string.
    if (buffer && maxCount > 0) buffer[0] = 0;
    HWND item = GetDlgItem(dialog, id);
    if (!item || !buffer || maxCount <= 0) return 0;
    return GetWindowText(item, buffer, maxCount);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    // The signed form looks at the low 16 bits only: 65535 is written as "-1" here and as "65535"
    // below.
    if (isSigned) wsprintf(text, "%d", static_cast<int>(static_cast<int16_t>(value)));
    else wsprintf(text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}

// The text as a 16-bit number: blanks before it, an optional '-' when signed,
// digits to the end; anything else, or a value beyond 16 bits, is no number.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Set first so that each early return reports failure; the returned 0 alone could also be a
    // real 0.
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Tested after each digit, so a long run of digits cannot overflow the long.
        if (value > 65535) return 0;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != 0) return 0;
    if (negative) value = -value;
    // Signed "40000" passes the test in the loop and is refused here, while "-32768" is accepted.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
    if (!GetDlgItem(dialog, id)) return 0;
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        if (GetDlgItem(dialog, id)) CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    }
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}
