// HostDrawClipFrame: the clip's video frame at a time, or its still, or its
// colour, stretched over the rectangle on the context's device context (a
// thumbnail of FFmpeg's files comes at the rectangle's size already).
#include "draw/clip_media.h"
#include "draw/picture_contexts.h"
#include "media/decoded_media.h"

#include <kelvarin/kelvarin.h>

void HostDrawClipFrame(int32_t time, ClipId clip, uint16_t context, const RECT* rect, uint16_t) {
    HDC dc = kv::BoundDC(context);
    if (!dc || !rect || HostIsRectEmpty(rect)) return;
    kv::ClipMedia media;
    if (!kv::FindClipMedia(clip, &media)) {
        kv::DrawMissingMedia(dc, *rect);
        return;
    }
    if (media.synthetic) {
        HBRUSH brush = CreateSolidBrush(media.colour);
        if (brush) {
            FillRect(dc, rect, brush);
            DeleteObject(brush);
        }
        return;
    }
    auto frame = kv::PictureAt(media.path, time, rect->right - rect->left, rect->bottom - rect->top);
    if (!frame) {
        kv::DrawMissingMedia(dc, *rect);
        return;
    }
    int mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0, frame->width,
                  frame->height, frame->bits.data(), frame->bitmapInfo(), DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, mode);
}
