// Blits: BitBlt between DCs, and device-independent bitmaps (8-bit with a
// colour table, 24-bit, and 1-, 4- and 32-bit) drawn with SetDIBitsToDevice
// and StretchDIBits. Stretching picks the nearest source pixel.
//
// DIB rows are padded to four bytes. A positive biHeight stores the bottom row
// first; then, as on Windows, source y is counted from the bottom of the image.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace w16 {

namespace {

// Draws pixels from another DC or from a device-independent bitmap onto a DC. The three drawing
// calls work out a target rectangle in device coordinates and hand BlitDevice a callback that
// yields the source pixel for a device position. Both DIB calls first pass through ReadDib, which
// checks the header and fills a Dib, a view that borrows the caller's bits. For a printer,
// StretchDIBits instead converts the picture to a pixel array for PrinterImage and remembers it in
// the print job, so that a repeat of it can skip the conversion.
constexpr long kLargestDib = 16384;

struct Dib {
    int width = 0;
    int height = 0;        // rows, always positive
    bool bottomUp = true;
    int bits = 0;
    size_t stride = 0;
    const uint8_t* data = nullptr;
    // Entries are 0xRRGGBB, the same form At returns; empty for 24 and 32 bits.
    std::vector<uint32_t> colors;

    // The pixel at (x, memory row); rows count from the start of the bits.
    uint32_t At(int x, int row) const {
        // Neither x nor row is checked here, so callers must clamp or limit them first.
        const uint8_t* line = data + static_cast<size_t>(row) * stride;
        switch (bits) {
            case 24: {
                // The bytes of a pixel are stored blue, green, red.
                const uint8_t* p = line + static_cast<size_t>(x) * 3;
                return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
            case 32: {
                const uint8_t* p = line + static_cast<size_t>(x) * 4;
                return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
            case 8: return Color(line[x]);
            // The left pixel of each pair is in the high four bits.
            case 4: return Color((line[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F);
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: return Color((line[x / 8] >> (7 - (x & 7))) & 1);
            default: return 0;
        }
    }
    // An index past the end of the colour table reads as black.
    uint32_t Color(size_t i) const { return i < colors.size() ? colors[i] : 0; }
};

// Every check comes before the first write, so a refused bitmap leaves out untouched.
bool ReadDib(const BITMAPINFO* info, const void* bits, Dib* out) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Longer headers are accepted, because biSize is what locates the colour table below;
    // compressed bitmaps are refused.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return false;
    if (h.biWidth <= 0 || h.biWidth > kLargestDib || h.biHeight == 0 || std::labs(h.biHeight) > kLargestDib) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)
        return false;
    out->width = h.biWidth;
    out->height = static_cast<int>(std::labs(h.biHeight));
    out->bottomUp = h.biHeight > 0;
    out->bits = h.biBitCount;
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, so 16 bytes.
    out->stride = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    out->data = static_cast<const uint8_t*>(bits);
    if (h.biBitCount <= 8) {
        // A biClrUsed of 0 stands for the full table, 2, 16 or 256 entries.
        size_t count = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
        if (count > 256) count = 256;
        // The colour table follows the header and runs past the one entry the structure declares.
        const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
        for (size_t i = 0; i < count; ++i)
            out->colors.push_back((static_cast<uint32_t>(table[i].rgbRed) << 16) |
                                  (static_cast<uint32_t>(table[i].rgbGreen) << 8) | table[i].rgbBlue);
    }
    return true;
}

}  // namespace

}  // namespace w16

using namespace w16;

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Checked before the object is made, so a refused size leaves no bitmap object without a
    // surface.
    if (width <= 0 || height <= 0 || width > kLargestDib || height > kLargestDib) return 0;
    GdiObject* o = NewGdiObject(ObjectKind::Bitmap);
    if (!o) return 0;
    o->bitmap = std::make_unique<Surface>(width, height);
    return o->handle;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    DeviceContext* d = GetDcRecord(dst);
    if (!d) return FALSE;
    if (JournalOn()) JournalLine("BitBlt(dc=%u, %d,%d,%d,%d, src=%u, %d,%d, rop=0x%08X)", dst, x, y, width, height, src, sx, sy, rop);
    uint32_t pattern = 0;
    BrushPixel(d, d->s.brush, &pattern);
    // The corners are sorted, so a negative extent covers the area on the other side: x = 50 with
    // width -10 spans 40 to 50.
    IRect target = LogicalToDeviceRect(d->s, std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                                       std::max(y, y + height));
    // An operation without a source ends here, before src is looked up, so src may be 0.
    if (!RopUsesSource(rop)) {
        BlitDevice(d, target, rop, pattern, nullptr);
        return TRUE;
    }
    DeviceContext* s = GetDcRecord(src);
    if (!s || IsPrinterDc(s)) return FALSE;
    PrepareDc(s);
    Surface* surface = DcSurface(s);
    if (!surface) return FALSE;
    // A copy first, so that a blit within one surface reads what was there before.
    int sdx = LogicalToDeviceX(s->s, sx) + s->originX, sdy = LogicalToDeviceY(s->s, sy) + s->originY;
    int w = target.Width(), h = target.Height();
    // Source positions outside the surface keep the initial 0 and blit as black.
    std::vector<uint32_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int px = sdx + i, py = sdy + j;
            if (surface->Bounds().Contains(px, py)) copy[static_cast<size_t>(j) * w + i] = surface->Get(px, py);
        }
    BlitDevice(d, target, rop, pattern, [&](int dx, int dy) {
        return copy[static_cast<size_t>(dy - target.top) * w + (dx - target.left)];
    });
    return TRUE;
}

// Returns the height of the target in device rows, or 0 when the DC, the bitmap or an extent is
// unusable.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    if (JournalOn())
        JournalLine("StretchDIBits(dc=%u, %d,%d,%d,%d, src=%d,%d,%d,%d, rop=0x%08X)", hdc, x, y, width, height, srcX, srcY,
                    srcWidth, srcHeight, rop);
    Dib dib;
    if (!ReadDib(info, bits, &dib) || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return 0;
    // Both corners are converted, not just the size, so a mapping that flips an axis shows up as
    // x1 < x0.
    int x0 = LogicalToDeviceX(dc->s, x), x1 = LogicalToDeviceX(dc->s, x + width);
    int y0 = LogicalToDeviceY(dc->s, y), y1 = LogicalToDeviceY(dc->s, y + height);
    // A negative extent on either side mirrors the picture.
    bool mirrorX = (x1 < x0) != (srcWidth < 0);
    // Two reversals cancel out: a negative height on both sides draws the picture upright.
    bool mirrorY = (y1 < y0) != (srcHeight < 0);
    IRect target{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    // Moves the start to the low edge: srcX = 100 with srcWidth = -30 reads from 70, 30 columns
    // wide.
    int sx0 = srcWidth < 0 ? srcX + srcWidth : srcX;
    int sy0 = srcHeight < 0 ? srcY + srcHeight : srcY;
    uint32_t pattern = 0;
    BrushPixel(dc, dc->s.brush, &pattern);
    int tw = target.Width(), th = target.Height();
    if (IsPrinterDc(dc) && RopUsesSource(rop)) {
        // The picture goes to paper at its own resolution, whatever the printer's.
        sw = std::min(sw, dib.width);
        sh = std::min(sh, dib.height);
        // The same bits as the last picture (a clip's frame row after row) need no converting again.
        PrintJob::LastPicture& last = dc->job->lastPicture;
        const std::string_view raw(reinterpret_cast<const char*>(dib.data), dib.stride * static_cast<size_t>(dib.height));
        // Holds every number the converted pixels depend on, the brush's pattern included. Target
        // and mirroring are left out because PrinterImage receives them separately.
        const std::vector<int> shape{dib.width, dib.height, dib.bits, dib.bottomUp, sx0, sy0, sw, sh,
                                     static_cast<int>(rop), static_cast<int>(pattern)};
        if (last.shape == shape && dib.colors == last.colors && last.bits == raw) {
            // The shape is taken out and put back only on success, so after a failure the next
            // call finds no match and converts again.
            std::vector<int> same = std::move(last.shape);
            if (PrinterImage(dc, target, last.pixels, sw, sh, mirrorX, mirrorY, true))
                last.shape = std::move(same);
            return th;
        }
        // Shared, so that lastPicture can keep the buffer given to PrinterImage without copying
        // it.
        auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(sw) * static_cast<size_t>(sh));
        const bool copy = rop == SRCCOPY;
        for (int v = 0; v < sh; ++v) {
            // Output rows run from the top. In a bottom-up image of 10 rows drawn whole, v = 0
            // reads memory row 9.
            const int row = std::clamp(dib.bottomUp ? sy0 + sh - 1 - v : sy0 + v, 0, dib.height - 1);
            uint32_t* out = pixels->data() + static_cast<size_t>(v) * sw;
            if (dib.bits == 24 && sx0 >= 0 && sx0 + sw <= dib.width) {
                // The common picture: three bytes a pixel, read straight along the row.
                const uint8_t* in = dib.data + static_cast<size_t>(row) * dib.stride + static_cast<size_t>(sx0) * 3;
                for (int i = 0; i < sw; ++i, in += 3)
                    out[i] = (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[0];
            } else {
                // A source rectangle that leaves the image repeats its edge pixels; the direct
                // path above has no clamp and so needs every column inside.
                for (int i = 0; i < sw; ++i) out[i] = dib.At(std::clamp(sx0 + i, 0, dib.width - 1), row);
            }
            // White stands in for the destination pixel, since this path reads nothing back from
            // the paper.
            if (!copy)
                for (int i = 0; i < sw; ++i) out[i] = ApplyRop3(rop, pattern, out[i], 0xFFFFFF);
        }
        constexpr size_t kLargestRemembered = 1 << 22;
        // Pictures over 4,194,304 bytes are printed but not remembered, which bounds the copy of
        // the bits kept in the job.
        if (PrinterImage(dc, target, pixels, sw, sh, mirrorX, mirrorY) && raw.size() <= kLargestRemembered) {
            last.shape = shape;
            last.colors = dib.colors;
            last.bits.assign(raw);
            last.pixels = std::move(pixels);
        }
        return th;
    }
    BlitDevice(dc, target, rop, pattern, [&](int dx, int dy) -> uint32_t {
        int i = dx - target.left, j = dy - target.top;
        if (mirrorX) i = tw - 1 - i;
        if (mirrorY) j = th - 1 - j;
        // Scales in 64 bits because the source extent is the caller's own and the product could
        // overflow an int. With sw = 2 and tw = 4, columns 0 to 3 read 0, 0, 1, 1.
        int u = sx0 + static_cast<int>(static_cast<long long>(i) * sw / tw);
        int v = static_cast<int>(static_cast<long long>(j) * sh / th);
        // v counts down from the top of the source rectangle.
        int row = dib.bottomUp ? sy0 + sh - 1 - v : sy0 + v;
        return dib.At(std::clamp(u, 0, dib.width - 1), std::clamp(row, 0, dib.height - 1));
    });
    return th;
}

// Draws without stretching: only the origin goes through the mapping, while width and height count
// device pixels. Returns the number of scan lines taken from the bits, even if clipping draws
// fewer, or 0 when nothing is drawn.
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    if (JournalOn())
        JournalLine("SetDIBitsToDevice(dc=%u, %d,%d,%d,%d, src=%d,%d, scans=%u,%u)", hdc, x, y, width, height, srcX, srcY,
                    startScan, scanLines);
    Dib dib;
    if (!ReadDib(info, bits, &dib) || width <= 0 || height <= 0) return 0;
    // The bits hold scanLines rows starting at startScan, counted the DIB's way.
    int first = static_cast<int>(startScan);
    int count = static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(dib.height)));
    int dx0 = LogicalToDeviceX(dc->s, x), dy0 = LogicalToDeviceY(dc->s, y);
    // Only the rows the bits hold and the columns the image has are drawn.
    int jFirst, jLast;
    if (dib.bottomUp) {
        // With height 10, srcY 0 and scans 0 to 3, this gives jFirst = 6 and jLast = 9: the first
        // scans of a bottom-up image are the lowest rows of the picture.
        jFirst = srcY + height - first - count;
        jLast = srcY + height - 1 - first;
    } else {
        jFirst = first - srcY;
        jLast = first + count - 1 - srcY;
    }
    jFirst = std::max(jFirst, 0);
    jLast = std::min(jLast, height - 1);
    // A negative srcX skips columns on the left: -3 starts at column 3, which reads image column
    // 0.
    int iFirst = std::max(0, -srcX), iLast = std::min(width - 1, dib.width - 1 - srcX);
    if (jFirst > jLast || iFirst > iLast || count <= 0) return 0;
    IRect target{dx0 + iFirst, dy0 + jFirst, dx0 + iLast + 1, dy0 + jLast + 1};
    BlitDevice(dc, target, SRCCOPY, 0, [&](int dx, int dy) -> uint32_t {
        int u = srcX + (dx - dx0);
        int j = dy - dy0;
        int row = dib.bottomUp ? srcY + height - 1 - j : srcY + j;
        // No clamp is needed: the limits above keep u inside the image and row - first between 0
        // and count - 1. In the example above, j = 6 reads row 3 and j = 9 reads row 0.
        return dib.At(u, row - first);
    });
    return count;
}
