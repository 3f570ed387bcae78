/*
 * Brings the drawing resources up and down, and keeps one line height, measured from the normal
 * font at start, for header text.
 */
#include "draw/lifecycle.h"

#include "draw/cursors.h"
#include "draw/fonts.h"
#include "draw/layouts.h"
#include "draw/picture_contexts.h"
#include "media/decoded_media.h"

#include <kelvarin/kelvarin.h>

namespace kv {

namespace {
constexpr int16_t kFallbackLineHeight = 12;
int16_t& LineHeight() {
    static int16_t height = kFallbackLineHeight;
    return height;
}
}  // namespace

void StartDrawing() {
    // Fonts come first, since the measurement below selects one.
    MakeFonts();
    RegisterCursors();
    RegisterDrawingResources();
    // A restart whose measurement fails gets 12, not the previous run's height.
    LineHeight() = kFallbackLineHeight;
    if (HDC dc = GetDC(0)) {
        HGDIOBJ previous = SelectObject(dc, HostGetFont(kFontNormal));
        TEXTMETRIC tm{};
        if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) LineHeight() = static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
        SelectObject(dc, previous);
        ReleaseDC(0, dc);
    }
}

void StopDrawing() {
    DisposeAllPictureContexts();
    ForgetDecodedMedia();
    ForgetCursor();
    DeleteFonts();
}

// Gives 12 before StartDrawing; StopDrawing leaves the last height in place.
int16_t HeaderTextHeight() { return LineHeight(); }

}  // namespace kv
