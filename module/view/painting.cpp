#include "view/painting.h"

#include "base/host_library.h"
#include "model/item_list.h"
#include "view/hit_test.h"
#include "view/rows.h"
#include "layout/layout.h"
#include "view/selection.h"

#include <kelvarin/kelvarin.h>

#include <cstring>

namespace {

constexpr int16_t kNameTitle = 1;
constexpr int16_t kFirstCommentTitle = 2;
constexpr int16_t kCountWordingBase = 4;  // + viewSize
constexpr int16_t kCountPlural = 9;

void DrawHeaderText(HDC dc, const char* text, const RECT& cell) {
    HostDrawTextInRect(dc, text, static_cast<int16_t>(std::strlen(text)), &cell, 0);
}

// The texts are drawn on a transparent background: what an earlier paint
// drew (another count, a title in the other font) goes first, up to the
// two lines under the header.
void EraseHeaderCells(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    RECT band{0, 0, client.right, static_cast<int16_t>(HeaderHeight() - 3)};
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    if (!brush) return;
    FillRect(dc, &band, brush);
    DeleteObject(brush);
}

}  // namespace

void PaintHeader(HWND window, HDC dc, WindowInstance* instance) {
    HDC own = 0;
    if (!dc) {
        own = GetDC(window);
        if (!own) return;
        dc = own;
    }
    HGDIOBJ previousFont = SelectObject(dc, HostGetFont(kFontNormal));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    EraseHeaderCells(window, dc);

    // The item count above the pictures, worded for the picture size.
    char text[300];
    int16_t count = RecordCount(instance->items);
    HostNumToString(count, text);
    if (instance->viewMode == 0) {
        char word[256];
        HostGetIndString(word, kHeaderStrings, static_cast<int16_t>(instance->viewSize + kCountWordingBase));
        std::strncat(text, word, sizeof text - std::strlen(text) - 1);
        if (instance->viewSize > 1 && count != 1) {
            HostGetIndString(word, kHeaderStrings, kCountPlural);
            std::strncat(text, word, sizeof text - std::strlen(text) - 1);
        }
    }
    DrawHeaderText(dc, text, CountCell(instance));

    if (instance->viewMode == 0) {
        char title[256];
        SelectObject(dc, HostGetFont(instance->sortKey == 0 ? kFontEmphasised : kFontNormal));
        HostGetIndString(title, kHeaderStrings, kNameTitle);
        DrawHeaderText(dc, title, NameTitleCell(instance));
        for (int16_t i = 0; i < instance->commentCount; ++i) {
            SelectObject(dc, HostGetFont(instance->sortKey == i + 1 ? kFontEmphasised : kFontNormal));
            HostGetIndString(title, kHeaderStrings, static_cast<int16_t>(kFirstCommentTitle + i));
            DrawHeaderText(dc, title, CommentTitleCell(i, instance));
        }
    }

    SelectObject(dc, previousFont);
    if (own) ReleaseDC(window, own);
}

void FillRows(HWND window, WindowInstance* instance) {
    HWND listBox = ListBoxOf(window);
    if (!listBox) return;
    HostSetCursor(kCursorBusy);
    int16_t count = RecordCount(instance->items);
    bool filled = false;
    {
        Filling filling(window, instance);
        DeleteEveryRow(window);
        {
            // The rows go in with the list box's drawing off: each would invalidate and redraw its
            // scroll bar, and the rows are invalidated once below.
            RowsHeld held(window, Repaint::Nothing, Held::Rows);
            InsertRows(window, 0, count);
        }
        ClearRowSelection(window);

        filled = RowCount(window) == count;
        // When the list box refused rows, the next paint tries again.
        if (filled) InvalidateRows(window);
        HostSetCursor(kCursorArrow);
        if (filled) UpdateWindow(window);
    }
    if (filled) ReadRowSelection(window, instance->items);
}

void ShowSelectionStatus(HWND window) {
    WindowInstance* instance = GetInstance(window);
    if (!instance) return;
    int16_t row = FirstSelectedRow(window, RecordCount(instance->items));
    ListItem item;
    // Only a clip in the first selected row is reported; a folder or an empty selection sends -1
    // instead.
    if (row >= 0 && ReadRecord(instance->items, row, &item) && IsClip(item)) {
        intptr_t rates = static_cast<intptr_t>(MAKELONG(static_cast<WORD>(instance->frameRate),
                                                        static_cast<WORD>(instance->timeFormat)));
        HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, item.clipId, 0, 0, rates);
    } else {
        HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, -1, 0, 0, 0);
    }
}
