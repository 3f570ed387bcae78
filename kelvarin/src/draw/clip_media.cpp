#include "draw/clip_media.h"

#include "core/file_refs.h"

namespace kv {

// A colour matte's colour is the first three bytes of its clip's settings
// (red, green, blue).
bool FindClipMedia(ClipId clip, ClipMedia* media) {
    *media = ClipMedia{};
    const HostClipRecord* record = HostGetClipRecord(clip);
    if (!record) return false;
    FileRef file = HostGetClipFile(clip);
    if (file == 0 || !IsLiveFileRef(file)) return false;
    TypeCode type = HostGetFileType(file);
    if (type == kTypeCOLR || type == kTypeLAYR) {
        media->synthetic = true;
        media->colour = RGB(record->settings[0], record->settings[1], record->settings[2]);
        return true;
    }
    media->path = FilePath(file);
    return true;
}

void DrawMissingMedia(HDC dc, const RECT& rect) {
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Corner to corner, both ends inside the box.
    DWORD position = MoveTo(dc, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    MoveTo(dc, rect.right - 1, rect.top);
    LineTo(dc, rect.left, rect.bottom - 1);
    MoveTo(dc, static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position)));
    SelectObject(dc, pen);
}

}  // namespace kv
