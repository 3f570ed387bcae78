/*
 * Computes where everything in a list window lies, from the client size, host resources and the
 * instance's view settings. ComputeLayout stores the picture, name, row and comment sizes in the
 * instance, and the cell, column and zone functions derive their rectangles from those stored
 * values. It therefore has to run again after a change of view size, frame rate or window width,
 * before anything is drawn or hit-tested. ListArea is the common base of the comment widths, the
 * row rectangles and the list box height.
 */
#include "layout/layout.h"

#include "base/host_library.h"

#include <kelvarin/kelvarin.h>

namespace {

constexpr int16_t kDefaultViewSize = 3;
constexpr int16_t kLargestViewSize = 4;
constexpr int16_t kFallbackFrameRate = 30;

// The picture-size table of a frame rate: widths for size steps 1-4, then
// heights. A rate the host has no table for falls back to the 30 fps one.
const int16_t* ThumbTable(int16_t frameRate) {
    const void* table = HostGetResourcePtr(kTypeTHMB, static_cast<int16_t>(kPictureSizeTables + frameRate));
    if (!table) table = HostGetResourcePtr(kTypeTHMB, kPictureSizeTables + kFallbackFrameRate);
    // This is null when the fallback table is absent as well; ComputeLayout then keeps the picture
    // size it had.
    return static_cast<const int16_t*>(table);
}

}  // namespace

HWND ListBoxOf(HWND window) { return GetDlgItem(window, kListBoxId); }

void InvalidateRows(HWND window) {
    if (HWND listBox = ListBoxOf(window)) InvalidateRect(listBox, nullptr, FALSE);
}

int16_t HeaderHeight() { return static_cast<int16_t>(HostGetGlobals()->headerTextHeight + 6); }

RECT ListArea(HWND window, const WindowInstance* instance) {
    RECT client;
    GetClientRect(window, &client);
    RECT area;
    area.left = 0;
    area.top = HeaderHeight();
    area.right = static_cast<int16_t>(client.right - kScrollStrip);
    // The bottom strip is taken off only when viewMode is not 0; in mode 0 the list reaches the
    // client's lower edge.
    area.bottom = instance->viewMode == 0 ? client.bottom : static_cast<int16_t>(client.bottom - kBottomStrip);
    return area;
}

void ComputeLayout(HWND window, WindowInstance* instance) {
    // A damaged settings record may carry any size step; only 1 to 4 have tables.
    if (instance->viewSize < 1 || instance->viewSize > kLargestViewSize) instance->viewSize = kDefaultViewSize;

    if (const int16_t* table = ThumbTable(instance->frameRate)) {
        // Widths occupy indexes 0 to 3 and heights 4 to 7, so size 3 reads table[2] and table[6].
        // The range check above keeps both indexes inside the table.
        instance->thumbWidth = table[instance->viewSize - 1];
        instance->thumbHeight = table[instance->viewSize + 3];
    }
    int16_t layout[4] = {0, 0, 0, 0};
    const auto layoutId = static_cast<int16_t>(kFirstTextLayout + instance->viewSize - 1);
    // If the read fails, the name width and row height keep their earlier values.
    if (HostReadResource(layoutId, sizeof layout, layout) == kErrNone) {
        instance->nameWidth = layout[2];
        instance->rowHeight = layout[1];
    }
    // The audio strip is what the row has left below the picture, so both heights must be settled
    // first: a row of 70 with a picture of 50 leaves 20.
    instance->audioHeight = static_cast<int16_t>(instance->rowHeight - instance->thumbHeight);

    RECT area = ListArea(window, instance);
    int free = area.right - area.left - instance->nameWidth - instance->thumbWidth;
    if (free < 0) free = 0;
    // The free width is shared equally among as many columns as fit at the minimum width, up to
    // three. 200 gives 2 columns of 100; 500 would give 6, is capped at 3 and makes them 166 wide;
    // 50 is too narrow for one, so a single column takes all 50.
    int count = free / kMinCommentWidth;
    if (count > kMaxCommentColumns) count = kMaxCommentColumns;
    if (count != 0) {
        instance->commentCount = static_cast<int16_t>(count);
        instance->commentWidth = static_cast<int16_t>(free / count);
    } else {
        instance->commentCount = 1;
        instance->commentWidth = static_cast<int16_t>(free);
    }
}

RECT CountCell(const WindowInstance* instance) {
    return RECT{4, 1, instance->thumbWidth, static_cast<int16_t>(HeaderHeight() - 3)};
}

RECT NameTitleCell(const WindowInstance* instance) {
    int16_t left = static_cast<int16_t>(instance->thumbWidth + 4);
    return RECT{left, 1, static_cast<int16_t>(left + instance->nameWidth), static_cast<int16_t>(HeaderHeight() - 3)};
}

// Columns adjoin without overlapping. With a picture width of 60, a name width of 100 and a
// comment width of 90, column 0 runs from 161 to 250 and column 1 starts at 251.
int16_t CommentColumnLeft(int16_t column, const WindowInstance* instance) {
    return static_cast<int16_t>(column * instance->commentWidth + instance->nameWidth + instance->thumbWidth + 1);
}

int16_t CommentColumnRight(int16_t column, const WindowInstance* instance) {
    return static_cast<int16_t>(CommentColumnLeft(column, instance) + instance->commentWidth - 1);
}

RECT CommentTitleCell(int16_t column, const WindowInstance* instance) {
    return RECT{static_cast<int16_t>(CommentColumnLeft(column, instance) + 4), 1, CommentColumnRight(column, instance),
                static_cast<int16_t>(HeaderHeight() - 3)};
}

// Nothing is clipped to the list area, so a row above topIndex gets a top above it. With a header
// of 20, rows of 50 and top index 3, row 5 spans 120 to 170.
RECT RowRect(int16_t row, int16_t topIndex, HWND window, const WindowInstance* instance) {
    RECT area = ListArea(window, instance);
    RECT r = area;
    r.top = static_cast<int16_t>(area.top + (row - topIndex) * instance->rowHeight);
    r.bottom = static_cast<int16_t>(r.top + instance->rowHeight);
    return r;
}

// The video and audio zones share the edge at row.bottom - audioHeight, so together they fill the
// picture column without a gap.
RECT VideoZone(const RECT& row, const WindowInstance* instance) {
    return RECT{row.left, row.top, static_cast<int16_t>(row.left + instance->thumbWidth),
                static_cast<int16_t>(row.bottom - instance->audioHeight)};
}

RECT AudioZone(const RECT& row, const WindowInstance* instance) {
    return RECT{row.left, static_cast<int16_t>(row.bottom - instance->audioHeight),
                static_cast<int16_t>(row.left + instance->thumbWidth), row.bottom};
}

RECT CommentZone(const RECT& row, const WindowInstance* instance) {
    return RECT{static_cast<int16_t>(row.left + instance->thumbWidth + instance->nameWidth), row.top, row.right,
                row.bottom};
}

void FillSizeLimits(HWND window, const WindowInstance* instance, MINMAXINFO* info) {
    HostExtent frame = HostGetFrameExtra(window);
    RECT parent;
    GetClientRect(GetParent(window), &parent);
    int16_t parentHeight = static_cast<int16_t>(parent.bottom - parent.top);

    // The list box's top edge in the window's client coordinates.
    int16_t listTop = static_cast<int16_t>(HeaderHeight() + 1);
    if (HWND listBox = ListBoxOf(window)) {
        RECT box;
        GetClientRect(listBox, &box);
        HostMapRect(&box, listBox, window);
        listTop = box.top;
    }

    // The maximum height leaves 5 pixels above and below in the parent: 400 gives 390. The maximum
    // widths are not set here and keep the values the structure arrived with.
    info->ptMaxPosition = POINT{5, 5};
    info->ptMaxSize.y = static_cast<int16_t>(parentHeight - 10);
    info->ptMaxTrackSize.y = static_cast<int16_t>(parentHeight - 10);
    info->ptMinTrackSize.x = static_cast<int16_t>(instance->nameWidth + instance->thumbWidth + frame.width);
    // The smallest height still shows the header and one whole row inside the frame.
    info->ptMinTrackSize.y = static_cast<int16_t>(frame.height + instance->rowHeight + listTop);
}

void SizeListBox(HWND window, const WindowInstance* instance) {
    HWND listBox = ListBoxOf(window);
    if (!listBox) return;
    RECT client;
    GetClientRect(window, &client);
    RECT area = ListArea(window, instance);
    // The width comes from the client area, not the list area, so the box also covers the scroll
    // strip: a client width of 300 gives 301, while the list area ends at 285.
    HostSetWindowSize(listBox, static_cast<int16_t>(client.right + 1), static_cast<int16_t>(area.bottom - HeaderHeight()));
}
