// The "edit" class: single- and multi-line text editing.
//
// Index
//   1. Changing the text (and the one-level undo)
//   2. Caret movement
//   3. Mouse
//   4. Keys and characters
//   5. The window procedure
//
// Behaviour where Windows 3.1 leaves room, as this edit control does it:
// - Undo keeps one change: a run of typing (or of Backspace, or of Delete)
//   at one place counts as one change. Undoing swaps the text with the text
//   before the change, so undoing again redoes it; the restored characters
//   come back selected. WM_SETTEXT and EM_EMPTYUNDOBUFFER forget the change.
// - Typing, Backspace, Delete, cut, paste, clear, undo and EM_REPLACESEL
//   mark the text modified and send EN_UPDATE and EN_CHANGE; WM_SETTEXT
//   clears the modified flag and sends neither.
// - Text beyond the limit (EM_LIMITTEXT; 0 means kDefaultEditLimit) is cut
//   off where it is inserted (a typed character is refused) and EN_MAXTEXT is
//   sent. WM_SETTEXT is not limited.
// - A single-line edit takes a pasted or inserted text up to its first line
//   break. Enter inserts "\r\n" and Tab a tab only in a multi-line edit.
// - The view always scrolls to keep the caret shown (as if ES_AUTOVSCROLL
//   and ES_AUTOHSCROLL were set); input is never refused for lack of room.
// - Keys: arrows, Home, End (Ctrl: the whole text), Page Up/Down,
//   Ctrl+Left/Right by words, Shift extends the selection, Delete,
//   Shift+Delete cuts, Ctrl+Insert copies, Shift+Insert pastes; the
//   characters Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z copy, cut, paste and undo.
#include "controls/edit.h"

#include "internal/code_page.h"

#include "controls/clipboard.h"

#include <algorithm>
#include <cstring>

namespace w16::controls {
namespace {

StateTable<EditState>& Edits() {
    static StateTable<EditState> table;
    return table;
}

bool ReadOnly(const EditState& s) { return (s.style & ES_READONLY) != 0; }

// Shows the result of a text or caret change. The text must be laid out anew before this call,
// since scrolling to the caret relies on the lines.
void Refresh(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    ScrollToCaret(hwnd, *s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// EN_UPDATE and EN_CHANGE; false when the control is gone afterwards.
bool NotifyChange(HWND hwnd) { return NotifyParent(hwnd, EN_UPDATE) && NotifyParent(hwnd, EN_CHANGE); }

// ===========================================================================
// 1. Changing the text
// ===========================================================================

std::string PrepareInsertion(const EditState& s, std::string text) {
    if (!s.multiLine()) {
        const size_t lineBreak = text.find_first_of("\r\n");
        if (lineBreak != std::string::npos) text.resize(lineBreak);
    }
    if (s.style & ES_UPPERCASE) AnsiUpper(text.data());
    else if (s.style & ES_LOWERCASE) AnsiLower(text.data());
    text.resize(std::strlen(text.c_str()));  // a case mapping may have shortened it
    return text;
}

// Replaces the selection with text as one change of the given kind and tells
// the parent. False when the control is gone afterwards.
bool ReplaceSelection(HWND hwnd, std::string text, EditChange kind) {
    EditState* s = FindEdit(hwnd);
    if (!s) return false;
    text = PrepareInsertion(*s, std::move(text));
    const int start = s->selStart();
    const int removed = s->selEnd() - start;
    const int room = std::max(0, s->limit - (s->length() - removed));
    bool truncated = false;
    if (static_cast<int>(text.size()) > room) {
        // The limit counts bytes; what is cut is whole characters.
        int keep = static_cast<int>(CharacterBoundary(text.data(), text.size(), static_cast<size_t>(room)));
        if (keep > 0 && text[keep - 1] == '\r' && keep < static_cast<int>(text.size()) && text[keep] == '\n') --keep;
        text.resize(static_cast<size_t>(keep));
        truncated = true;
    }
    if (text.empty() && removed == 0) return truncated ? NotifyParent(hwnd, EN_MAXTEXT) : true;

    bool continuesRun = false;
    if (s->canUndo && kind == s->lastChange) {
        switch (kind) {
        case EditChange::Typing: continuesRun = removed == 0 && start == s->lastChangeEnd; break;
        case EditChange::Backspace: continuesRun = s->selEnd() == s->lastChangeEnd; break;
        case EditChange::Delete: continuesRun = start == s->lastChangeEnd; break;
        default: break;
        }
    }
    if (!continuesRun) {
        s->undoText = s->text;
        s->canUndo = true;
    }
    s->text.replace(static_cast<size_t>(start), static_cast<size_t>(removed), text);
    s->anchor = s->caret = start + static_cast<int>(text.size());
    s->lastChange = kind;
    s->lastChangeEnd = s->caret;
    s->modified = true;
    Relayout(hwnd, *s);
    Refresh(hwnd);
    if (!NotifyChange(hwnd)) return false;
    return truncated ? NotifyParent(hwnd, EN_MAXTEXT) : true;
}

// The character before (or after) index, a "\r\n" counting as one, a UTF-8 character as one.
int PreviousChar(const EditState& s, int index) {
    if (index >= 2 && s.text.compare(static_cast<size_t>(index - 2), 2, "\r\n") == 0) return index - 2;
    return index > 0 ? CharStart(s, index - 1) : 0;
}

int NextChar(const EditState& s, int index) {
    if (index + 2 <= s.length() && s.text.compare(static_cast<size_t>(index), 2, "\r\n") == 0) return index + 2;
    return std::min(s.length(), index + CharLength(s, index));
}

// Deletes by moving the anchor over the neighbouring character and then replacing that selection
// with nothing. With text already selected, only the selection goes.
void DeleteChar(HWND hwnd, bool backwards) {
    EditState* s = FindEdit(hwnd);
    if (!s || ReadOnly(*s)) return;
    if (s->selStart() != s->selEnd()) {
        // Counted as Other, so it does not merge with a run of Backspace or Delete.
        ReplaceSelection(hwnd, "", EditChange::Other);
        return;
    }
    if (backwards) {
        if (s->caret == 0) return;
        s->anchor = PreviousChar(*s, s->caret);
    } else {
        if (s->caret >= s->length()) return;
        s->anchor = NextChar(*s, s->caret);
    }
    ReplaceSelection(hwnd, "", backwards ? EditChange::Backspace : EditChange::Delete);
}

bool Undo(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    if (!s || !s->canUndo) return false;
    // The swap keeps the replaced text as the new undo text and canUndo stays set, which is how a
    // second undo restores it.
    std::swap(s->text, s->undoText);
    // Select what the undo brought back: the part that differs from before.
    const std::string& now = s->text;
    const std::string& before = s->undoText;
    // The selection is what lies between the common start and the common end. Undoing the removal
    // of "c" from "abcd" compares "abcd" with "abd": prefix 2, suffix 1, so 2 to 3 is selected.
    size_t prefix = 0;
    while (prefix < now.size() && prefix < before.size() && now[prefix] == before[prefix]) ++prefix;
    size_t suffix = 0;
    // The suffix may not run into the prefix. For "aa" against "a", the prefix takes the only "a"
    // of the shorter text, the suffix stays 0 and 1 to 2 is selected.
    while (suffix < now.size() - prefix && suffix < before.size() - prefix &&
           now[now.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    s->anchor = static_cast<int>(prefix);
    s->caret = static_cast<int>(now.size() - suffix);
    // The next typed character starts a new change instead of joining the one just undone.
    s->lastChange = EditChange::None;
    s->modified = true;
    Relayout(hwnd, *s);
    Refresh(hwnd);
    NotifyChange(hwnd);
    return true;
}

void Copy(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    // With nothing selected the clipboard keeps its contents, and text in a password edit is not
    // given out.
    if (!s || s->selStart() == s->selEnd() || (s->style & ES_PASSWORD)) return;
    PutClipboardText(s->text.substr(static_cast<size_t>(s->selStart()), static_cast<size_t>(s->selEnd() - s->selStart())));
}

void Clear(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    if (!s || ReadOnly(*s) || s->selStart() == s->selEnd()) return;
    ReplaceSelection(hwnd, "", EditChange::Other);
}

void Cut(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    // The password style is tested here too: Copy alone would refuse, and Clear would then delete
    // text that was not saved.
    if (!s || ReadOnly(*s) || (s->style & ES_PASSWORD)) return;
    Copy(hwnd);
    Clear(hwnd);
}

void Paste(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    std::string text;
    // Without clipboard text the selection stays; otherwise it is replaced.
    if (!s || ReadOnly(*s) || !GetClipboardText(&text)) return;
    ReplaceSelection(hwnd, text, EditChange::Other);
}

// Sets the text directly instead of through ReplaceSelection, so neither the length limit nor the
// case styles apply and the parent is not told. A null text counts as empty.
void SetText(HWND hwnd, LPCSTR text) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    s->text = text ? text : "";
    s->anchor = s->caret = 0;
    s->canUndo = false;
    s->undoText.clear();
    s->lastChange = EditChange::None;
    s->modified = false;
    // The old scroll position belongs to the old text, so it is reset before the new layout.
    s->firstLine = 0;
    s->scrollX = 0;
    Relayout(hwnd, *s);
    Refresh(hwnd);
}

// ===========================================================================
// 2. Caret movement
// ===========================================================================

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips blanks first, then the word: in "one two", index 7 goes to 4, and 4 goes to 0.
int WordLeft(const EditState& s, int index) {
    while (index > 0 && IsSpace(s.text[index - 1])) --index;
    while (index > 0 && !IsSpace(s.text[index - 1])) --index;
    return index;
}

// Skips the rest of the word, then the blanks after it, so in "one two" index 0 goes to 4, the
// start of the next word.
int WordRight(const EditState& s, int index) {
    while (index < s.length() && !IsSpace(s.text[index])) ++index;
    while (index < s.length() && IsSpace(s.text[index])) ++index;
    return index;
}

int LineEnd(const EditState& s, int line) { return s.lines[line].start + s.lines[line].length; }

// Finds the target by asking which character lies at the caret's x on the wanted line. That x is
// taken afresh at each call, so no earlier column is remembered.
int VerticalMove(const EditState& s, int lines) {
    const int line = std::clamp(LineOfChar(s, s.caret) + lines, 0, static_cast<int>(s.lines.size()) - 1);
    const int x = CharX(s, s.caret);
    const int y = kEditMargin + (line - s.firstLine) * s.lineHeight;
    return CharFromPoint(s, x, y);
}

void MoveCaret(HWND hwnd, int index, bool extend) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    s->caret = std::clamp(index, 0, s->length());
    if (!extend) s->anchor = s->caret;
    // Any caret move ends the undo run, so typing after it is a change of its own.
    s->lastChange = EditChange::None;
    Refresh(hwnd);
}

void NavigationKey(HWND hwnd, int key) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    const bool shift = KeyHeld(VK_SHIFT);
    const bool ctrl = KeyHeld(VK_CONTROL);
    const bool hasSelection = s->selStart() != s->selEnd();
    const int line = LineOfChar(*s, s->caret);
    RECT client;
    GetClientRect(hwnd, &client);
    // The number of whole lines between the margins, but at least 1 so that the page keys still
    // move in a very low window. The inner limit prevents a division by zero.
    const int page = std::max(1, (client.bottom - 2 * kEditMargin) / std::max(1, s->lineHeight));
    // A single line has nowhere to go up or down, so these keys step left and right.
    if (!s->multiLine() && (key == VK_UP || key == VK_DOWN)) key = key == VK_UP ? VK_LEFT : VK_RIGHT;
    int target = s->caret;
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow key first collapses the selection to its edge on that side and
        // moves no further.
        if (hasSelection && !shift) target = s->selStart();
        else target = ctrl ? WordLeft(*s, s->caret) : PreviousChar(*s, s->caret);
        break;
    case VK_RIGHT:
        if (hasSelection && !shift) target = s->selEnd();
        else target = ctrl ? WordRight(*s, s->caret) : NextChar(*s, s->caret);
        break;
    case VK_UP: target = VerticalMove(*s, -1); break;
    case VK_DOWN: target = VerticalMove(*s, +1); break;
    // In a single-line edit the caret stays, but MoveCaret still drops the selection unless Shift
    // is held.
    case VK_PRIOR: target = s->multiLine() ? VerticalMove(*s, -page) : s->caret; break;
    case VK_NEXT: target = s->multiLine() ? VerticalMove(*s, +page) : s->caret; break;
    case VK_HOME: target = ctrl ? 0 : s->lines[line].start; break;
    case VK_END: target = ctrl ? s->length() : LineEnd(*s, line); break;
    // Other keys leave before MoveCaret, so they keep both the selection and the undo run.
    default: return;
    }
    MoveCaret(hwnd, target, shift);
}

// ===========================================================================
// 3. Mouse
// ===========================================================================

void ButtonDown(HWND hwnd, int x, int y, WPARAM keys) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // Taking the focus sends EN_SETFOCUS to the parent, which may destroy the control, so the
    // state is looked up only now.
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    MoveCaret(hwnd, CharFromPoint(*s, x, y), (keys & MK_SHIFT) != 0);
    // The drag starts only if the button is still down at this moment; otherwise the capture could
    // be taken after the release had already happened.
    if ((s = FindEdit(hwnd)) && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
        s->tracking = true;
        SetCapture(hwnd);
    }
}

void EndMouseSelection(HWND hwnd) {
    EditState* s = FindEdit(hwnd);
    if (!s || !s->tracking) return;
    // Cleared before the capture is released, so a nested call finds no drag and returns.
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void MouseMove(HWND hwnd, int x, int y, WPARAM keys) {
    EditState* s = FindEdit(hwnd);
    if (!s || !s->tracking) return;
    // The release was not seen here, so the drag ends now instead of selecting with no button
    // held.
    if (!(keys & MK_LBUTTON)) {
        EndMouseSelection(hwnd);
        return;
    }
    const int index = CharFromPoint(*s, x, y);
    // Small moves within one character cause no repaint.
    if (index != s->caret) MoveCaret(hwnd, index, true);
}

void SelectWordAt(HWND hwnd, int x, int y) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    // In "one two", index 5 widens to 4 and 7 and selects "two". Between two blanks nothing is
    // selected.
    const int index = CharFromPoint(*s, x, y);
    int start = index;
    int end = index;
    while (start > 0 && !IsSpace(s->text[start - 1])) --start;
    while (end < s->length() && !IsSpace(s->text[end])) ++end;
    s->anchor = start;
    // Extending keeps the anchor just set at the word's start, so the caret lands at its end.
    MoveCaret(hwnd, end, true);
}

// ===========================================================================
// 4. Keys and characters
// ===========================================================================

void KeyDown(HWND hwnd, int key) {
    const bool shift = KeyHeld(VK_SHIFT);
    const bool ctrl = KeyHeld(VK_CONTROL);
    switch (key) {
    case VK_DELETE:
        if (shift) Cut(hwnd);
        else DeleteChar(hwnd, false);
        return;
    case VK_INSERT:
        // Ctrl is tested first and wins if Shift is held too; Insert alone does nothing.
        if (ctrl) Copy(hwnd);
        else if (shift) Paste(hwnd);
        return;
    default: NavigationKey(hwnd, key); return;
    }
}

// The bytes of a UTF-8 lead byte's character.
int SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Adds a typed byte of 0x80 or more; true with *typed set when a character is whole.
bool TakeCharacterByte(EditState& s, char c, std::string* typed) {
    const auto byte = static_cast<unsigned char>(c);
    const bool continuation = (byte & 0xC0) == 0x80;
    std::string& bytes = s.pendingChar;
    if (!continuation) bytes.clear();
    bytes.push_back(c);
    const size_t expected = SequenceLength(static_cast<unsigned char>(bytes[0]));
    if (expected != 0 && bytes.size() < expected) return false;
    *typed = bytes;  // a whole character, or a stray byte: one Windows-1252 character
    bytes.clear();
    return true;
}

void Char(HWND hwnd, char c) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    switch (c) {
    case 0x03: Copy(hwnd); return;
    case 0x16: Paste(hwnd); return;
    case 0x18: Cut(hwnd); return;
    case 0x1A: Undo(hwnd); return;
    case '\b': DeleteChar(hwnd, true); return;
    default: break;
    }
    if (ReadOnly(*s)) return;
    std::string typed;
    if (c == '\r' || c == '\n') {
        if (s->multiLine()) typed = "\r\n";
    } else if (c == '\t') {
        if (s->multiLine()) typed = "\t";
    } else if (static_cast<unsigned char>(c) >= 0x80) {
        // A UTF-8 character arrives as one WM_CHAR a byte: it is inserted once it is whole.
        if (!TakeCharacterByte(*s, c, &typed)) return;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
        typed = std::string(1, c);
    }
    if (!typed.empty() && static_cast<unsigned char>(typed.back()) < 0x80 && !s->pendingChar.empty()) {
        typed.insert(0, s->pendingChar);  // a character left unfinished stays as its bytes
    }
    if (static_cast<unsigned char>(c) < 0x80) s->pendingChar.clear();
    if (typed.empty()) return;
    const int removed = s->selEnd() - s->selStart();
    if (s->length() - removed + static_cast<int>(typed.size()) > s->limit) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return;
    }
    ReplaceSelection(hwnd, typed, EditChange::Typing);
}

// ===========================================================================
// 5. The window procedure
// ===========================================================================

LRESULT LineLength(const EditState& s, int index) {
    if (!s.multiLine()) return s.length();
    // A negative index asks for the unselected characters on the lines the selection touches. On a
    // line of 10 starting at 0 with 3 to 6 selected, that is 3 + (10 - 6) = 7.
    if (index < 0) {
        const int first = LineOfChar(s, s.selStart());
        const int last = LineOfChar(s, s.selEnd());
        return (s.selStart() - s.lines[first].start) + (LineEnd(s, last) - s.selEnd());
    }
    return s.lines[LineOfChar(s, std::min(index, s.length()))].length;
}

LRESULT GetLine(const EditState& s, int line, char* buffer) {
    if (!buffer) return 0;
    WORD room;
    // The caller puts the buffer's size in its first word. It must be read before the text
    // overwrites it, and memcpy does so at any alignment.
    std::memcpy(&room, buffer, sizeof room);
    if (!s.multiLine()) line = 0;
    if (line < 0 || line >= static_cast<int>(s.lines.size())) return 0;
    const EditLine& l = s.lines[line];
    const int count = std::min<int>(room, l.length);
    std::memcpy(buffer, s.text.data() + l.start, static_cast<size_t>(count));
    // No terminating null is added, so the caller must rely on the returned count.
    return count;
}

void SetSelection(HWND hwnd, LPARAM lParam) {
    EditState* s = FindEdit(hwnd);
    if (!s) return;
    const int start = Index16(lParam);
    const int end = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    if (start == -1) {
        s->anchor = s->caret;
    } else {  // an index inside a character selects from its start
        s->anchor = CharStart(*s, std::min(start, s->length()));
        s->caret = end < 0 ? s->length() : CharStart(*s, std::min(end, s->length()));
    }
    s->lastChange = EditChange::None;
    Refresh(hwnd);
}

// Only the style is set here; the font and the text follow with WM_CREATE.
void Create(HWND hwnd, const CREATESTRUCT* cs) {
    EditState* s = Edits().Create(hwnd);
    s->style = cs ? static_cast<DWORD>(cs->style) : static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

}  // namespace

EditState* FindEdit(HWND hwnd) { return Edits().Find(hwnd); }

void ResetEdits() {
    Edits().Clear();
    // The clipboard is shared by all edits, so it is emptied along with them.
    ClearClipboard();
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        NoteControlCreated(hwnd);
        Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(hwnd);
        Edits().Destroy(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    EditState* s = FindEdit(hwnd);
    if (!s) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The font is measured first because SetText lays out the lines.
        MeasureFont(hwnd, *s);
        SetText(hwnd, cs ? cs->lpszName : nullptr);
        return 0;
    }
    case WM_SIZE:
        Relayout(hwnd, *s);
        Refresh(hwnd);
        return 0;
    case WM_SETTEXT:
        SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        // The default procedure gets the text as well, but WM_GETTEXT is answered from the copy in
        // s.
        DefWindowProc(hwnd, message, wParam, lParam);
        return TRUE;
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0) return 0;
        // wParam counts the terminating null: a buffer of 5 takes at most 4 characters.
        const int count = std::min<int>(wParam - 1, s->length());
        std::memcpy(out, s->text.data(), static_cast<size_t>(count));
        out[count] = 0;
        return count;
    }
    case WM_GETTEXTLENGTH: return s->length();
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wParam);
        MeasureFont(hwnd, *s);
        // A new font changes the measurements, so the lines are laid out again even if no redraw
        // is asked for.
        Relayout(hwnd, *s);
        if (LOWORD(static_cast<DWORD>(lParam))) Refresh(hwnd);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_PAINT: PaintEdit(hwnd); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (s->multiLine() && (s->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus ends a drag but leaves the selected text selected.
        EndMouseSelection(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: ButtonDown(hwnd, PointX(lParam), PointY(lParam), wParam); return 0;
    case WM_LBUTTONDBLCLK: SelectWordAt(hwnd, PointX(lParam), PointY(lParam)); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, PointX(lParam), PointY(lParam), wParam); return 0;
    case WM_LBUTTONUP: EndMouseSelection(hwnd); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Char(hwnd, static_cast<char>(wParam)); return 0;

    case WM_CUT: Cut(hwnd); return 0;
    case WM_COPY: Copy(hwnd); return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_CLEAR: Clear(hwnd); return 0;
    case WM_UNDO:
    case EM_UNDO: return Undo(hwnd) ? TRUE : FALSE;
    case EM_CANUNDO: return s->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        s->canUndo = false;
        s->undoText.clear();
        s->lastChange = EditChange::None;
        return 0;
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    // Start in the low word, end in the high word, with the smaller index first wherever the caret
    // is.
    case EM_GETSEL: return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->selStart()), static_cast<WORD>(s->selEnd())));
    case EM_SETSEL: SetSelection(hwnd, lParam); return TRUE;
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // Works in a read-only edit too: ES_READONLY is tested in the functions behind the keys
        // and clipboard messages, not in ReplaceSelection.
        ReplaceSelection(hwnd, text ? text : "", EditChange::Other);
        return 0;
    }
    // Text already longer than the new limit is kept; the limit applies only to later insertions.
    case EM_LIMITTEXT: s->limit = wParam == 0 ? kDefaultEditLimit : wParam; return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(s->lines.size());
    case EM_LINEINDEX: {
        int line = Index16(wParam);
        // -1 asks for the line that holds the caret.
        if (line == -1) line = LineOfChar(*s, s->caret);
        if (line < 0 || line >= static_cast<int>(s->lines.size())) return -1;
        return s->lines[line].start;
    }
    case EM_LINELENGTH: return LineLength(*s, Index16(wParam));
    case EM_LINEFROMCHAR: {
        const int index = Index16(wParam);
        if (!s->multiLine()) return 0;
        // A negative index asks for the line where the selection starts.
        return LineOfChar(*s, index < 0 ? s->selStart() : std::min(index, s->length()));
    }
    case EM_GETLINE: return GetLine(*s, Index16(wParam), reinterpret_cast<char*>(lParam));
    case EM_GETRECT: {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        if (!out) return 0;
        GetClientRect(hwnd, out);
        InflateRect(out, -kEditMargin, -kEditMargin);
        return 0;
    }
    case EM_SETRECT: return 0;
    case EM_LINESCROLL:
        if (s->multiLine()) {
            // The low word is the number of lines, negative for up. Some line always stays at the
            // top.
            s->firstLine = std::clamp(s->firstLine + static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), 0,
                                      static_cast<int>(s->lines.size()) - 1);
            // Refresh would scroll straight back to the caret, which has not moved, so the window
            // is only invalidated.
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return TRUE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace w16::controls
