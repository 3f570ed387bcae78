// Mapping modes, device capabilities, DIBs, blits and palettes.
#include "support/win16_fixture.h"

#include <cstring>

namespace {

// Adds nothing to Win16Test. The tests draw on a MemoryCanvas or on the screen and read single
// pixels back, so expected values are exact colours and coordinates.
class BitmapsTest : public Win16Test {};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
const COLORREF kYellow = RGB(255, 255, 0), kCyan = RGB(0, 255, 255), kMagenta = RGB(255, 0, 255);

TEST_F(BitmapsTest, IsotropicMappingKeepsOneScaleAndConvertsBothWays) {
    MemoryCanvas canvas(4, 4);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ISOTROPIC);
    // The window extent goes first, since in MM_ISOTROPIC the viewport extent is fitted to it when
    // it is set.
    SetWindowExt(dc, 72, 72);
    SetViewportExt(dc, 300, 300);
    POINT page{2550, 3300};
    DPtoLP(dc, &page, 1);
    // 300 device units make 72 logical ones: 2550 * 72 / 300 = 612 and 3300 * 72 / 300 = 792.
    EXPECT_EQ(page.x, 612);
    EXPECT_EQ(page.y, 792);
    // A viewport taller than wide is cut to the same scale on both axes.
    SetViewportExt(dc, 300, 600);
    // The 300 by 600 viewport becomes 300 by 300, so 72 units give 300 pixels on both axes.
    POINT inch{72, 72};
    LPtoDP(dc, &inch, 1);
    EXPECT_EQ(inch.x, 300);
    EXPECT_EQ(inch.y, 300);
    SetMapMode(dc, MM_ANISOTROPIC);
    // Both extents are set again because the isotropic mode had cut the viewport's. Now y is 72 *
    // 600 / 72 = 600.
    SetWindowExt(dc, 72, 72);
    SetViewportExt(dc, 300, 600);
    inch = {72, 72};
    LPtoDP(dc, &inch, 1);
    EXPECT_EQ(inch.y, 600) << "anisotropic scales each axis";
    // Origins: window origin maps to viewport origin.
    SetMapMode(dc, MM_TEXT);
    SetWindowExt(dc, 5, 5);  // ignored in MM_TEXT
    SetViewportOrg(dc, 10, 20);
    SetWindowOrg(dc, 1, 2);
    POINT p{1, 2};
    // Each axis takes off the window origin and adds the viewport origin: 1 - 1 + 10 = 10 and 2 -
    // 2 + 20 = 20.
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
}

TEST_F(BitmapsTest, DrawingFollowsTheMapping) {
    MemoryCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 10, 10);
    SetViewportExt(dc, 20, 20);
    // At two pixels a unit this covers device columns 2 to 5 and rows 2 to 3, the block of '#'
    // expected below.
    RECT r{1, 1, 3, 2};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT box;
    GetClipBox(dc, &box);
    // Ten pixels at two a unit are five logical units.
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{0, 0, 5, 5}))
        << "the clip box is in logical units";
    // Back to one unit a pixel before the picture is compared.
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(canvas.Art(10, 6), (std::vector<std::string>{"..........", "..........", "..####....", "..####....",
                                                            "..........", ".........."}));
}

TEST_F(BitmapsTest, DeviceCapabilitiesDescribeATrueColourDisplay) {
    HDC dc = GetDC(0);
    struct Case {
        int index, value;
    };
    // NUMCOLORS is -1 for a device of more than 8 bits a pixel, and a palette size of 0 says there
    // is no hardware palette.
    for (Case c : {Case{TECHNOLOGY, DT_RASDISPLAY}, Case{HORZRES, 640}, Case{VERTRES, 480}, Case{BITSPIXEL, 24},
                   Case{PLANES, 1}, Case{LOGPIXELSX, 96}, Case{LOGPIXELSY, 96}, Case{NUMCOLORS, -1},
                   Case{SIZEPALETTE, 0}})
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << "index " << c.index;
    ReleaseDC(0, dc);
}

// A packed DIB: header, colour table and rows, as the host builds them.
struct DibBuffer {
    std::vector<uint8_t> bytes;
    // Points into bytes, so it holds only until the vector grows or goes away.
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const uint8_t* bits() const { return bytes.data() + offset; }
    // Kept as an index and not a pointer, so that a copied DibBuffer finds the rows in its own
    // bytes.
    size_t offset = 0;
};

// Rows are stored in the order given; the sign of height tells the reader what that order means,
// positive for bottom row first and negative for top row first. A row holds COLORREFs for 24 bits
// and table indexes for 8 bits.
DibBuffer MakeDib(int width, int height, int bitCount, const std::vector<COLORREF>& table,
                  const std::vector<std::vector<uint32_t>>& rowsInMemoryOrder) {
    DibBuffer d;
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = BI_RGB;
    // An 8-bit DIB with 0 here would claim a full table of 256 colours, so the real count matters
    // when the table is shorter.
    h.biClrUsed = static_cast<DWORD>(table.size());
    d.bytes.resize(sizeof h);
    std::memcpy(d.bytes.data(), &h, sizeof h);
    // A table entry is blue, green, red and a zero byte, the reverse of the order in a COLORREF.
    for (COLORREF c : table) d.bytes.insert(d.bytes.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    // Taken after the table and before the first row, which is where the pixels begin.
    d.offset = d.bytes.size();
    // Rows are rounded up to four bytes. Three pixels of 24 bits are 72 bits: (72 + 31) / 32 = 3
    // words, or 12 bytes, of which 9 hold pixels. At 8 bits the same width takes 4 bytes.
    size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    for (const auto& row : rowsInMemoryOrder) {
        std::vector<uint8_t> line(stride, 0xEE);  // padding that must not show
        for (size_t x = 0; x < row.size(); ++x) {
            if (bitCount == 24) {
                COLORREF c = row[x];
                line[x * 3] = GetBValue(c);
                line[x * 3 + 1] = GetGValue(c);
                line[x * 3 + 2] = GetRValue(c);
            } else {
                line[x] = static_cast<uint8_t>(row[x]);
            }
        }
        d.bytes.insert(d.bytes.end(), line.begin(), line.end());
    }
    return d;
}

// Gives the pixels as [y][x] from the top row down, whatever the row order of the DIB that was
// drawn.
std::vector<std::vector<COLORREF>> Read(HDC dc, int w, int h) {
    std::vector<std::vector<COLORREF>> out(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<size_t>(y)].push_back(GetPixel(dc, x, y));
    return out;
}

TEST_F(BitmapsTest, StretchDIBitsPlacesEachSourcePixelOnExactPixels) {
    // Three wide, so that 24-bit rows carry padding; bottom row first.
    const std::vector<std::vector<uint32_t>> bottomUp = {{kRed, kGreen, kBlue}, {kYellow, kCyan, kMagenta}};
    // The same picture with its rows swapped, to go with a negative height.
    const std::vector<std::vector<uint32_t>> topDown = {{kYellow, kCyan, kMagenta}, {kRed, kGreen, kBlue}};
    struct Case {
        const char* what;
        DibBuffer dib;
    };
    // All three describe one picture, with yellow, cyan and magenta on top, so they share one
    // expected result.
    Case cases[] = {{"24-bit bottom-up", MakeDib(3, 2, 24, {}, bottomUp)},
                    {"24-bit top-down", MakeDib(3, -2, 24, {}, topDown)},
                    {"8-bit bottom-up", MakeDib(3, 2, 8, {kRed, kGreen, kBlue, kYellow, kCyan, kMagenta},
                                                {{0, 1, 2}, {3, 4, 5}})}};
    // Going from 3 by 2 to 6 by 4 turns each source pixel into a block of 2 by 2.
    const std::vector<std::vector<COLORREF>> expected = {
        {kYellow, kYellow, kCyan, kCyan, kMagenta, kMagenta}, {kYellow, kYellow, kCyan, kCyan, kMagenta, kMagenta},
        {kRed, kRed, kGreen, kGreen, kBlue, kBlue},           {kRed, kRed, kGreen, kGreen, kBlue, kBlue}};
    for (const Case& c : cases) {
        MemoryCanvas canvas(6, 4);
        // The 4 returned is the height drawn, not the two rows of the source.
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 6, 4, 0, 0, 3, 2, c.dib.bits(), c.dib.info(), DIB_RGB_COLORS, SRCCOPY), 4)
            << c.what;
        EXPECT_EQ(Read(canvas.dc(), 6, 4), expected) << c.what;
    }
}

TEST_F(BitmapsTest, SourceRowsOfABottomUpDibCountFromTheBottom) {
    DibBuffer dib = MakeDib(3, 2, 24, {}, {{kRed, kGreen, kBlue}, {kYellow, kCyan, kMagenta}});
    MemoryCanvas canvas(2, 1);
    // Source (1, 0) is in the bottom row, the first in memory, and gives green. Source (1, 1)
    // below is one row up and gives cyan.
    StretchDIBits(canvas.dc(), 0, 0, 1, 1, 1, 0, 1, 1, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(canvas.dc(), 1, 0, 1, 1, 1, 1, 1, 1, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kGreen);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), kCyan);
}

TEST_F(BitmapsTest, SetDIBitsToDeviceCopiesOneToOneAndOnlyTheGivenRows) {
    DibBuffer dib = MakeDib(3, 2, 24, {}, {{kRed, kGreen, kBlue}, {kYellow, kCyan, kMagenta}});
    MemoryCanvas canvas(5, 4);
    // The last pair of numbers before the bits is the first scan line and the count of lines. The
    // picture covers (1, 1) to (3, 2), and the result is the number of lines given.
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 1, 1, 3, 2, 0, 0, 0, 2, dib.bits(), dib.info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kYellow);
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 2), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 255, 255));
    // Only the bottom scan line given: the top row of the picture stays as it was.
    MemoryCanvas part(3, 2);
    SetDIBitsToDevice(part.dc(), 0, 0, 3, 2, 0, 0, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(part.dc(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(part.dc(), 0, 1), kRed);
}

TEST_F(BitmapsTest, MalformedDibsDrawNothing) {
    // A good DIB to start from: each case spoils one field of its own copy, so a refusal can come
    // from that field alone.
    DibBuffer dib = MakeDib(3, 2, 24, {}, {{kRed, kGreen, kBlue}, {kYellow, kCyan, kMagenta}});
    MemoryCanvas canvas(3, 2);
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    };
    // The buffer holds just 3 by 2 pixels, so the header must be refused before any row is read.
    // At 1 << 30 pixels of 24 bits, a row's bit count no longer fits 32 bits.
    const Case cases[] = {
        {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"no height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
        {"huge", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 30; }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
    };
    for (const Case& c : cases) {
        DibBuffer bad = dib;
        // The header lies at the very start of the bytes, so changing it here changes what info()
        // shows.
        c.spoil(*reinterpret_cast<BITMAPINFOHEADER*>(bad.bytes.data()));
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bad.bits(), bad.info(), DIB_RGB_COLORS, SRCCOPY), 0)
            << c.what;
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 255, 255)) << c.what;
    }
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, nullptr, dib.info(), DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST_F(BitmapsTest, BitBltCopiesBetweenTheScreenAndMemory) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 20, 20);
    // Lets the window paint first, so that a pending paint does not cover the pixels set below.
    w16::PumpMessages();
    HDC wdc = GetDC(w);
    SetPixel(wdc, 2, 3, kRed);
    MemoryCanvas canvas(10, 10);
    EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 10, 10, wdc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 3), kRed);
    SetPixel(canvas.dc(), 5, 5, kBlue);
    BitBlt(wdc, 10, 10, 10, 10, canvas.dc(), 0, 0, SRCCOPY);
    // Canvas (5, 5) went to window (15, 15), and the window starts at screen (100, 100). The red
    // pixel goes from (2, 3) to (112, 113) the same way.
    EXPECT_EQ(Pixel(115, 115), kBlue);
    EXPECT_EQ(Pixel(112, 113), kRed);
    // Within one surface the source is read before it is overwritten.
    BitBlt(wdc, 1, 0, 10, 10, wdc, 0, 0, SRCCOPY);
    EXPECT_EQ(Pixel(103, 103), kRed);
    EXPECT_EQ(Pixel(102, 103), GetSysColor(COLOR_WINDOW));
    // DSTINVERT reads no source, so the source DC may be 0. Red turns into cyan.
    BitBlt(wdc, 0, 0, 20, 20, 0, 0, 0, DSTINVERT);
    EXPECT_EQ(Pixel(103, 103), RGB(0, 255, 255));
    ReleaseDC(w, wdc);
    DestroyWindow(w);
}

TEST_F(BitmapsTest, PatBltAppliesTheBrushThroughItsRasterOperation) {
    struct Case {
        DWORD rop;
        COLORREF expected;  // on a white pixel with the gray brush
    };
    // The gray brush is 128 in each channel and the canvas starts at 255: PATINVERT gives 255 ^
    // 128 = 127. The last three operations do not use the brush.
    for (Case c : {Case{PATCOPY, RGB(128, 128, 128)}, Case{PATINVERT, RGB(127, 127, 127)}, Case{DSTINVERT, RGB(0, 0, 0)},
                   Case{BLACKNESS, RGB(0, 0, 0)}, Case{WHITENESS, RGB(255, 255, 255)}}) {
        MemoryCanvas canvas(2, 2);
        SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
        // Fills one pixel, so that (1, 1) shows whether the operation kept to its rectangle.
        PatBlt(canvas.dc(), 0, 0, 1, 1, c.rop);
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), c.expected) << std::hex << c.rop;
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 255, 255));
        SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST_F(BitmapsTest, PalettesAnswerAsOnATrueColourDisplay) {
    // LOGPALETTE already has room for one entry, so two more make three. The alignment is needed
    // because the bytes are used as a LOGPALETTE.
    alignas(LOGPALETTE) uint8_t storage[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage);
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    // palPalEntry is declared with one element; going through the storage reaches entry 2 beyond
    // it.
    auto* entries = reinterpret_cast<PALETTEENTRY*>(storage + offsetof(LOGPALETTE, palPalEntry));
    entries[2] = {10, 20, 30, 0};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_NE(pal, 0);
    MemoryCanvas canvas(2, 2);
    // The return value is the palette selected before, which for a new canvas is the stock one.
    EXPECT_EQ(SelectPalette(canvas.dc(), pal, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    EXPECT_NE(UpdateColors(canvas.dc()), 0);
    // A palette index names the entry's colour.
    SetPixel(canvas.dc(), 0, 0, 0x01000002);
    // The high byte 1 in the colour marks a palette index and the low word 2 picks entries[2].
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(10, 20, 30));
    EXPECT_FALSE(DeleteObject(pal)) << "selected";
    // Selecting the stock palette frees pal from the canvas, and only then can it be deleted.
    SelectPalette(canvas.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
}

}  // namespace
