// Measuring and drawing the host's pictures, and the image blocks of
// HostLoadPicture: a 40-byte BITMAPINFOHEADER (24 bits, rows from the top:
// a negative height) followed by the rows, each padded to four bytes.
#include "draw/pictures.h"

#include <kelvarin/kelvarin.h>

#include <cstring>
#include <map>

namespace kv {

namespace {

// Rounds up to a multiple of four: a width of 10 needs 30 bytes, and 33 with its two low bits
// cleared gives 32.
size_t RowBytes(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3); }

// A 24-bit DIB of the rectangle (left, top, width, height) of the picture, rows from the top.
struct Dib {
    // Only the header part gets filled, since 24-bit pixels need no colour table.
    BITMAPINFO info{};
    std::vector<uint8_t> bits;
};
// The rectangle must lie inside the picture, because at() does no bounds check.
Dib MakeDib(const HostPicture& p, int left, int top, int width, int height) {
    Dib d;
    d.info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    d.info.bmiHeader.biWidth = width;
    // A negative height tells GDI that the first row in memory is the top one, matching the order
    // of HostPicture's pixels.
    d.info.bmiHeader.biHeight = -height;
    d.info.bmiHeader.biPlanes = 1;
    d.info.bmiHeader.biBitCount = 24;
    d.info.bmiHeader.biCompression = BI_RGB;
    const size_t stride = RowBytes(width);
    d.bits.assign(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = p.at(left + x, top + y);
            uint8_t* px = &d.bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            // A 24-bit DIB stores blue first, the reverse of the byte order in a COLORREF.
            px[0] = GetBValue(c);
            px[1] = GetGValue(c);
            px[2] = GetRValue(c);
        }
    }
    d.info.bmiHeader.biSizeImage = static_cast<DWORD>(d.bits.size());
    return d;
}

}  // namespace

const HostPicture* FindPicture(int16_t id) {
    // Map entries stay in place when others are added, and nothing erases them, so a returned
    // pointer remains usable.
    static std::map<int16_t, HostPicture> pictures;
    auto it = pictures.find(id);
    if (it == pictures.end()) {
        HostPicture p = MakePicture(id);
        // An unknown id comes back with width 0 and is not stored, so the map holds real pictures
        // only.
        if (p.width <= 0) return nullptr;
        it = pictures.emplace(id, std::move(p)).first;
    }
    return &it->second;
}

void DrawPicturePixels(HDC dc, const HostPicture& p, int x, int y, bool whiteIsTransparent) {
    if (!whiteIsTransparent) {
        Dib d = MakeDib(p, 0, 0, p.width, p.height);
        StretchDIBits(dc, x, y, p.width, p.height, 0, 0, p.width, p.height, d.bits.data(), &d.info, DIB_RGB_COLORS,
                      SRCCOPY);
        return;
    }
    // Only the runs of pixels that are not white, each from a one-row DIB.
    for (int row = 0; row < p.height; ++row) {
        // The row's DIB is made at its first pixel that is not white and shared by its later runs;
        // a wholly white row makes none.
        Dib line;
        bool made = false;
        for (int start = 0; start < p.width;) {
            if (p.at(start, row) == kPictureTransparent) {
                ++start;
                continue;
            }
            // The run is [start, end): in the row "...BBBB..." start is 3 and end is 7, giving one
            // blit four pixels wide at x + 3.
            int end = start;
            while (end < p.width && p.at(end, row) != kPictureTransparent) ++end;
            if (!made) {
                line = MakeDib(p, 0, row, p.width, 1);
                made = true;
            }
            // The DIB holds the full row, so start is also the source offset.
            StretchDIBits(dc, x + start, y + row, end - start, 1, start, 0, end - start, 1, line.bits.data(), &line.info,
                          DIB_RGB_COLORS, SRCCOPY);
            start = end;
        }
    }
}

}  // namespace kv

HostExtent HostGetPictureSize(int16_t id) {
    const kv::HostPicture* p = kv::FindPicture(id);
    return p ? HostExtent{p->width, p->height} : HostExtent{0, 0};
}

// The two unnamed arguments are ignored and the picture keeps its own size. Only a flag of exactly
// 1 leaves white pixels undrawn.
void HostDrawPicture(int16_t id, HDC dc, int16_t x, int16_t y, int16_t, int16_t, int16_t flag) {
    const kv::HostPicture* p = kv::FindPicture(id);
    if (!p || !dc) return;
    kv::DrawPicturePixels(dc, *p, x, y, flag == 1);
}

// The image has the picture's own size; the rectangle only says where it will go.
Handle HostLoadPicture(int16_t id, HINSTANCE, const RECT*) {
    const kv::HostPicture* p = kv::FindPicture(id);
    if (!p) return 0;
    kv::Dib d = kv::MakeDib(*p, 0, 0, p->width, p->height);
    // A 10 x 10 picture takes 40 + 32 * 10 = 360 bytes.
    const auto size = static_cast<int32_t>(sizeof(BITMAPINFOHEADER) + d.bits.size());
    Handle image = HostNewHandle(size);
    if (!image) return 0;
    auto* bytes = static_cast<uint8_t*>(HostLockHandle(image));
    std::memcpy(bytes, &d.info.bmiHeader, sizeof(BITMAPINFOHEADER));
    // The rows must follow the header directly, because HostDrawPictureRect computes pixel offsets
    // from that layout.
    std::memcpy(bytes + sizeof(BITMAPINFOHEADER), d.bits.data(), d.bits.size());
    HostUnlockHandle(image);
    return image;
}

void HostDrawPictureRect(Handle image, HDC dc, const RECT* source, const RECT* destination) {
    if (!image || !dc || !source || !destination) return;
    const int32_t size = HostGetHandleSize(image);
    // Checked before the header is copied out, so that a shorter block is never read as one.
    if (size < static_cast<int32_t>(sizeof(BITMAPINFOHEADER))) return;
    const auto* bytes = static_cast<const uint8_t*>(HostLockHandle(image));
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const size_t stride = kv::RowBytes(width);
    // Takes only 24-bit images stored from the top, in a block long enough for their rows. The
    // limit of 4096 also keeps both sides within the int16_t fields used below.
    const bool valid = h.biBitCount == 24 && h.biHeight < 0 && width > 0 && width <= 4096 && height <= 4096 &&
                       sizeof h + stride * static_cast<size_t>(height) <= static_cast<size_t>(size);
    if (valid) {
        // Cut the source out of the image, so that its rows need no reading of the DIB's direction.
        RECT full = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
        RECT cut;
        // Clipping to the image keeps the pixel reads inside its rows; a source that misses the
        // image draws nothing.
        if (IntersectRect(&cut, source, &full)) {
            kv::HostPicture part = kv::HostPicture{};
            part.width = static_cast<int16_t>(cut.right - cut.left);
            part.height = static_cast<int16_t>(cut.bottom - cut.top);
            part.pixels.resize(static_cast<size_t>(part.width) * part.height);
            for (int y = 0; y < part.height; ++y) {
                for (int x = 0; x < part.width; ++x) {
                    // In an image 10 pixels wide, pixel (2, 1) starts at byte 40 + 32 + 6 = 78.
                    const uint8_t* px = bytes + sizeof h + static_cast<size_t>(cut.top + y) * stride +
                                        static_cast<size_t>(cut.left + x) * 3;
                    part.pixels[static_cast<size_t>(y) * part.width + x] = RGB(px[2], px[1], px[0]);
                }
            }
            kv::Dib d = kv::MakeDib(part, 0, 0, part.width, part.height);
            StretchDIBits(dc, destination->left, destination->top, destination->right - destination->left,
                          destination->bottom - destination->top, 0, 0, part.width, part.height, d.bits.data(), &d.info,
                          DIB_RGB_COLORS, SRCCOPY);
        }
    }
    // Rejected images come through here too, so the lock is released on every path that took it.
    HostUnlockHandle(image);
}
