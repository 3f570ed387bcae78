// HostDrawClipAudio: the waveform strip of a clip. Column x shows the peak
// of the sound from time + step * x to time + step * (x + 1) (1/600 s), as
// finely as the peak table holds it, as a vertical line through the centre
// line; silence leaves the centre line.
#include "draw/clip_media.h"
#include "media/decoded_media.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/kelvarin.h>

#include <algorithm>

namespace kv {

namespace {

// The row of a sample value in a strip of 2 x half rows around the centre.
int RowOf(int value, int centre, int half) {
    int y = value >= 0 ? centre - value * half / 32767 : centre + (-value) * (half - 1) / 32767;
    return std::clamp(y, centre - half, centre + half - 1);
}

}  // namespace

}  // namespace kv

void HostDrawClipAudio(HDC dc, int32_t time, ClipId clip, int16_t step, int16_t width, int16_t halfHeight,
                       const int32_t origin[2]) {
    if (!dc || !origin || width <= 0 || halfHeight <= 0) return;
    const int centre = origin[0];
    const int left = origin[1];
    const RECT strip = {static_cast<int16_t>(left), static_cast<int16_t>(centre - halfHeight),
                        static_cast<int16_t>(left + width), static_cast<int16_t>(centre + halfHeight)};
    kv::ClipMedia media;
    std::shared_ptr<const kv::PeakTable> peaks;
    if (kv::FindClipMedia(clip, &media) && !media.synthetic) peaks = kv::PeaksOf(media.path);
    if (!peaks) {
        kv::DrawMissingMedia(dc, strip);
        return;
    }
    HBRUSH background = CreateSolidBrush(kv::kWaveBackground);
    if (background) {
        FillRect(dc, &strip, background);
        DeleteObject(background);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, kv::kWaveColour);
    if (!pen) return;
    HGDIOBJ previousPen = SelectObject(dc, pen);
    DWORD position = MoveTo(dc, left, centre);
    const auto ticks = static_cast<int64_t>(peaks->ticks());
    const int64_t perPeak = peaks->ticksPerPeak;
    const int64_t columnTicks = std::max<int16_t>(step, 1);
    for (int x = 0; x < width; ++x) {
        int64_t t0 = static_cast<int64_t>(time) + columnTicks * x;
        int64_t t1 = t0 + columnTicks;
        t0 = std::max<int64_t>(t0, 0);
        if (t0 >= ticks) break;
        t1 = std::min(t1, ticks);
        if (t1 <= t0) continue;
        int low = 32767, high = -32768;
        for (int64_t i = t0 / perPeak; i < (t1 + perPeak - 1) / perPeak; ++i) {
            low = std::min<int>(low, peaks->peaks[static_cast<size_t>(i)].low);
            high = std::max<int>(high, peaks->peaks[static_cast<size_t>(i)].high);
        }
        const int top = kv::RowOf(high, centre, halfHeight);
        const int bottom = kv::RowOf(low, centre, halfHeight);
        MoveTo(dc, left + x, top);
        LineTo(dc, left + x, bottom + 1);
    }
    MoveTo(dc, static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position)));
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}
