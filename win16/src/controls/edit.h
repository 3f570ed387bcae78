// The edit control: its text, lines, selection and undo, shared by the files
// of the edit control (messages and editing, layout and painting).
#pragma once

#include "controls/control_state.h"
#include "controls/controls.h"
#include "internal/gdi.h"

#include <array>
#include <string>
#include <vector>

namespace w16::controls {

constexpr int kDefaultEditLimit = 30000;
constexpr int kEditMargin = 1;

// A line as shown: its first character and its length without the line
// break. Lines end at "\r\n"; a multi-line edit without ES_AUTOHSCROLL also
// wraps a line at a word before it grows wider than the control.
struct EditLine {
    int start = 0;
    int length = 0;
};

// What the last change was, so that a run of typing (or of deleting) is
// undone as one.
enum class EditChange { None, Typing, Backspace, Delete, Other };

struct EditState {
    DWORD style = 0;
    std::string text;
    int anchor = 0;  // the fixed end of the selection
    int caret = 0;   // the moving end, where the caret is drawn
    int limit = kDefaultEditLimit;
    bool modified = false;
    bool focused = false;
    bool tracking = false;  // a mouse selection with the button held
    HFONT font = 0;

    bool canUndo = false;
    std::string undoText;
    int undoAnchor = 0;
    int undoCaret = 0;
    EditChange lastChange = EditChange::None;
    int lastChangeEnd = -1;  // where a run of typing goes on

    // Layout.
    std::vector<EditLine> lines;
    std::array<uint8_t, 256> widths{};  // of single bytes: ASCII and stray Windows-1252 bytes
    FontMetrics metrics;                 // for the width of a UTF-8 character
    std::string pendingChar;             // the bytes of a UTF-8 character typed so far
    int lineHeight = 12;
    int firstLine = 0;  // the top line shown (multi-line)
    int scrollX = 0;    // pixels scrolled to the left

    bool multiLine() const { return (style & ES_MULTILINE) != 0; }
    int selStart() const { return anchor < caret ? anchor : caret; }
    int selEnd() const { return anchor < caret ? caret : anchor; }
    int length() const { return static_cast<int>(text.size()); }
};

EditState* FindEdit(HWND hwnd);

// ---- layout and painting (edit_layout.cpp) ----
void MeasureFont(HWND hwnd, EditState& s);
void Relayout(HWND hwnd, EditState& s);
int LineOfChar(const EditState& s, int index);
// The caret's x in client coordinates for a character index.
int CharX(const EditState& s, int index);
// The character index nearest a client point.
int CharFromPoint(const EditState& s, int x, int y);
void ScrollToCaret(HWND hwnd, EditState& s);
void PaintEdit(HWND hwnd);
// The text as shown: ES_PASSWORD shows '*' for every character.
char ShownChar(const EditState& s, char c);
// The length in bytes of the character at index (a UTF-8 character, or one byte).
int CharLength(const EditState& s, int index);
// index moved back to the start of the character it falls in.
int CharStart(const EditState& s, int index);

}  // namespace w16::controls
