// The generator's frames and stills. The pattern is described in media_writer.h.
#include "writer/pictures.h"

#include <algorithm>

namespace kv {

// The three bit fields cover all eight bits of k, so the 250 colours differ from one another, and
// the offsets keep them off black and white. Frame 37 gives RGB(48, 48, 96); frame 250 repeats
// frame 0.
COLORREF FrameColour(uint32_t n) {
    uint32_t k = n % kFrameColourCount;
    auto r = static_cast<BYTE>(((k >> 5) & 7) * 32 + 16);
    auto g = static_cast<BYTE>(((k >> 2) & 7) * 32 + 16);
    auto b = static_cast<BYTE>((k & 3) * 64 + 32);
    return RGB(r, g, b);
}

COLORREF StillQuadrantColour(int quadrant) {
    static constexpr COLORREF kColours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    return kColours[quadrant & 3];
}

// Built on the first call and shared afterwards. The six fixed entries and the 250 frame colours
// fill the 256 slots exactly.
const std::array<COLORREF, 256>& GeneratorPalette() {
    static const std::array<COLORREF, 256> palette = [] {
        std::array<COLORREF, 256> p{};
        p[kPaletteBlack] = RGB(0, 0, 0);
        p[kPaletteWhite] = RGB(255, 255, 255);
        for (int q = 0; q < 4; ++q) p[kPaletteQuadrants + q] = StillQuadrantColour(q);
        for (int k = 0; k < kFrameColourCount; ++k) p[kPaletteFrames + k] = FrameColour(static_cast<uint32_t>(k));
        return p;
    }();
    return palette;
}

IndexedPicture FramePicture(int width, int height, uint32_t frame) {
    IndexedPicture pic{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    auto at = [&](int x, int y) -> uint8_t& { return pic.pixels[static_cast<size_t>(y) * width + x]; };
    std::fill(pic.pixels.begin(), pic.pixels.end(), static_cast<uint8_t>(kPaletteFrames + frame % kFrameColourCount));
    // Under a height of 4 this is 0, and neither the bar nor the bit blocks are drawn.
    int quarter = height / 4;
    int barWidth = std::max(2, width / 16);
    // The bar moves two pixels a frame; doubling in 64 bits keeps large frame numbers from
    // overflowing. At width 320, frame 165 puts it at 330 % 320 = 10. At the right edge it is cut
    // off, not wrapped.
    int barLeft = static_cast<int>((static_cast<uint64_t>(frame) * 2) % std::max(1, width));
    for (int y = 0; y < quarter; ++y)
        for (int x = barLeft; x < std::min(width, barLeft + barWidth); ++x) at(x, y) = kPaletteWhite;
    int block = std::max(1, width / 16);
    // The bottom quarter shows the low 16 bits of the frame number, lowest bit leftmost. At width
    // 320 a block is 20 pixels, so frame 5 whitens x 0-19 and 40-59.
    for (int y = height - quarter; y < height; ++y)
        for (int x = 0; x < std::min(width, 16 * block); ++x)
            at(x, y) = ((frame >> (x / block)) & 1) ? kPaletteWhite : kPaletteBlack;
    return pic;
}

// With an odd size the right and bottom quadrants get the extra pixel: width 5 splits into 2 and
// 3.
IndexedPicture StillPicture(int width, int height) {
    IndexedPicture pic{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(kPaletteQuadrants + (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0));
    return pic;
}

// Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, hence 16 bytes.
size_t DibRowBytes(int width, int bitsPerPixel) { return ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4; }

// WriteDibPixels must get the same depth and direction, since the rows themselves record neither.
void WriteDibHeader(ByteWriter& out, int width, int height, int bitsPerPixel, bool topDown) {
    out.u32(40);
    out.i32(width);
    out.i32(topDown ? -height : height);
    out.u16(1);
    out.u16(static_cast<uint16_t>(bitsPerPixel));
    out.u32(0);  // BI_RGB
    out.u32(static_cast<uint32_t>(DibRowBytes(width, bitsPerPixel) * height));
    out.i32(2835);  // 72 dots per inch
    out.i32(2835);
    out.u32(bitsPerPixel == 8 ? 256 : 0);
    out.u32(0);
    if (bitsPerPixel == 8) {
        for (COLORREF c : GeneratorPalette()) {
            out.u8(GetBValue(c));
            out.u8(GetGValue(c));
            out.u8(GetRValue(c));
            out.u8(0);
        }
    }
}

void WriteDibPixels(ByteWriter& out, const IndexedPicture& picture, int bitsPerPixel, bool topDown) {
    const auto& palette = GeneratorPalette();
    // Counts whole bytes per pixel, which matches the loop below for 8 and 24 bits.
    size_t pad = DibRowBytes(picture.width, bitsPerPixel) - static_cast<size_t>(picture.width) * (bitsPerPixel / 8);
    for (int row = 0; row < picture.height; ++row) {
        int y = topDown ? row : picture.height - 1 - row;
        const uint8_t* line = &picture.pixels[static_cast<size_t>(y) * picture.width];
        for (int x = 0; x < picture.width; ++x) {
            if (bitsPerPixel == 8) {
                out.u8(line[x]);
            } else {
                COLORREF c = palette[line[x]];
                out.u8(GetBValue(c));
                out.u8(GetGValue(c));
                out.u8(GetRValue(c));
            }
        }
        out.zeros(pad);
    }
}

}  // namespace kv
