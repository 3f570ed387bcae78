/*
 * Finds what lies under a point in window coordinates by testing it against the rectangles of the
 * layout functions. HitTest names the zone, and DropTargetRow turns that into a folder row, the
 * whole list or no target. Rows are placed relative to the list box's first visible row, so the
 * answers follow its scrolling.
 */
#include "view/hit_test.h"

#include "model/item_list.h"
#include "layout/layout.h"

namespace {

int16_t TopIndex(HWND window) {
    HWND listBox = ListBoxOf(window);
    return listBox ? static_cast<int16_t>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0)) : 0;
}

bool Inside(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

}  // namespace

// Builds a region for each bit set in wanted, from the same zone rectangles that HitTest tests.
RowRegions RowZoneRegions(int16_t row, HWND window, const WindowInstance* instance, RegionWanted wanted) {
    RECT r = RowRect(row, TopIndex(window), window, instance);
    RowRegions regions;
    if (wanted & kWantVideo) {
        RECT v = VideoZone(r, instance);
        regions.video = CreateRectRgnIndirect(&v);
    }
    if (wanted & kWantAudio) {
        RECT a = AudioZone(r, instance);
        regions.audio = CreateRectRgnIndirect(&a);
    }
    if (wanted & kWantRow) regions.row = CreateRectRgnIndirect(&r);
    if (wanted & kWantComments) {
        RECT c = CommentZone(r, instance);
        regions.comments = CreateRectRgnIndirect(&c);
    }
    return regions;
}

// Writes number for a comment title (its column) and for a zone of a row (the row). Otherwise it
// stays untouched, so callers set it to -1 first.
HitZone HitTest(POINT point, int16_t* number, HWND window, const WindowInstance* instance) {
    RECT area = ListArea(window, instance);
    if (!Inside(area, point)) {
        if (Inside(NameTitleCell(instance), point)) return kZoneNameTitle;
        HitZone zone = kZoneNone;
        for (int16_t i = 0; i < instance->commentCount; ++i) {
            if (Inside(CommentTitleCell(i, instance), point)) {
                zone = kZoneCommentTitle;
                *number = i;
            }
        }
        return zone;
    }

    // The point lies in the list area, so a zone clipped to the area holds it
    // exactly when the zone's rectangle does: no regions needed for the test.
    int16_t top = TopIndex(window);
    // Keeps the division below from dividing by zero.
    int16_t pictureHeight = instance->thumbHeight > 0 ? instance->thumbHeight : 1;
    // The extra 1 covers a row cut off at the bottom: a height of 200 with pictures of 60 gives 3
    // + 1 rows from the top one. An empty list skips the loop and counts as below the rows.
    int end = top + (area.bottom - area.top) / pictureHeight + 1;
    int16_t count = RecordCount(instance->items);
    if (end > count) end = count;

    for (int16_t r = top; r < end; ++r) {
        RECT row = RowRect(r, top, window, instance);
        HitZone found = kZoneNone;
        // The first match wins; the whole row comes last because it would also hold points of the
        // other zones.
        if (Inside(AudioZone(row, instance), point)) {
            found = kZoneAudio;
        } else if (Inside(VideoZone(row, instance), point)) {
            found = kZoneVideo;
        } else if (Inside(CommentZone(row, instance), point)) {
            found = kZoneComments;
        } else if (Inside(row, point)) {
            found = kZoneInfo;
        }
        if (found != kZoneNone) {
            *number = r;
            return found;
        }
    }
    return kZoneBelowRows;
}

int16_t DropTargetRow(POINT point, HWND window, const WindowInstance* instance) {
    int16_t row = -1;
    int16_t zone = HitTest(point, &row, window, instance);
    // The range test depends on the order of the HitZone values.
    if (zone >= kZoneVideo && zone <= kZoneComments) {
        ListItem item;
        if (ReadRecord(instance->items, row, &item) && IsFolder(item)) {
            // A folder cannot be dropped into itself.
            return (instance->dragging && item.selected) ? -1 : row;
        }
        // A row that is not a folder cannot receive anything itself, so it counts as the list
        // around it.
        zone = kZoneBelowRows;
    }
    // -2 stands for the whole list and -1 for no target. While this window's own entries are
    // dragged, its list is no target, since they are already in it; only its folders are.
    if (zone == kZoneBelowRows) return instance->dragging ? -1 : -2;
    return -1;
}
