// The generator's pictures as palette indices, and their DIB encoding.
#pragma once

#include <kelvarin/media_writer.h>

#include "writer/byte_writer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv {

// 0 black, 1 white, 2-5 the still's quadrants, 6-255 the frame colours.
constexpr int kPaletteBlack = 0;
constexpr int kPaletteWhite = 1;
constexpr int kPaletteQuadrants = 2;
constexpr int kPaletteFrames = 6;
constexpr int kFrameColourCount = 250;
const std::array<COLORREF, 256>& GeneratorPalette();

// Palette indices, top row first.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
IndexedPicture FramePicture(int width, int height, uint32_t frame);
IndexedPicture StillPicture(int width, int height);

size_t DibRowBytes(int width, int bitsPerPixel);
// The 40-byte header (height negative when topDown) and, for 8 bits, the 256-entry colour table.
void WriteDibHeader(ByteWriter& out, int width, int height, int bitsPerPixel, bool topDown);
// The pixel rows, bottom row first unless topDown, each padded to four bytes.
void WriteDibPixels(ByteWriter& out, const IndexedPicture& picture, int bitsPerPixel, bool topDown);

}  // namespace kv
