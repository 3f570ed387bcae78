// A started win16 with one parent window that records what its controls
// tell it (WM_COMMAND notifications, WM_MEASUREITEM, WM_DRAWITEM,
// WM_COMPAREITEM), input through the input script, and a census check at
// the end: no window, device context, GDI object or menu is left.
#pragma once

#include <gtest/gtest.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>
#include <win16/windows.h>

#include <string>
#include <vector>

struct Notification {
    int id;
    WORD code;
};

struct DrawCall {
    UINT itemID;
    UINT action;
    UINT state;
    RECT rect;
    DWORD data;
};

// What the parent window heard, and how it answers.
struct ParentLog {
    std::vector<Notification> notifications;
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DrawCall> draws;
    std::vector<COMPAREITEMSTRUCT> compares;
    int rowHeight = 20;             // the WM_MEASUREITEM answer
    bool heightFromData = false;    // answer the item data as the height instead

    void Clear();
    int Count(WORD code) const;
};
ParentLog& Log();

class ControlTest : public ::testing::Test {
protected:
    static constexpr HINSTANCE kInstance = 0x4242;

    void SetUp() override;
    void TearDown() override;

    // A child of the parent window at (x, y) of the parent's client area.
    HWND Create(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height, int id);
    // Input through the input script, in a control's client coordinates.
    void Click(HWND control, int x, int y, int modifiers = 0);
    void DoubleClick(HWND control, int x, int y);
    void Drag(HWND control, int x, int y, const std::vector<POINT>& moves);
    void Key(int virtualKey, int modifiers = 0);
    void Type(const std::string& text);
    void Pump();

    HWND parent_ = 0;
    w16::Census baseline_;
};

// Modifier flags for Click and Key.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
