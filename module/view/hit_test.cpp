#include "view/hit_test.h"

#include "model/item_list.h"
#include "layout/layout.h"

namespace {

int16_t TopIndex(HWND window) {
    HWND listBox = ListBoxOf(window);
    return listBox ? static_cast<int16_t>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0)) : 0;
}

bool Inside(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

bool HitIn(HRGN zone, HRGN area, POINT p) {
    CombineRgn(zone, zone, area, RGN_AND);
    return PtInRegion(zone, p.x, p.y) != FALSE;
}

}  // namespace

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

    HRGN areaRegion = CreateRectRgnIndirect(&area);
    int16_t top = TopIndex(window);
    int16_t pictureHeight = instance->thumbHeight > 0 ? instance->thumbHeight : 1;
    int end = top + (area.bottom - area.top) / pictureHeight + 1;
    int16_t count = RecordCount(instance->items);
    if (end > count) end = count;

    HitZone zone = kZoneBelowRows;
    for (int16_t r = top; r < end; ++r) {
        RowRegions regions = RowZoneRegions(r, window, instance);
        HitZone found = kZoneNone;
        if (HitIn(regions.audio, areaRegion, point)) {
            found = kZoneAudio;
        } else if (HitIn(regions.video, areaRegion, point)) {
            found = kZoneVideo;
        } else if (HitIn(regions.comments, areaRegion, point)) {
            found = kZoneComments;
        } else if (HitIn(regions.row, areaRegion, point)) {
            found = kZoneInfo;
        }
        DeleteObject(regions.video);
        DeleteObject(regions.audio);
        DeleteObject(regions.row);
        DeleteObject(regions.comments);
        if (found != kZoneNone) {
            *number = r;
            zone = found;
            break;
        }
    }
    DeleteObject(areaRegion);
    return zone;
}

int16_t DropTargetRow(POINT point, HWND window, const WindowInstance* instance) {
    int16_t row = -1;
    int16_t zone = HitTest(point, &row, window, instance);
    if (zone >= kZoneVideo && zone <= kZoneComments) {
        ListItem item;
        if (ReadRecord(instance->items, row, &item) && IsFolder(item)) {
            // A folder cannot be dropped into itself.
            return (instance->dragging && item.selected) ? -1 : row;
        }
        zone = kZoneBelowRows;
    }
    if (zone == kZoneBelowRows) return instance->dragging ? -1 : -2;
    return -1;
}
