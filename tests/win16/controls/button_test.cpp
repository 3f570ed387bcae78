// Buttons and statics: clicks by mouse and key, automatic check states,
// radio groups, and what they draw.
#include "support/control_fixture.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

class ButtonTest : public ControlTest {
protected:
    static UINT Check(HWND button) { return static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)); }
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseOverTheButton) {
    HWND button = Create("button", "&Import", kChild | BS_PUSHBUTTON, 10, 10, 80, 24, 504);
    Click(button, 40, 12);
    ASSERT_EQ(Log().notifications.size(), 1u);
    EXPECT_EQ(Log().notifications[0].id, 504);
    EXPECT_EQ(Log().notifications[0].code, BN_CLICKED);
    EXPECT_EQ(GetFocus(), button);

    // Released away from the button: no click.
    Log().Clear();
    // The release at (200, 200) lies far outside the 80 by 24 button. The press still took the
    // mouse capture, so the test also checks that the capture and the pushed state are gone.
    Drag(button, 40, 12, {{200, 200}});
    EXPECT_TRUE(Log().notifications.empty());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    // Space pressed and released while it has the focus.
    Key(VK_SPACE);
    // Space reaches the button because the first click left the focus on it. The log was cleared
    // before the drag, which added nothing, so the count of 1 is this key alone.
    EXPECT_EQ(Log().Count(BN_CLICKED), 1);
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(Check(button), 0u);  // push buttons have no check
    DestroyWindow(button);
}

TEST_F(ButtonTest, CheckStatesByKind) {
    struct Case {
        DWORD style;
        std::vector<UINT> afterClicks;
    };
    // Each list holds the check state after the first, second and third click on a new, unchecked
    // button. The three-state box goes from 0 to 1, 2 and back to 0, while a radio button stays at
    // 1 because clicking it again does not clear it.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_CHECKBOX, {0, 0, 0}},  // the owner checks it
        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        HWND button = Create("button", "Box", kChild | c.style, 10, 10, 120, 20, 11);
        // Clearing here makes the count of 3 below cover this button's clicks alone.
        Log().Clear();
        for (UINT expected : c.afterClicks) {
            Click(button, 6, 10);
            EXPECT_EQ(Check(button), expected) << c.style;
        }
        EXPECT_EQ(Log().Count(BN_CLICKED), 3) << c.style;
        DestroyWindow(button);
    }
    HWND box = Create("button", "Box", kChild | BS_CHECKBOX, 10, 10, 120, 20, 11);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(box), BST_CHECKED);
    SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);  // two states only
    EXPECT_EQ(Check(box), BST_CHECKED);
    DestroyWindow(box);
}

TEST_F(ButtonTest, AutomaticRadioButtonsClearTheirGroup) {
    // WS_GROUP on A opens the group and WS_GROUP on D opens the next one, so A, B and C exclude
    // each other and D stands apart.
    HWND a = Create("button", "A", kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 80, 16, 4);
    HWND b = Create("button", "B", kChild | BS_AUTORADIOBUTTON, 10, 30, 80, 16, 5);
    HWND c = Create("button", "C", kChild | BS_AUTORADIOBUTTON, 10, 50, 80, 16, 6);
    HWND other = Create("button", "D", kChild | BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 16, 13);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    // A is checked first so that the click on C has something to clear.
    Click(a, 6, 8);
    Click(c, 6, 8);
    EXPECT_EQ(Check(a), 0u);
    EXPECT_EQ(Check(b), 0u);
    EXPECT_EQ(Check(c), 1u);
    EXPECT_EQ(Check(other), 1u);  // another group
    // The checked button is the group's tab stop.
    EXPECT_FALSE(GetWindowLong(a, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLong(c, GWL_STYLE) & WS_TABSTOP);
    for (HWND w : {a, b, c, other}) DestroyWindow(w);
}

TEST_F(ButtonTest, StaticsAndButtonsDrawTheirText) {
    HWND label = Create("static", "&Name", kChild | SS_LEFT, 10, 10, 100, 16, -1);
    HWND right = Create("static", "Right", kChild | SS_RIGHT, 10, 30, 100, 16, -1);
    UpdateWindow(label);
    UpdateWindow(right);
    // Text pixels sit at the left of a left-aligned static and at the right of a right-aligned one.
    auto inkIn = [](HWND w, int fromX, int toX) {
        RECT r;
        GetWindowRect(w, &r);
        int ink = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            // The window rectangle is in screen coordinates, as ScreenPixel expects. Each
            // comparison adds 1 for a pixel in exactly the text colour.
            for (int x = r.left + fromX; x < r.left + toX; ++x) ink += w16::ScreenPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT);
        }
        return ink;
    };
    // The statics are 100 pixels wide and their text is short, so the 30 pixel strip at the far
    // end must stay empty.
    EXPECT_GT(inkIn(label, 0, 30), 0);
    EXPECT_EQ(inkIn(label, 70, 100), 0);
    EXPECT_EQ(inkIn(right, 0, 30), 0);
    EXPECT_GT(inkIn(right, 70, 100), 0);
    // A static lets the mouse through to the window beneath it.
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    char text[16];
    GetWindowText(label, text, sizeof text);
    // The ampersand marks the mnemonic when drawn but stays part of the window text.
    EXPECT_STREQ(text, "&Name");
    DestroyWindow(label);
    DestroyWindow(right);
}

// "&x" in a button's or a static's text draws x underlined one row under the
// baseline, as the menus draw it; a static marked SS_NOPREFIX shows every '&'.
TEST_F(ButtonTest, MnemonicLettersAreUnderlined) {
    struct Case {
        const char* className;
        const char* text;
        DWORD style;
        bool underlined;
    };
    const Case cases[] = {
        {"button", "&Yes", BS_PUSHBUTTON, true},
        {"button", "&No", BS_DEFPUSHBUTTON, true},
        {"button", "&Names", BS_AUTOCHECKBOX, true},
        {"button", "N&one", BS_AUTORADIOBUTTON, true},
        {"static", "&Name:", SS_LEFT, true},
        {"static", "Yes", SS_LEFT, false},
        {"static", "A&&B", SS_LEFT, false},
        {"static", "Tom & Ben", SS_LEFT | SS_NOPREFIX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HWND control = Create(c.className, c.text, kChild | c.style, 10, 10, 120, 24, 12);
        UpdateWindow(control);
        RECT r;
        GetWindowRect(control, &r);
        const bool isButton = std::string(c.className) == "button";
        const COLORREF ink = GetSysColor(isButton ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
        // The rows and columns that hold text: inside a push button's frame, right of a check box's box.
        const int inset = isButton ? 3 : 0;
        const int fromX = c.style == BS_AUTOCHECKBOX || c.style == BS_AUTORADIOBUTTON ? 16 : inset;
        int top = -1, bottom = -1;
        for (int y = r.top + inset; y < r.bottom - inset; ++y) {
            for (int x = r.left + fromX; x < r.right - inset; ++x) {
                if (w16::ScreenPixel(x, y) != ink) continue;
                if (top < 0) top = y;
                bottom = y;
            }
        }
        ASSERT_GE(top, 0) << "no text drawn";
        // Capitals take rows 2 to 8 of the cell; the underline is row 9.
        EXPECT_EQ(bottom - top, c.underlined ? 7 : 6);
        if (c.underlined) {
            int underline = 0;
            for (int x = r.left + fromX; x < r.right - inset; ++x) underline += w16::ScreenPixel(x, bottom) == ink;
            EXPECT_GE(underline, 3);
            EXPECT_LE(underline, 6) << "the line runs under one letter";
        }
        DestroyWindow(control);
    }
    // SS_NOPREFIX keeps the '&' that would otherwise mark the space after it.
    HWND plain = Create("static", "Tom & Ben", kChild | SS_LEFT, 10, 10, 120, 16, -1);
    HWND asIs = Create("static", "Tom & Ben", kChild | SS_LEFT | SS_NOPREFIX, 10, 30, 120, 16, -1);
    UpdateWindow(plain);
    UpdateWindow(asIs);
    auto rightmostInk = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        int right = -1;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (w16::ScreenPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT)) right = std::max(right, x - r.left);
        return right;
    };
    EXPECT_GT(rightmostInk(asIs), rightmostInk(plain));
    DestroyWindow(plain);
    DestroyWindow(asIs);
}

}  // namespace
