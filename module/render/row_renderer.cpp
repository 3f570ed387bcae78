/*
 * Draws a list row into a device context: clip or folder picture at the left, then the information
 * cell, then the comment columns. OnDrawItem answers the list box: it reads the record, stores the
 * selection in it and hands the row to DrawItemRow, which printing calls as well. A full draw does
 * rules, comments and pictures first; the information cell is repainted on either kind of call, so
 * a change of selection costs no pictures. Functions that narrow the DC's clip rectangle set it
 * back before they return.
 */
#include "render/row_renderer.h"

#include "base/bounded_text.h"
#include "base/host_library.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "render/info_cell.h"
#include "layout/layout.h"

#include <kelvarin/kelvarin.h>

#include <cstring>

namespace {

constexpr int16_t kEraseStripWidth = 60;
constexpr int16_t kClosedFolderPicture = 213;  // + viewSize - 1
constexpr int16_t kOpenFolderPicture = 217;
constexpr int16_t kFolderLabel = 69;
constexpr int16_t kItemWord = 27;
constexpr int16_t kPluralEnding = 28;
constexpr int16_t kMarkerPoster = 2;
constexpr int16_t kTicksPerSecond = 600;
constexpr uint16_t kFrameDrawFlags = 0xC018;
constexpr int16_t kAudioTicksPerColumn = 20;
constexpr int kParentChainLimit = 64;

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

int32_t PosterTime(ClipId clip) {
    // -1 stands for no marker, so a marker at time 0 still counts. Both calls ask for the same 600
    // ticks a second, which keeps the two results interchangeable.
    int32_t time = HostGetClipMarker(clip, kMarkerPoster, kTicksPerSecond);
    return time == -1 ? HostGetClipDefaultTime(clip, kTicksPerSecond) : time;
}

// Clips the DC to its current clip box cut to rect; the box is given back for restoring.
RECT ClipTo(HDC dc, const RECT& rect) {
    RECT box;
    GetClipBox(dc, &box);
    RECT both;
    // With nothing in common the clip becomes empty, so the drawing that follows leaves no mark;
    // the caller still has to set the returned box back.
    if (!IntersectRect(&both, &box, &rect)) SetRectEmpty(&both);
    HostSetClipRect(dc, &both);
    return box;
}

// Whether the row's window sits in a library: the outermost window of its chain of parents decides.
bool BelongsToLibrary(const WindowInstance* instance) {
    // The window's own type holds when it has no parent. Going up, the type of the last window
    // that has an instance wins, so a parent without one ends the climb and leaves the type found
    // below it.
    TypeCode type = instance->windowType;
    HWND parent = instance->parentWindow;
    for (int depth = 0; parent && depth < kParentChainLimit; ++depth) {
        const WindowInstance* up = GetInstance(parent);
        if (!up) break;
        type = up->windowType;
        parent = up->parentWindow;
    }
    return type == kTypeLIBR;
}

void DrawFieldText(HDC dc, const char* text, const RECT& rect) {
    HostDrawTextInRect(dc, text, static_cast<int16_t>(std::strlen(text)), &rect, 0);
}

// A comment's lines (Return stores CR LF) one under the other, as many as
// the area holds whole; the first line always shows, clipped.
void DrawCommentLines(HDC dc, const char* text, int32_t length, const RECT& area) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 12;
    int32_t start = 0;
    for (int line = 0; start <= length; ++line) {
        const int top = area.top + line * lineHeight;
        if (line > 0 && top + lineHeight > area.bottom) break;
        int32_t end = start;
        while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
        RECT lineArea = area;
        lineArea.top = static_cast<int16_t>(top);
        if (end > start) HostDrawTextInRect(dc, text + start, static_cast<int16_t>(end - start), &lineArea, 0);
        if (end >= length) break;
        // CR LF is one break, and a lone CR or LF is one as well: for "ab", CR LF, "cd" end is 2
        // and start becomes 4. An empty line draws nothing but still moves the next one down.
        start = end + ((text[end] == '\r' && end + 1 < length && text[end + 1] == '\n') ? 2 : 1);
    }
}

void DrawComments(HDC dc, const ListItem& item, const RECT& row, const WindowInstance* instance, bool screen) {
    HGDIOBJ font = SelectObject(dc, HostGetFont(kFontNormal));
    for (int16_t i = 0; i < instance->commentCount; ++i) {
        RECT cell{static_cast<int16_t>(row.left + CommentColumnLeft(i, instance)), row.top,
                  static_cast<int16_t>(row.left + CommentColumnRight(i, instance)), static_cast<int16_t>(row.bottom - 1)};
        if (screen) HostEraseRect(dc, &cell);
        Handle text = GetCommentText(item.comments, i);
        if (!text) continue;
        RECT area{static_cast<int16_t>(cell.left + 4), static_cast<int16_t>(cell.top + 2),
                  static_cast<int16_t>(cell.right - 4), static_cast<int16_t>(cell.bottom - 1)};
        int32_t length = HostGetHandleSize(text);
        if (length > 0) {
            // The inner block ends the lock before the handle is disposed of. The length is capped
            // at 0x7FFF because the count handed to the text call is cast to 16 bits.
            LockedBlock<const char> bytes(text);
            DrawCommentLines(dc, bytes.get(), length > 0x7FFF ? 0x7FFF : length, area);
        }
        HostDisposeHandle(text);
    }
    SelectObject(dc, font);
}

void DrawFolderPicture(HDC dc, const ListItem& item, const RECT& row, const WindowInstance* instance, bool screen) {
    RECT area{row.left, row.top, static_cast<int16_t>(row.left + instance->thumbWidth),
              static_cast<int16_t>(row.bottom - 1)};
    if (screen) HostEraseRect(dc, &area);
    // Any folder kind but kKindFolder gets the open picture: viewSize 2 gives 214 for kKindFolder
    // and 218 for the others.
    int16_t picture = static_cast<int16_t>((item.kind == kKindFolder ? kClosedFolderPicture : kOpenFolderPicture) +
                                           instance->viewSize - 1);
    HostExtent size = HostGetPictureSize(picture);
    int x = row.left + (instance->thumbWidth - size.width) / 2;
    int y = row.top + ((row.bottom - 1 - row.top) - size.height) / 2;
    HostDrawPicture(picture, dc, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, 1);
}

void DrawClipPictures(HWND backgroundWindow, HDC dc, const ListItem& item, const RECT& row, WindowInstance* instance,
                      uint16_t flags) {
    int16_t left = row.left;
    int16_t right = static_cast<int16_t>(row.left + instance->thumbWidth);
    RECT video{left, row.top, right, static_cast<int16_t>(row.top + instance->thumbHeight)};
    if (flags & kClipHasVideo) {
        // noPictures puts flat grey where a frame would be, dark here and light for the audio
        // strip, so the row still tells which of the two the clip has.
        if (instance->noPictures) {
            FillRect(dc, &video, GetStockObject(DKGRAY_BRUSH));
        } else {
            DrawClipFrame(dc, item.clipId, video, instance);
        }
    } else {
        HostFillBackground(backgroundWindow, dc, &video);
    }
    Line(dc, left, row.top + instance->thumbHeight, right, row.top + instance->thumbHeight);

    // The strip is measured up from the rule at the row's bottom, not down from the video, so any
    // spare height falls between the two.
    RECT strip{left, static_cast<int16_t>(row.bottom - 1 - instance->audioHeight), right,
               static_cast<int16_t>(row.bottom - 1)};
    if (flags & kClipHasAudio) {
        if (instance->noPictures) {
            FillRect(dc, &strip, GetStockObject(LTGRAY_BRUSH));
        } else {
            DrawClipAudio(dc, item.clipId, strip, instance);
        }
    } else {
        RECT rest = strip;
        rest.bottom = static_cast<int16_t>(strip.bottom - 1);
        HostFillBackground(backgroundWindow, dc, &rest);
    }
}

void DrawFolderInfo(HDC dc, const ListItem& item, const RECT& cell, const WindowInstance* instance) {
    HGDIOBJ font = SelectObject(dc, HostGetFont(kFontNormal));
    int16_t layout = static_cast<int16_t>(kFirstTextLayout + instance->viewSize - 1);
    POINT origin{cell.left, cell.top};

    char name[kNameBufferSize];
    GetItemName(&item, name, nullptr);
    DrawNameField(dc, origin, 0, name, layout, true);

    char label[256];
    HostGetIndString(label, kTextStrings, kFolderLabel);
    RECT field;
    HostGetLayoutFieldRect(layout, 2, &field, origin);
    DrawFieldText(dc, label, field);

    char count[300];
    FolderCountText(count, item.subItems);
    HostGetLayoutFieldRect(layout, 3, &field, origin);
    DrawFieldText(dc, count, field);
    SelectObject(dc, font);
}

}  // namespace

void FolderCountText(char* text, Handle subItems) {
    int16_t count = CountItems(walkFolders | walkNested, subItems);
    char word[256];
    char plural[256];
    HostGetIndString(word, kTextStrings, kItemWord);
    plural[0] = 0;
    if (count != 1) HostGetIndString(plural, kTextStrings, kPluralEnding);
    char digits[16];
    HostNumToString(count, digits);
    JoinText(text, 300, {digits, word, plural});
}

void DrawClipFrame(HDC dc, ClipId clip, const RECT& pictureRect, WindowInstance* instance) {
    // The context belongs to the instance and is lent this DC for one frame; binding 0 at the end
    // keeps it from holding a DC that may be gone by the next draw.
    HostBindPictureContext(instance->pictureContext, dc);
    RECT saved = ClipTo(dc, pictureRect);
    // The frame is thumb-sized whatever pictureRect measures: a smaller pictureRect crops it
    // through the clip set above and does not shrink it.
    RECT frame{pictureRect.left, pictureRect.top, static_cast<int16_t>(pictureRect.left + instance->thumbWidth),
               static_cast<int16_t>(pictureRect.top + instance->thumbHeight)};
    HostDrawClipFrame(PosterTime(clip), clip, instance->pictureContext, &frame, kFrameDrawFlags);
    HostSetClipRect(dc, &saved);
    HostBindPictureContext(instance->pictureContext, 0);
}

void DrawClipAudio(HDC dc, ClipId clip, const RECT& stripRect, WindowInstance* instance) {
    RECT saved = ClipTo(dc, stripRect);
    int16_t half = static_cast<int16_t>(instance->audioHeight / 2);
    // Vertical position first, then horizontal. For an audioHeight of 24 and a strip at top 100,
    // left 0, half is 12 and origin is 112, 0: the strip's middle line.
    const int32_t origin[2] = {stripRect.top + half, stripRect.left};
    HostDrawClipAudio(dc, PosterTime(clip), clip, kAudioTicksPerColumn, instance->thumbWidth, half, origin);
    HostSetClipRect(dc, &saved);
}

void DrawItemRow(HWND backgroundWindow, HDC dc, const ListItem& item, const RECT& rowRect, WindowInstance* instance,
                 bool full, bool selected) {
    const int16_t L = rowRect.left;
    const int16_t T = rowRect.top;
    const int16_t R = rowRect.right;
    const int16_t B = rowRect.bottom;
    const int Wp = instance->thumbWidth;
    const int Wi = instance->nameWidth;
    const int H = instance->rowHeight;
    const bool screen = HostIsScreenDC(dc) != FALSE;
    // Entries that are not clips get 0, so the host is not asked about a clipId they may not have.
    const uint16_t flags = IsClip(item) ? HostGetClipFlags(item.clipId) : 0;

    if (full) {
        if (screen) {
            RECT strip{L, T, static_cast<int16_t>(L + kEraseStripWidth), B};
            HostEraseRect(dc, &strip);
        }
        // With L 0, thumbWidth 80 and nameWidth 150 the two rules stand at x 80 and 230, and info
        // below covers 81 to 229, so erasing or inverting it leaves them whole. The comment loop
        // starts at 1 because the line at 230 already is the left edge of column 0.
        Line(dc, L + Wp, T, L + Wp, T + H);
        Line(dc, L + Wp + Wi, T, L + Wp + Wi, T + H - 1);
        for (int k = 1; k < instance->commentCount; ++k) {
            int x = L + Wp + Wi + k * instance->commentWidth;
            Line(dc, x, T, x, T + H - 1);
        }
        Line(dc, L, B - 1, R, B - 1);

        if (instance->commentWidth != 0) DrawComments(dc, item, rowRect, instance, screen);
        if (IsFolder(item)) {
            DrawFolderPicture(dc, item, rowRect, instance, screen);
        } else {
            DrawClipPictures(backgroundWindow, dc, item, rowRect, instance, flags);
        }
    }

    RECT info{static_cast<int16_t>(L + Wp + 1), T, static_cast<int16_t>(L + Wp + Wi), static_cast<int16_t>(B - 1)};
    if (screen) HostEraseRect(dc, &info);
    if (IsFolder(item)) {
        DrawFolderInfo(dc, item, info, instance);
    } else if (flags & (kClipHasVideo | kClipHasAudio)) {
        DrawClipInfoCell(dc, info, item.clipId, instance->frameRate, instance->timeFormat,
                         static_cast<int16_t>(instance->viewSize - 1), !BelongsToLibrary(instance));
    }
    // Inverting toggles, so it must come last and on a cell just erased; over an already inverted
    // cell it would undo the highlight.
    if (selected) InvertRect(dc, &info);
}

void OnDrawItem(HWND window, const DRAWITEMSTRUCT* drawItem) {
    RECT saved;
    HostGetClipRect(drawItem->hDC, &saved);
    if (drawItem->itemAction == ODA_DRAWENTIRE || drawItem->itemAction == ODA_SELECT) {
        WindowInstance* instance = GetInstance(window);
        // The unsigned comparison also turns away the itemID of -1 that an empty list box sends,
        // which becomes a very large number.
        if (instance && drawItem->itemID < static_cast<UINT>(RecordCount(instance->items))) {
            ListItem item;
            ReadRecord(instance->items, static_cast<int16_t>(drawItem->itemID), &item);
            bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
            ListItem stored = item;
            stored.selected = selected ? 1 : 0;
            WriteRecord(instance->items, static_cast<int16_t>(drawItem->itemID), stored);
            DrawItemRow(drawItem->hwndItem, drawItem->hDC, item, drawItem->rcItem, instance,
                        drawItem->itemAction == ODA_DRAWENTIRE, selected);
        }
    }
    HostSetClipRect(drawItem->hDC, &saved);
}
