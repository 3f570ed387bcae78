// Characters the bitmap font has no glyph for come from a system font: the
// first font fontconfig offers that has the character (DejaVu Sans first,
// Noto Sans CJK for ideographs), drawn by Cairo without antialiasing into a
// glyph on the bitmap font's grid: the same cell height and baseline, a whole
// number of pixels wide. Screens and printers both draw through here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w16 {

struct SystemGlyph {
    bool found = false;       // false: no font has the character
    int advance = 0;          // device pixels
    int width = 0;            // of the bitmap, device pixels
    int height = 0;           // the cell height
    std::vector<uint8_t> ink;  // width x height, row by row, 1 for ink
};

// Ideographs, kana, hangul, full-width forms and emoji take two columns.
bool IsWideCharacter(uint32_t code);

// The glyph at a whole scale of the 12-pixel cell; cached.
const SystemGlyph& SystemGlyphFor(uint32_t code, int scale);

// The family name of the font that draws code, empty when none has it (for
// a printer that draws text as text).
std::string SystemFontFamilyFor(uint32_t code);

}  // namespace w16
