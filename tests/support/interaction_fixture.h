// A library window with a few rows of real clips and folders, and helpers
// that press, drag and type through the input script the way a person would.
#pragma once

#include "support/module_fixture.h"

#include "model/item_texts.h"
#include "view/hit_test.h"

#include <string>
#include <vector>

class InteractionTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        window_ = OpenLibrary();
        // At the top left, clear of the host's own windows.
        HostMoveWindow(window_, 0, 0, 1);
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetClientSize(window_, 640, 400);
        w16::PumpMessages();
    }

    WindowInstance* I() { return Instance(window_); }
    Handle Items() { return I()->items; }

    // A clip of a synthetic file named as asked; the fixture gives it up at the end.
    ClipId NamedClip(const std::string& name) {
        ClipId clip = SyntheticClip(name, ++identity_);
        clips_.push_back(clip);
        return clip;
    }

    // Three comments as one text list.
    static std::string Comments(const std::string& a, const std::string& b, const std::string& c) {
        return a + '\0' + b + '\0' + c + '\0';
    }
    void AddClipRow(ClipId clip, const std::string& comments = std::string(3, '\0'), HWND window = 0) {
        HWND w = window ? window : window_;
        AppendClip(Instance(w)->items, clip, comments.data(), static_cast<int>(comments.size()));
    }
    std::string Comment(int16_t row, int16_t column, Handle list = 0) {
        ListItem item;
        if (!ReadRecord(list ? list : Items(), row, &item)) return "<no row>";
        Handle text = GetCommentText(item.comments, column);
        std::string s(static_cast<const char*>(HostHandlePtr(text)), static_cast<size_t>(HostGetHandleSize(text)));
        HostDisposeHandle(text);
        return s;
    }

    // A point of row r (top index 0) in the window's client coordinates.
    POINT RowPoint(HWND window, int16_t row, int16_t zone, int16_t column = 0) {
        const WindowInstance* w = Instance(window);
        RECT area = ListArea(window, w);
        int16_t top = static_cast<int16_t>(SendMessage(ListBox(window), LB_GETTOPINDEX, 0, 0));
        int y = area.top + (row - top) * w->rowHeight;
        switch (zone) {
        case kZoneVideo:
            return POINT{static_cast<int16_t>(w->thumbWidth / 2), static_cast<int16_t>(y + 3)};
        case kZoneAudio:
            return POINT{static_cast<int16_t>(w->thumbWidth / 2), static_cast<int16_t>(y + w->rowHeight - 2)};
        case kZoneInfo:
            return POINT{static_cast<int16_t>(w->thumbWidth + 5), static_cast<int16_t>(y + 5)};
        default: {
            // Near the right end of the column, right of any text, so the caret goes to the end.
            int x = CommentColumnRight(column, w) - 6;
            return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y + w->rowHeight / 2)};
        }
        }
    }
    POINT ToScreen(HWND window, POINT p) {
        ClientToScreen(window, &p);
        return p;
    }

    // Press and release at a point of the window's client area.
    void Click(HWND window, POINT p, int button = 0) {
        POINT s = ToScreen(window, p);
        w16::QueueInput({w16::Press(s.x, s.y, button), w16::Release(s.x, s.y, button)});
        w16::PumpMessages();
    }
    // Press at from, move in steps to to, release there (both in their windows' client coordinates).
    void Drag(HWND fromWindow, POINT from, HWND toWindow, POINT to, int steps = 4) {
        POINT a = ToScreen(fromWindow, from);
        POINT b = ToScreen(toWindow, to);
        std::vector<w16::InputStep> script{w16::Press(a.x, a.y)};
        for (int i = 1; i <= steps; ++i) {
            script.push_back(w16::MoveTo(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps));
        }
        script.push_back(w16::Release(b.x, b.y));
        w16::QueueInput(script);
        w16::PumpMessages();
    }
    void Type(const std::string& text) {
        for (char c : text) w16::QueueInput(w16::CharStep(c));
        w16::PumpMessages();
    }
    void HoldKeys(std::vector<int> keys) {
        for (int k : keys) w16::QueueInput(w16::KeyDownStep(k));
        w16::PumpMessages();
    }
    void ReleaseKeys(std::vector<int> keys) {
        for (int k : keys) w16::QueueInput(w16::KeyUpStep(k));
        w16::PumpMessages();
    }

    int16_t Message(HWND window, int32_t code, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0) {
        return HostSendWindowMessage(window, code, p1, p2, p3, p4);
    }

    std::vector<int> SelectedRows(HWND window) {
        std::vector<int> rows;
        int16_t n = RecordCount(Instance(window)->items);
        for (int16_t r = 0; r < n; ++r) {
            ListItem item;
            ReadRecord(Instance(window)->items, r, &item);
            LRESULT state = SendMessage(ListBox(window), LB_GETSEL, static_cast<WPARAM>(r), 0);
            EXPECT_EQ(item.selected != 0, state > 0) << "row " << r << " records and list box differ";
            if (item.selected) rows.push_back(r);
        }
        return rows;
    }

    // Every pixel of the window's screen rectangle.
    std::vector<COLORREF> Pixels(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) pixels.push_back(w16::ScreenPixel(x, y));
        }
        return pixels;
    }

    HWND window_ = 0;
    int32_t identity_ = 0;
};
