// The host's pictures: small pixel maps made in code.
//
//   id        picture                                  size (w x h)
//   31        first mark: a blue disc                   10 x 10
//   32        second mark: a red flag on white          10 x 10
//   155-158   size samples of the options dialog        32x24 48x36 64x48 96x72
//   289-292   the same samples as images (HostLoadPicture)
//   213-216   closed folder, size steps 1-4             16x12 24x18 36x27 52x39
//   217-220   open folder, size steps 1-4               the same sizes
#pragma once

#include <win16/windows.h>

#include <cstdint>
#include <vector>

namespace kv {

struct HostPicture {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<COLORREF> pixels;  // top row first
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The picture with that id, or null.
const HostPicture* FindPicture(int16_t id);
// Every picture, made on first use (picture_art.cpp).
HostPicture MakePicture(int16_t id);
// Draws the picture's pixels with their top-left corner at (x, y).
void DrawPicturePixels(HDC dc, const HostPicture& picture, int x, int y, bool whiteIsTransparent);

constexpr COLORREF kPictureTransparent = RGB(255, 255, 255);

}  // namespace kv
