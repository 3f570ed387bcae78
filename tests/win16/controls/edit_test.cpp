// The edit control: typing, lines, selection, the limit, undo, the
// clipboard, the caret under a click, focus notifications and painting.
#include "support/control_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The comment editor's style: WS_CHILD, WS_VISIBLE, ES_MULTILINE, ES_AUTOVSCROLL.
constexpr DWORD kCommentStyle = 0x50000044;
constexpr DWORD kSingleStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
// With ES_AUTOHSCROLL a multi-line edit does not wrap, so only the line breaks in the text start
// new lines and the expected offsets do not depend on the width.
constexpr DWORD kLinesStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL;

class EditControlTest : public ControlTest {
protected:
    // Holds at most 511 bytes and the NUL; a longer text would come back cut, so the test of the
    // default limit asks for the length instead.
    std::string Text(HWND edit) {
        char buffer[512];
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }
    // The reply packs the start into the low word and the end into the high word, both as byte
    // offsets into the text.
    static std::pair<int, int> Selection(HWND edit) {
        const DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        return {LOWORD(sel), HIWORD(sel)};
    }
    // Win16 passes both ends in lParam, start in the low word. An argument of -1 travels as
    // 0xFFFF, which the control takes as a special value and not as a position.
    static void Select(HWND edit, int start, int end) {
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    // The x of a character index in the edit's client area (text starts one pixel in).
    static int XOf(HWND edit, const std::string& text, int index) {
        // Measures with the system font, so the result matches the control only while it draws in
        // that font. The index counts bytes and must fall between characters. The old font goes
        // back before the DC is released.
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        const int width = LOWORD(GetTextExtent(dc, text.c_str(), index));
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        return 1 + width;
    }
};

using Sel = std::pair<int, int>;

TEST_F(EditControlTest, TypingEditsTheText) {
    HWND edit = Create("edit", "", kSingleStyle, 10, 10, 200, 20, 5);
    SetFocus(edit);
    Log().Clear();
    Type("Hello");
    EXPECT_EQ(Text(edit), "Hello");
    EXPECT_EQ(Log().Count(EN_CHANGE), 5);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    struct Step {
        bool key;  // a key (WM_KEYDOWN), else characters
        int virtualKey;
        int modifiers;
        const char* chars;
        const char* text;
        Sel selection;
    };
    // Each step starts from the text and selection the step before it left. For example, End puts
    // the caret at 5 in "XHell", Shift+Left selects {4, 5}, and typing "p" replaces that last "l"
    // to give "XHelp". Delete then does nothing at the end of the text, but removes the "X" after
    // Home.
    const Step steps[] = {
        {false, 0, 0, "\b", "Hell", {4, 4}},
        {true, VK_HOME, 0, nullptr, "Hell", {0, 0}},
        {false, 0, 0, "X", "XHell", {1, 1}},
        {true, VK_END, 0, nullptr, "XHell", {5, 5}},
        {true, VK_LEFT, kShift, nullptr, "XHell", {4, 5}},
        {false, 0, 0, "p", "XHelp", {5, 5}},
        {true, VK_DELETE, 0, nullptr, "XHelp", {5, 5}},
        {true, VK_HOME, 0, nullptr, "XHelp", {0, 0}},
        {true, VK_DELETE, 0, nullptr, "Help", {0, 0}},
        {true, VK_RIGHT, kShift | kCtrl, nullptr, "Help", {0, 4}},
        {true, VK_RIGHT, 0, nullptr, "Help", {4, 4}},
        {false, 0, 0, "\r\t", "Help", {4, 4}},  // no line break or tab in a single-line edit
        {false, 0, 0, " me", "Help me", {7, 7}},
        {true, VK_LEFT, kCtrl, nullptr, "Help me", {5, 5}},
    };
    for (const Step& s : steps) {
        if (s.key) Key(s.virtualKey, s.modifiers);
        else Type(s.chars);
        EXPECT_EQ(Text(edit), s.text);
        EXPECT_EQ(Selection(edit), s.selection) << s.text;
    }
    DestroyWindow(edit);
}

TEST_F(EditControlTest, MultiLineTypingInsertsLineBreaksAndTabs) {
    HWND edit = Create("edit", "", kCommentStyle, 10, 10, 200, 40, 100);
    SetFocus(edit);
    // Return puts two characters into the text, so "c" is at index 4: a, b, CR and LF take 0 to 3.
    Type("ab\rcd\tx");
    EXPECT_EQ(Text(edit), "ab\r\ncd\tx");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    Key(VK_UP);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    Select(edit, 4, 4);
    Type("\b");  // the line break goes as one
    EXPECT_EQ(Text(edit), "abcd\tx");
    DestroyWindow(edit);
}

TEST_F(EditControlTest, LineFunctions) {
    HWND edit = Create("edit", "one\r\ntwo\r\n\r\nfour", kLinesStyle, 10, 10, 200, 80, 5);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    struct Line {
        int line;
        int index;   // EM_LINEINDEX
        int length;  // EM_LINELENGTH of its first character
        const char* text;
    };
    // The offsets count both characters of a break: "one" and its break fill 0 to 4, "two" and its
    // break 5 to 9, and the empty line's break 10 and 11, which puts "four" at 12.
    const Line lines[] = {{0, 0, 3, "one"}, {1, 5, 3, "two"}, {2, 10, 0, ""}, {3, 12, 4, "four"}};
    for (const Line& l : lines) {
        EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(l.line), 0), l.index);
        EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(l.index), 0), l.length);
        EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(l.index), 0), l.line);
        char buffer[16];
        // EM_GETLINE reads the buffer's capacity from its first word and writes no NUL, so the
        // string is built from the returned count. The filler makes a byte that was not copied
        // show up as "z".
        std::memset(buffer, 'z', sizeof buffer);
        *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
        const LRESULT copied = SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(l.line), reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(copied)), l.text);
    }
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 7, 0), 1);   // inside "two"
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 999, 0), 3);
    Select(edit, 6, 6);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 5);  // the caret's line
    // The selection runs from inside "one" to just before the "w" of "two". What stays unselected
    // is the "o" in front of it and the "wo" behind it, three characters; the line break does not
    // count.
    Select(edit, 1, 6);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 1 + 2);  // unselected on those lines

    // The length the comment editor computes from the last line: the text and its NUL.
    const LRESULT n = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    // The last line starts at 12 and is 4 long, so with the NUL the sum is 17. Its length must be
    // asked with a character index, not with the line number.
    const LRESULT last = SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(n - 1), 0);
    EXPECT_EQ(last + SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(last), 0) + 1, 17);
    DestroyWindow(edit);
}

TEST_F(EditControlTest, NarrowMultiLineEditsWrapAtWords) {
    // This style lacks ES_AUTOHSCROLL, so the text wraps at the 60 pixel width instead of
    // scrolling sideways.
    HWND edit = Create("edit", "alpha beta gamma delta", kCommentStyle, 10, 10, 60, 60, 100);
    const LRESULT n = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(n, 1);
    const std::string text = "alpha beta gamma delta";
    for (LRESULT line = 1; line < n; ++line) {
        const LRESULT start = SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        ASSERT_GT(start, 0);
        EXPECT_EQ(text[static_cast<size_t>(start - 1)], ' ') << line;  // every line starts a word
    }
    const LRESULT last = SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(n - 1), 0);
    // The sum is 22 + 1 however many lines the text wraps into, because the space at a wrap is
    // part of the text and no break is added.
    EXPECT_EQ(last + SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(last), 0) + 1,
              static_cast<LRESULT>(text.size()) + 1);
    EXPECT_EQ(Text(edit), text);  // wrapping puts nothing into the text
    DestroyWindow(edit);
}

TEST_F(EditControlTest, SelectionMessages) {
    HWND edit = Create("edit", "0123456789", kSingleStyle, 10, 10, 200, 20, 5);
    struct Case {
        int start;
        int end;
        Sel selection;
    };
    // The text has 10 characters. An end of -1 means the end of the text, positions beyond it are
    // pulled back to 10, and ends given in reverse come back in ascending order, so {7, 4} reads
    // as {4, 7}.
    const Case cases[] = {
        {1, 3, {1, 3}}, {2, -1, {2, 10}}, {0, -1, {0, 10}}, {7, 4, {4, 7}}, {50, 60, {10, 10}}, {5, 5, {5, 5}},
    };
    for (const Case& c : cases) {
        Select(edit, c.start, c.end);
        EXPECT_EQ(Selection(edit), c.selection) << c.start << "," << c.end;
    }
    Select(edit, 2, 4);
    // Replaces "23" with three characters, which leaves the caret behind them at 2 + 3 = 5.
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("abc"));
    EXPECT_EQ(Text(edit), "01abc456789");
    EXPECT_EQ(Selection(edit), Sel(5, 5));
    Select(edit, -1, 0);  // start -1 removes the selection
    EXPECT_EQ(Selection(edit), Sel(5, 5));
    DestroyWindow(edit);
}

TEST_F(EditControlTest, LimitRefusesInputBeyondIt) {
    HWND edit = Create("edit", "", kSingleStyle, 10, 10, 200, 20, 5);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    Log().Clear();
    // Five characters fill the limit; "f" and "g" are each refused with a notification of their
    // own, hence two.
    Type("abcdefg");
    EXPECT_EQ(Text(edit), "abcde");
    EXPECT_EQ(Log().Count(EN_MAXTEXT), 2);
    // Replacing "b" frees one place, so of "XYZ" only "X" goes in. The cut is reported once for
    // the whole replacement, not once for each lost character.
    Select(edit, 1, 2);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(Text(edit), "aXcde");  // what fits
    EXPECT_EQ(Log().Count(EN_MAXTEXT), 3);

    SendMessage(edit, EM_LIMITTEXT, 0, 0);  // back to the default of 30000
    // Empties the edit first so that the full 30000 is free; ten of the 30010 characters are then
    // cut.
    SetWindowText(edit, "");
    const std::string big(30010, 'q');
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(big.c_str()));
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 30000);
    DestroyWindow(edit);
}

// UTF-8 text: typed a byte at a time, the caret, selection, Backspace and
// Delete go by characters, and the limit (in bytes) never cuts one.
TEST_F(EditControlTest, Utf8CharactersAreEditedWhole) {
    // These take 2, 3 and 4 bytes. In the text typed below, the characters therefore start at 0,
    // 1, 3, 6 and 10, and the text ends at 11.
    const std::string e = "\xC3\xA9", sun = "\xE6\x97\xA5", clapper = "\xF0\x9F\x8E\xAC";
    HWND edit = Create("edit", "", kSingleStyle, 10, 10, 200, 20, 5);
    SetFocus(edit);
    Log().Clear();
    Type("a" + e + sun + clapper + "z");
    EXPECT_EQ(Text(edit), "a" + e + sun + clapper + "z");
    // Eleven bytes arrive, but the text changes only when a character is complete, which gives
    // five notifications.
    EXPECT_EQ(Log().Count(EN_CHANGE), 5) << "one change a character";
    struct Step {
        int key;
        int modifiers;
        const char* chars;
        std::string text;
        Sel selection;
    };
    // Positions are byte offsets, yet each key moves by a whole character: Left goes from 11 to 10
    // and then over four bytes to 6. Shift+Left selects the three bytes {3, 6}, the first
    // Backspace removes them, and the second takes the two bytes before 3 and leaves the caret at
    // 1.
    const Step steps[] = {
        {VK_LEFT, 0, nullptr, "a" + e + sun + clapper + "z", {10, 10}},
        {VK_LEFT, 0, nullptr, "a" + e + sun + clapper + "z", {6, 6}},
        {VK_LEFT, kShift, nullptr, "a" + e + sun + clapper + "z", {3, 6}},
        {0, 0, "\b", "a" + e + clapper + "z", {3, 3}},
        {0, 0, "\b", "a" + clapper + "z", {1, 1}},
        {VK_DELETE, 0, nullptr, "az", {1, 1}},
        {VK_RIGHT, kShift, nullptr, "az", {1, 2}},
    };
    for (const Step& st : steps) {
        if (st.key) Key(st.key, st.modifiers);
        else Type(st.chars);
        EXPECT_EQ(Text(edit), st.text);
        EXPECT_EQ(Selection(edit), st.selection) << st.text;
    }
    // A click between characters places the caret there, ideographs two columns wide.
    const std::string wide = "a" + sun + sun + "b";
    SetWindowText(edit, wide.c_str());
    // Index 7 is the boundary before "b": one byte for "a" and three for each ideograph. The
    // measured difference from 4 to 7 is thus the width of one ideograph, 12 pixels.
    Click(edit, XOf(edit, wide, 7), 5);
    EXPECT_EQ(Selection(edit), Sel(7, 7));
    EXPECT_EQ(XOf(edit, wide, 7) - XOf(edit, wide, 4), 12);
    // An index inside a character selects from its start.
    SetWindowText(edit, (e + sun).c_str());
    // The characters start at 0 and 2. Index 1 lies inside the first and moves back to 0; index 4
    // lies inside the second and moves back to 2, so that one is left out.
    Select(edit, 1, 4);
    EXPECT_EQ(Selection(edit), Sel(0, 2));
    // The limit counts bytes: a character that does not fit whole is refused.
    SetWindowText(edit, "");
    // "ab" leaves two bytes free and the ideograph needs three, so it is refused as a whole with
    // one notification. The replacement after it brings two characters of two bytes each, and just
    // the first fits.
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    Log().Clear();
    Type("ab" + sun);
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(Log().Count(EN_MAXTEXT), 1);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>((e + e).c_str()));
    EXPECT_EQ(Text(edit), "ab" + e) << "what fits, in whole characters";
    DestroyWindow(edit);
}

TEST_F(EditControlTest, UndoUndoesTheLastChangeAndRedoes) {
    HWND edit = Create("edit", "", kCommentStyle, 10, 10, 200, 40, 5);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SetFocus(edit);
    Type("abc");
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));  // the whole run of typing
    EXPECT_EQ(Text(edit), "");
    EXPECT_TRUE(SendMessage(edit, WM_UNDO, 0, 0));  // and again: redo
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Selection(edit), Sel(0, 3));

    // Redo left "abc" selected, so without Home the "x" would replace it. The caret move also
    // starts a new run of typing: the undo below takes back "x" and "y" together but leaves "abc".
    Key(VK_HOME);
    Type("x");
    Type("y");
    EXPECT_EQ(Text(edit), "xyabc");
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "abc");
    Select(edit, 1, 2);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(edit), "ac");
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Selection(edit), Sel(1, 2));  // the restored character comes back selected

    // Emptying the buffer keeps the text and only forgets the change, so an undo after it reports
    // failure.
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_UNDO, 0, 0));
    // Typing gives the edit something to undo and marks it modified, so the checks after
    // SetWindowText show that setting the text resets both.
    Type("q");
    SetWindowText(edit, "fresh");
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    DestroyWindow(edit);
}

TEST_F(EditControlTest, CutCopyPasteAndClearGoThroughTheClipboard) {
    HWND first = Create("edit", "one two three", kCommentStyle, 10, 10, 200, 40, 5);
    HWND second = Create("edit", "", kSingleStyle, 10, 60, 200, 20, 6);
    // The range 4 to 8 includes the space after "two". Pasting leaves the caret behind the
    // inserted text, so the second paste lands after that space and gives "two one".
    Select(first, 4, 8);
    SendMessage(first, WM_CUT, 0, 0);
    EXPECT_EQ(Text(first), "one three");
    SendMessage(second, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(second), "two ");
    Select(first, 0, 3);
    SendMessage(first, WM_COPY, 0, 0);
    EXPECT_EQ(Text(first), "one three");
    SendMessage(second, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(second), "two one");
    Select(first, 0, -1);
    SendMessage(first, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(first), "");
    SendMessage(first, WM_PASTE, 0, 0);  // clearing kept the clipboard
    EXPECT_EQ(Text(first), "one");

    // A single-line edit takes a pasted text up to its first line break.
    SetWindowText(first, "x\r\ny");
    // The copied text holds both lines with their break, so the cut to "x" happens when the
    // single-line edit pastes it.
    Select(first, 0, -1);
    SendMessage(first, WM_COPY, 0, 0);
    SetWindowText(second, "");
    SendMessage(second, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(second), "x");
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(EditControlTest, AClickPlacesTheCaret) {
    const std::string text = "abcdef";
    HWND edit = Create("edit", text.c_str(), kCommentStyle, 10, 10, 200, 40, 100);
    // Clicks exactly on the boundary between "c" and "d", with a y of 5 that falls in the first
    // line.
    Click(edit, XOf(edit, text, 3), 5);
    EXPECT_EQ(Selection(edit), Sel(3, 3));
    EXPECT_EQ(GetFocus(), edit);
    // As the comment editor does it: the message sent directly.
    SendMessage(edit, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(XOf(edit, text, 5)), 5));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(XOf(edit, text, 5)), 5));
    EXPECT_EQ(Selection(edit), Sel(5, 5));
    SendMessage(edit, WM_LBUTTONDOWN, 0, MAKELPARAM(150, 5));  // beyond the text: its end
    EXPECT_EQ(Selection(edit), Sel(6, 6));
    // Pressing at index 1 anchors the selection and moving to index 4 extends it. The release must
    // also give up the mouse capture, or later input would keep going to this edit.
    Drag(edit, XOf(edit, text, 1), 5, {{static_cast<int16_t>(XOf(edit, text, 4)), 5}});
    EXPECT_EQ(Selection(edit), Sel(1, 4));
    EXPECT_EQ(GetCapture(), 0);
    DestroyWindow(edit);
}

TEST_F(EditControlTest, FocusAndChangeNotifications) {
    HWND edit = Create("edit", "", kSingleStyle, 10, 10, 200, 20, 9);
    Log().Clear();
    SetFocus(edit);
    EXPECT_EQ(Log().Count(EN_SETFOCUS), 1);
    // Text set by the program sends no change notification here; only the "!" typed next does.
    SetWindowText(edit, "set by the program");
    EXPECT_EQ(Log().Count(EN_CHANGE), 0);
    Type("!");
    EXPECT_EQ(Log().Count(EN_CHANGE), 1);
    SetFocus(parent_);
    EXPECT_EQ(Log().Count(EN_KILLFOCUS), 1);
    for (const Notification& n : Log().notifications) EXPECT_EQ(n.id, 9);
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    DestroyWindow(edit);
}

TEST_F(EditControlTest, StylesShapeWhatIsTyped) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* text;      // after typing
        const char* pasted;    // after pasting "Clip" at the end
        const char* copied;    // what copying everything puts on the clipboard, read back by a paste
    };
    // The case styles convert pasted text as well as typed text. A read-only edit refuses both, so
    // its selection stays empty and the copy leaves "Clip" where it was.
    const Case cases[] = {
        {ES_UPPERCASE, "abc", "ABC", "ABCCLIP", "ABCCLIP"},
        {ES_LOWERCASE, "AbC", "abc", "abcclip", "abcclip"},
        {ES_READONLY, "abc", "", "", "Clip"},  // nothing to copy: the clipboard keeps its text
        {ES_PASSWORD, "abc", "abc", "abcClip", "Clip"},  // a password is not copied
    };
    HWND scratch = Create("edit", "", kSingleStyle, 10, 60, 200, 20, 6);
    for (const Case& c : cases) {
        HWND edit = Create("edit", "", kSingleStyle | c.style, 10, 10, 200, 20, 5);
        // Puts "Clip" on the clipboard again for each case, as the copy at the end of the previous
        // case may have replaced it.
        SetWindowText(scratch, "Clip");
        Select(scratch, 0, -1);
        SendMessage(scratch, WM_COPY, 0, 0);
        SetFocus(edit);
        Type(c.typed);
        EXPECT_EQ(Text(edit), c.text) << c.style;
        // Drops any selection without moving the caret, so the paste is added behind the typed
        // text.
        Select(edit, -1, 0);
        SendMessage(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(edit), c.pasted) << c.style;
        Select(edit, 0, -1);
        SendMessage(edit, WM_COPY, 0, 0);
        // Empties the scratch edit so that the paste shows the clipboard's text alone.
        SetWindowText(scratch, "");
        SendMessage(scratch, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(scratch), c.copied) << c.style;
        DestroyWindow(edit);
    }
    DestroyWindow(scratch);
}

TEST_F(EditControlTest, PaintsTheSelectionInverted) {
    HWND edit = Create("edit", "WWWW", kSingleStyle, 10, 10, 200, 20, 5);
    // An edit without ES_NOHIDESEL hides its selection while it lacks the focus, so the inverted
    // pixels need this call.
    SetFocus(edit);
    Select(edit, 0, 2);
    UpdateWindow(edit);
    TEXTMETRIC tm{};
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // The bottom pixel row of the line lies under the letters.
    POINT selected{static_cast<int16_t>(XOf(edit, "WWWW", 1)), static_cast<int16_t>(1 + tm.tmHeight - 1)};
    // The selection covers the first two letters. The left edge of the second lies inside it and
    // the left edge of the fourth outside, so both samples show background and differ only by the
    // inversion.
    POINT plain{static_cast<int16_t>(XOf(edit, "WWWW", 3)), selected.y};
    ClientToScreen(edit, &selected);
    ClientToScreen(edit, &plain);
    EXPECT_EQ(w16::ScreenPixel(plain.x, plain.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(w16::ScreenPixel(selected.x, selected.y), GetSysColor(COLOR_WINDOW) ^ 0xFFFFFF);
    DestroyWindow(edit);
}

}  // namespace
