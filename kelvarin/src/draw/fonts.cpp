// Host-owned fonts on the bitmap font of win16: the normal font, a bold one
// for names and emphasis, and a title font twice their height for paper.
#include "draw/fonts.h"

#include <kelvarin/kelvarin.h>

#include <initializer_list>

namespace kv {

namespace {

constexpr int kLineFontHeight = 12;
constexpr int kTitleFontHeight = 24;

struct Fonts {
    HFONT normal = 0;
    HFONT bold = 0;
    HFONT title = 0;
};
Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

HFONT Make(int height, int weight) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "System");
}

}  // namespace

void MakeFonts() {
    Fonts& f = TheFonts();
    if (!f.normal) f.normal = Make(kLineFontHeight, FW_NORMAL);
    if (!f.bold) f.bold = Make(kLineFontHeight, FW_BOLD);
    if (!f.title) f.title = Make(kTitleFontHeight, FW_BOLD);
}

void DeleteFonts() {
    Fonts& f = TheFonts();
    for (HFONT* font : {&f.normal, &f.bold, &f.title}) {
        if (*font) DeleteObject(*font);
        *font = 0;
    }
}

}  // namespace kv

HFONT HostGetFont(int16_t kind) {
    const kv::Fonts& f = kv::TheFonts();
    switch (kind) {
    case kFontName:
    case kFontNameEmphasised:
    case kFontEmphasised:
        return f.bold;
    default: return f.normal;
    }
}

HFONT HostGetPrinterFont(HDC) { return kv::TheFonts().title; }
