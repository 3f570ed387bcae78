/*
 * Turns a code point into a one-bit glyph on the bitmap font's cell grid, drawn with an installed
 * font that has the character. A request takes the cache lock and looks the glyph up by code and
 * scale; on a miss it finds a font pattern, also cached, and lets cairo draw the character without
 * antialiasing. The helpers that fill the caches take no lock themselves, so the two public
 * lookups must hold it around them. Neither cache drops an entry.
 */
#include "internal/system_font.h"

#include "internal/code_page.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace w16 {

namespace {

// In pixels of the bitmap font; Render multiplies by scale, so at scale 2 a cell has 24 rows.
constexpr int kCellRows = 12;
constexpr int kBaselineRow = 9;       // the bitmap font's baseline, below row 8
constexpr double kNarrowPixels = 10;  // DejaVu's capitals are then 7 pixels, as the bitmap font's
constexpr double kWidePixels = 11;    // an ideograph fills the cell

bool Between(uint32_t c, uint32_t low, uint32_t high) { return c >= low && c <= high; }

// One lock for the caches below: fontconfig's state is not ours to share unguarded.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

FcConfig* FontConfig() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

// The font for code: a pattern fontconfig matched, or nullptr. Cached per code.
FcPattern* FontPatternFor(uint32_t code) {
    // Never destroyed: the patterns live as long as the process (as fontconfig's own state does).
    static auto* fonts = new std::map<uint32_t, FcPattern*>;
    // A stored nullptr counts as known too, so a code without a font is searched for once.
    auto known = fonts->find(code);
    if (known != fonts->end()) return known->second;
    FcPattern* found = nullptr;
    if (FcConfig* config = FontConfig()) {
        FcPattern* wanted = FcPatternCreate();
        FcPatternAddString(wanted, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(IsWideCharacter(code) ? "Noto Sans CJK JP" : "DejaVu Sans"));
        FcCharSet* chars = FcCharSetCreate();
        FcCharSetAddChar(chars, code);
        FcPatternAddCharSet(wanted, FC_CHARSET, chars);
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        // Sorted from the best match down. Even the best may lack the character, so the loop takes
        // the first font whose own charset has it.
        FcFontSet* sorted = FcFontSort(config, wanted, FcFalse, nullptr, &result);
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcCharSet* has = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, code)) {
                // A new pattern, independent of the sorted set, so it can stay cached after the
                // set is destroyed.
                found = FcFontRenderPrepare(config, wanted, sorted->fonts[i]);
                break;
            }
        }
        if (sorted) FcFontSetDestroy(sorted);
        FcCharSetDestroy(chars);
        FcPatternDestroy(wanted);
    }
    (*fonts)[code] = found;
    return found;
}

SystemGlyph Render(uint32_t code, int scale) {
    SystemGlyph g;
    // Set before the lookup, so a glyph without a font still has its cell height.
    g.height = kCellRows * scale;
    FcPattern* font = FontPatternFor(code);
    if (!font) return g;
    const bool wide = IsWideCharacter(code);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    char utf8[5] = {};
    EncodeUtf8(code, utf8);

    const double size = (wide ? kWidePixels : kNarrowPixels) * scale;
    // Measuring needs a context, but the real surface's width follows from the measured advance,
    // so a one-pixel surface serves first.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* measure = cairo_create(probe);
    cairo_set_font_face(measure, face);
    cairo_set_font_size(measure, size);
    cairo_set_font_options(measure, options);
    cairo_text_extents_t extents;
    cairo_text_extents(measure, utf8, &extents);
    cairo_destroy(measure);
    cairo_surface_destroy(probe);

    // On the grid: a whole number of pixels, two bitmap columns for a wide character.
    g.advance = wide ? 12 * scale : std::max(2 * scale, static_cast<int>(std::lround(extents.x_advance)));
    g.width = g.advance;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, g.width, g.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_options(cr, options);
    // A glyph wider than its cell is narrowed to fit, never cut.
    const double room = g.advance - scale;
    // One bitmap column stays free. A wide cell at scale 1 has room 12 - 1 = 11, so ink 22 pixels
    // wide gets a squeeze of 0.5 and ink 8 wide keeps 1.0. The squeeze applies to x alone; the
    // height stays.
    const double squeeze = extents.width > room && extents.width > 0 ? room / extents.width : 1.0;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, size * squeeze, size);
    cairo_set_font_matrix(cr, &matrix);
    const double inkLeft = extents.x_bearing * squeeze;
    const double inkWidth = extents.width * squeeze;
    // Centres the ink, not the advance, on a whole pixel: room 11, ink 8 and bearing 1 give
    // floor(1.5 - 1 + 0.5) = 1, so the ink starts at column 2.
    const double x = std::floor((room - inkWidth) / 2 - inkLeft + 0.5);
    const double baseline = (wide ? kBaselineRow + 1 : kBaselineRow) * scale;
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, utf8);
    // Cairo must finish drawing before the bytes are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    g.ink.assign(static_cast<size_t>(g.width * g.height), 0);
    for (int row = 0; row < g.height; ++row) {
        for (int col = 0; col < g.width; ++col) {
            if (data[row * stride + col] >= 0x80) g.ink[static_cast<size_t>(row * g.width + col)] = 1;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    g.found = true;
    return g;
}

}  // namespace

bool IsWideCharacter(uint32_t code) {
    // Both ends of a range count: 0xFF60 is wide, 0xFF61 is not. The answer sets family, size,
    // advance and baseline together.
    return Between(code, 0x1100, 0x115F) || (Between(code, 0x2E80, 0xA4CF) && code != 0x303F) ||
           Between(code, 0xAC00, 0xD7A3) || Between(code, 0xF900, 0xFAFF) || Between(code, 0xFE30, 0xFE4F) ||
           Between(code, 0xFF00, 0xFF60) || Between(code, 0xFFE0, 0xFFE6) || Between(code, 0x1F300, 0x1F64F) ||
           Between(code, 0x1F900, 0x1F9FF) || Between(code, 0x20000, 0x3FFFD);
}

const SystemGlyph& SystemGlyphFor(uint32_t code, int scale) {
    static auto* glyphs = new std::map<std::pair<uint32_t, int>, SystemGlyph>;  // as the fonts above
    std::lock_guard<std::mutex> guard(CacheLock());
    auto key = std::make_pair(code, scale);
    auto known = glyphs->find(key);
    // Render runs under the lock because it reaches the font cache and fontconfig. Map nodes do
    // not move on insertion, so references returned earlier stay valid.
    if (known == glyphs->end()) known = glyphs->emplace(key, Render(code, scale)).first;
    return known->second;
}

std::string SystemFontFamilyFor(uint32_t code) {
    std::lock_guard<std::mutex> guard(CacheLock());
    FcPattern* font = FontPatternFor(code);
    FcChar8* family = nullptr;
    // The pattern owns the family name, so the caller gets a copy, or an empty string when no font
    // has the code.
    if (!font || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family) return {};
    return reinterpret_cast<const char*>(family);
}

}  // namespace w16
