// SendMessage, PostMessage and the queue, TranslateMessage, subclassing.
#include "support/win16_fixture.h"

namespace {

// Both lie above WM_USER, in the range left to applications, so no system message sets off the
// handlers that test for them.
constexpr UINT kNest = WM_USER + 10;
constexpr UINT kPing = WM_USER + 11;

class MessagesTest : public Win16Test {};

TEST_F(MessagesTest, SendMessageToItselfNestsThreeDeepWithCorrectResults) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    int depth = 0, deepest = 0;
    // The handler holds depth and deepest by reference, so the window is destroyed while they are
    // still in scope.
    Handle(w, [&](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m != kNest) return std::nullopt;
        ++depth;
        deepest = std::max(deepest, depth);
        // Each level adds its own number to what the level below it answers.
        LRESULT r = wp < 3 ? SendMessage(h, kNest, static_cast<WPARAM>(wp + 1), 0) + 10 * (wp + 1) : 1;
        // Reached only after the nested send has returned, so a depth of 0 at the end shows that
        // every level was unwound.
        --depth;
        return r;
    });
    // wParam 3 ends the chain with 1, then wParam 2 adds 30, 1 adds 20 and 0 adds 10, making 61.
    // The handler is active four times at the deepest point: the first call and three nested in
    // it.
    EXPECT_EQ(SendMessage(w, kNest, 0, 0), 1 + 30 + 20 + 10);
    EXPECT_EQ(deepest, 4);
    EXPECT_EQ(depth, 0);
    DestroyWindow(w);
}

TEST_F(MessagesTest, ProceduresSendToEachOtherWhileHandling) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    // Each procedure passes on wParam less one, so the exchange ends when one of them gets 0. Both
    // windows are created first because each handler needs the other's handle.
    Handle(a, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m != kPing) return std::nullopt;
        return wp == 0 ? 0 : 100 + SendMessage(b, kPing, static_cast<WPARAM>(wp - 1), 0);
    });
    Handle(b, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m != kPing) return std::nullopt;
        return wp == 0 ? 0 : 1 + SendMessage(a, kPing, static_cast<WPARAM>(wp - 1), 0);
    });
    // a(4) is 100 + b(3), b(3) is 1 + a(2), a(2) is 100 + b(1) and b(1) is 1 + a(0), which is 0.
    // The sum 202 shows that each window handled two of the steps that add something.
    EXPECT_EQ(SendMessage(a, kPing, 4, 0), 202);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(MessagesTest, AWindowDestroyedWhileHandlingItsOwnMessageIsGoneAfterwards) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    Handle(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != kPing) return std::nullopt;
        // From here the handle is no window any more. The nested send below must give 0; if it
        // came back into this handler it would answer 7.
        DestroyWindow(h);
        // The record still answers harmlessly while this procedure runs.
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, kPing, 0, 0), 0);
        return 7;
    });
    // The result still reaches the sender although the window went away during the call.
    EXPECT_EQ(SendMessage(w, kPing, 0, 0), 7);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessage(w, kPing, 0, 0), 0);
    EXPECT_FALSE(PostMessage(w, kPing, 0, 0));
}

TEST_F(MessagesTest, PeekMessageTakesPostedMessagesInOrderThroughItsFilters) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    // The wParam numbers the messages in posting order, so a peek can tell the two that share
    // WM_USER + 1 apart.
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(a, WM_USER + 2, 2, 0);
    PostMessage(b, WM_USER + 3, 3, 0);
    PostMessage(a, WM_USER + 1, 4, 0);
    struct Peek {
        HWND filter;
        UINT min, max, flags;
        BOOL found;
        WPARAM expected;  // the wParam of the message found
    };
    // The peeks share one queue and depend on their order. It starts as 1, 2, 3, 4; taking b's
    // leaves 1, 2, 4, taking WM_USER + 2 leaves 1, 4, and the last two found empty it. A minimum
    // and maximum of 0 set no limit on the number.
    const Peek peeks[] = {
        {0, 0, 0, PM_NOREMOVE, TRUE, 1},                       // the first stays
        {b, 0, 0, PM_REMOVE, TRUE, 3},                         // only b's
        {b, 0, 0, PM_REMOVE, FALSE, 0},                        // b has no more
        {0, WM_USER + 2, WM_USER + 2, PM_REMOVE, TRUE, 2},     // by number
        {0, WM_USER + 5, WM_USER + 9, PM_REMOVE, FALSE, 0},    // none in range
        {0, 0, 0, PM_REMOVE, TRUE, 1},
        {a, WM_USER + 1, WM_USER + 1, PM_REMOVE, TRUE, 4},
        {0, 0, 0, PM_REMOVE, FALSE, 0},
    };
    for (size_t i = 0; i < std::size(peeks); ++i) {
        const Peek& p = peeks[i];
        MSG msg{};
        EXPECT_EQ(PeekMessage(&msg, p.filter, p.min, p.max, p.flags), p.found) << "peek " << i;
        // When nothing was found msg holds no result, so only the return value is checked.
        if (p.found) {
            EXPECT_EQ(msg.wParam, p.expected) << "peek " << i;
        }
    }
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(MessagesTest, PostedMessagesComeBeforePaintingAndQuitEndsGetMessage) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // Uses up the window's first paint, so the WM_PAINT seen later can come only from the
    // InvalidateRect below.
    w16::PumpMessages();
    // Invalidated before anything is posted and yet fetched last: WM_PAINT is given out only when
    // no posted message and no quit is waiting.
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg{};
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // WM_QUIT is the message for which GetMessage returns FALSE, and its wParam carries the exit
    // code given to PostQuitMessage. It is delivered once, so the next call goes on to the
    // painting.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, w);
    // Handling the paint clears the update region. Without this the same WM_PAINT would be offered
    // again and the queue would not be empty.
    DispatchMessage(&msg);
    // Nothing left: an idle queue ends a GetMessage loop.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    DestroyWindow(w);
}

TEST_F(MessagesTest, PumpedMessagesAdvanceTheClock) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    // Set to a known start, so that five messages at one tick each end at 1005. The window is not
    // visible and adds no painting to the count.
    w16::SetTickCount(1000);
    for (int i = 0; i < 5; ++i) PostMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(w16::PumpMessages(), 5);
    EXPECT_EQ(GetTickCount(), 1005u);
    DestroyWindow(w);
}

TEST_F(MessagesTest, DestroyingAWindowDropsItsPostedMessages) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER, 0, 0);
    PostMessage(b, WM_USER, 0, 0);
    // The message for a was posted first, so it would be the first one found below if it were
    // still in the queue.
    DestroyWindow(a);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
    DestroyWindow(b);
}

// A key of the script, translated by the pump, reaches the focus as characters.
TEST_F(MessagesTest, TranslateMessageTurnsCharacterKeysIntoCharacters) {
    HWND w = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    struct Case {
        std::vector<int> held;
        int key;
        int expected;  // 0: no WM_CHAR
    };
    // Ctrl with a letter gives a control character: 'C' is 67, less 64 is 3. The arrow and
    // function keys stand for no character and expect only their press and release.
    const Case cases[] = {
        {{}, 'A', 'a'},        {{VK_SHIFT}, 'A', 'A'}, {{}, '1', '1'},        {{VK_SHIFT}, '1', '!'},
        {{}, VK_SPACE, ' '},   {{}, VK_RETURN, '\r'},  {{VK_CONTROL}, 'C', 3}, {{}, VK_LEFT, 0},
        {{}, VK_F1, 0},        {{VK_SHIFT}, 0xBD, '_'},
    };
    for (const Case& c : cases) {
        Log().clear();
        for (int k : c.held) w16::QueueInput(w16::KeyDownStep(k));
        w16::QueueInput({w16::KeyDownStep(c.key), w16::KeyUpStep(c.key)});
        // Released after the key, so that Shift or Ctrl is down while the key is translated.
        for (int k : c.held) w16::QueueInput(w16::KeyUpStep(k));
        w16::PumpMessages();
        // The character comes right after its key, before the key goes up.
        std::vector<std::pair<UINT, int>> seen;
        for (const LoggedMessage& m : Log()) {
            if (m.hwnd != w) continue;
            // Presses and releases count only for the key under test, which leaves out those of
            // Shift and Ctrl. Every WM_CHAR counts whatever its value, so an extra or wrong
            // character fails the case.
            if (m.message == WM_CHAR || ((m.message == WM_KEYDOWN || m.message == WM_KEYUP) && m.wParam == c.key))
                seen.emplace_back(m.message, m.wParam);
        }
        std::vector<std::pair<UINT, int>> expected{{WM_KEYDOWN, c.key}};
        if (c.expected) expected.emplace_back(WM_CHAR, c.expected);
        expected.emplace_back(WM_KEYUP, c.key);
        EXPECT_EQ(seen, expected) << "key " << c.key;
    }
    DestroyWindow(w);
}

TEST_F(MessagesTest, AltKeysArriveAsSystemKeys) {
    HWND w = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    Log().clear();
    w16::QueueInput({w16::KeyDownStep(VK_MENU), w16::KeyDownStep('X'), w16::KeyUpStep('X'), w16::KeyUpStep(VK_MENU)});
    w16::PumpMessages();
    // Alt down and X down give the two WM_SYSKEYDOWN, X gives WM_SYSCHAR right after its press,
    // and the two releases follow. The plain messages are in the filter to show that none of them
    // arrives.
    EXPECT_EQ(MessagesOf(w, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
    DestroyWindow(w);
}

TEST_F(MessagesTest, SubclassingThroughTheWindowProcedureChainsToThePrevious) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10, 0, "old text");
    // The replacement has to become a plain function pointer, which a capturing lambda cannot, so
    // what it shares with the test is static.
    static WNDPROC previous = nullptr;
    static int seen = 0;
    // A static is initialised once per process, so a repeated run needs it set back by hand.
    seen = 0;
    auto replacement = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == kPing) return 42;
        if (m == WM_SETTEXT) ++seen;
        return CallWindowProc(previous, h, m, wp, lp);
    };
    // The unary plus turns the lambda into a function pointer. SetWindowLong returns the procedure
    // it replaces, which has to be kept for the chain.
    previous = reinterpret_cast<WNDPROC>(SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+replacement)));
    EXPECT_EQ(previous, &Win16Test::Proc);
    EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(+replacement));
    // Answered by the replacement alone; messages other than kPing go on to the previous
    // procedure.
    EXPECT_EQ(SendMessage(w, kPing, 0, 0), 42);
    SetWindowText(w, "new text");
    EXPECT_EQ(seen, 1);
    char text[32];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 8);
    EXPECT_STREQ(text, "new text");
    // The original procedure still saw the text go by.
    EXPECT_EQ(MessagesOf(w, {WM_SETTEXT}).size(), 1u);
    // With no procedure to call the answer is 0. The window's own replacement is not asked, or it
    // would be 42.
    EXPECT_EQ(CallWindowProc(nullptr, w, kPing, 0, 0), 0);
    DestroyWindow(w);
}

TEST_F(MessagesTest, WindowTextIsCutToTheCallersBuffer) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10, 0, "Library: Clips");
    char small[6];
    // Six bytes hold five characters and the terminator, and the result counts the characters
    // without it. The full length of 14 is still there to be asked for.
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 5);
    EXPECT_STREQ(small, "Libra");
    EXPECT_EQ(GetWindowTextLength(w), 14);
    EXPECT_EQ(GetWindowText(w, small, 0), 0);
    DestroyWindow(w);
}

}  // namespace
