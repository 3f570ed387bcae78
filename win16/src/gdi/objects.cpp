// GDI objects: pens, brushes, fonts, regions, palettes and bitmaps; the stock
// objects; selecting and deleting. A selected object is not deleted: its
// DeleteObject fails until no DC holds it.
#include "internal/gdi.h"
#include "internal/system.h"

#include <win16/headless.h>

#include <cstddef>
#include <cstring>
#include <unordered_set>

namespace w16 {

namespace {

// The tables for the whole program. The live set holds each handle from NewObject until
// FreeObject, stock objects included, so that teardown and counting can find them.
struct ObjectState {
    std::unordered_set<HGDIOBJ> live;
    // Indexed by the stock object constants, 0 to 16; StockObject checks the same range.
    HGDIOBJ stock[17] = {};
    HBRUSH sysBrushes[kSysColorCount] = {};
    HBITMAP defaultBitmap = 0;
};

ObjectState& State() {
    static ObjectState state;
    return state;
}

// Keeps GetGdiObject from treating a handle of another kind as a GdiObject.
bool IsGdiKind(ObjectKind k) {
    return k == ObjectKind::Pen || k == ObjectKind::Brush || k == ObjectKind::Font || k == ObjectKind::Region ||
           k == ObjectKind::Palette || k == ObjectKind::Bitmap;
}

// Returns null when no handle can be had, after deleting the half-made object, so the live set
// never holds a zero handle. The object belongs to the handle table until FreeObject.
GdiObject* NewObject(ObjectKind kind, bool stock = false) {
    auto* o = new GdiObject;
    o->kind = kind;
    o->stock = stock;
    o->handle = NewHandle(kind, o);
    if (!o->handle) {
        delete o;
        return nullptr;
    }
    State().live.insert(o->handle);
    return o;
}

// The handle is taken out of both tables before the delete, because o->handle is read from the
// object and no lookup may find freed memory.
void FreeObject(GdiObject* o) {
    State().live.erase(o->handle);
    FreeHandle(o->handle);
    delete o;
}

HGDIOBJ StockPen(int style, COLORREF c) {
    GdiObject* o = NewObject(ObjectKind::Pen, true);
    o->penStyle = style;
    o->penWidth = 1;
    o->color = c;
    return o->handle;
}

HGDIOBJ StockBrush(COLORREF c, bool null) {
    GdiObject* o = NewObject(ObjectKind::Brush, true);
    o->color = c;
    o->nullBrush = null;
    return o->handle;
}

HGDIOBJ StockFont() {
    GdiObject* o = NewObject(ObjectKind::Font, true);
    o->font.height = 0;
    o->font.logFont.lfHeight = 12;
    o->font.logFont.lfWeight = FW_NORMAL;
    std::strcpy(o->font.logFont.lfFaceName, "System");
    return o->handle;
}

}  // namespace

// Accepts any GDI kind by asking the table for the handle's kind first. Callers that need one kind
// use the other overload.
GdiObject* GetGdiObject(HGDIOBJ handle) {
    ObjectKind k = KindOf(handle);
    if (!IsGdiKind(k)) return nullptr;
    return Lookup<GdiObject>(handle, k);
}

GdiObject* GetGdiObject(HGDIOBJ handle, ObjectKind kind) { return Lookup<GdiObject>(handle, kind); }

void CreateStockObjects() {
    ObjectState& st = State();
    // This clears the tables without freeing any object, so when objects already exist
    // DestroyAllGdiObjects has to run first.
    st = ObjectState{};
    st.stock[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
    st.stock[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
    st.stock[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
    st.stock[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
    st.stock[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
    st.stock[NULL_BRUSH] = StockBrush(0, true);
    st.stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    st.stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    st.stock[NULL_PEN] = StockPen(PS_NULL, 0);
    HGDIOBJ font = StockFont();
    // One font object serves all of these slots, so their handles compare equal.
    for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, 14, SYSTEM_FIXED_FONT}) st.stock[i] = font;
    GdiObject* palette = NewObject(ObjectKind::Palette, true);
    // The twenty static colours of the system palette.
    const COLORREF statics[20] = {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
                                  RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
                                  RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
                                  RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
                                  RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    for (COLORREF c : statics) palette->palette.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    st.stock[DEFAULT_PALETTE] = palette->handle;
    for (int i = 0; i < kSysColorCount; ++i) {
        GdiObject* b = NewObject(ObjectKind::Brush, true);
        // The index makes BrushPixel ask for the system colour at each fill, so these brushes
        // follow a later colour change; the colour stored below is only the value at creation.
        b->sysColor = i;
        b->color = GetSysColor(i);
        st.sysBrushes[i] = b->handle;
    }
    // The default bitmap is a single monochrome pixel. It has no slot in the stock table and is
    // reached through StockObject(-1).
    GdiObject* bitmap = NewObject(ObjectKind::Bitmap, true);
    bitmap->bitmap = std::make_unique<Surface>(1, 1);
    bitmap->monochrome = true;
    st.defaultBitmap = bitmap->handle;
}

void DestroyAllGdiObjects() {
    // Iterates over a copy because FreeObject erases from the live set, which would invalidate the
    // loop's iterator. Stock and still selected objects are freed as well, so no DC may use its
    // handles afterwards.
    std::unordered_set<HGDIOBJ> all = State().live;
    for (HGDIOBJ h : all)
        if (GdiObject* o = GetGdiObject(h)) FreeObject(o);
    State() = ObjectState{};
}

// Stock objects are left out, so the count is back to 0 once the program has deleted everything it
// created.
int LiveGdiObjectCount() {
    int n = 0;
    for (HGDIOBJ h : State().live)
        if (GdiObject* o = GetGdiObject(h); o && !o->stock) ++n;
    return n;
}

HBRUSH SysColorBrush(int index) {
    if (index < 0 || index >= kSysColorCount) return 0;
    return State().sysBrushes[index];
}

// Index -1 stands for the default bitmap. An index out of range and a slot that was not filled
// both give 0.
HGDIOBJ StockObject(int index) {
    if (index == -1) return State().defaultBitmap;
    if (index < 0 || index > 16) return 0;
    return State().stock[index];
}

// Keeps the count that DeleteObject tests. Each selection has to be balanced by an equal negative
// delta, or the object can never be deleted; a handle that is not a GDI object is ignored.
void NoteSelected(HGDIOBJ handle, int delta) {
    if (GdiObject* o = GetGdiObject(handle)) o->selections += delta;
}

GdiObject* NewGdiObject(ObjectKind kind) { return NewObject(kind); }

}  // namespace w16

using namespace w16;

HGDIOBJ GetStockObject(int object) { return StockObject(object); }

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = GetGdiObject(object);
    if (!o) return FALSE;
    // Deleting a stock object reports success but frees nothing, because its handle is shared by
    // all its users.
    if (o->stock) return TRUE;
    if (o->selections > 0) return FALSE;
    // Written after the refusals, so that only real deletions appear, and before FreeObject,
    // because o->kind is gone afterwards.
    if (JournalOn()) JournalLine("DeleteObject(%s=%u)", JournalKindName(o->kind), object);
    FreeObject(o);
    return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    GdiObject* o = NewObject(ObjectKind::Pen);
    if (!o) return 0;
    // A style beyond PS_NULL falls back to solid: PS_INSIDEFRAME, which is 6, draws as PS_SOLID.
    o->penStyle = (style >= PS_SOLID && style <= PS_NULL) ? style : PS_SOLID;
    o->penWidth = width < 0 ? 0 : width;
    o->color = color;
    return o->handle;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiObject* o = NewObject(ObjectKind::Brush);
    if (!o) return 0;
    o->color = color;
    return o->handle;
}

// Keeps the full LOGFONT and also works out the height, bold and underline values stored beside
// it. The bold threshold is (400 + 700) / 2 = 550, so weight 600 is bold and 500 is not.
HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    GdiObject* o = NewObject(ObjectKind::Font);
    if (!o) return 0;
    o->font.logFont = *font;
    // The caller's face name may fill the array without a terminator, so the last byte is forced
    // to zero.
    o->font.logFont.lfFaceName[sizeof(o->font.logFont.lfFaceName) - 1] = 0;
    o->font.height = font->lfHeight;
    // The nearest of the two weights.
    o->font.bold = font->lfWeight >= (FW_NORMAL + FW_BOLD) / 2;
    o->font.underline = font->lfUnderline != 0;
    return o->handle;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // The structure was zeroed, so copying at most one byte less than the array leaves a
    // terminator even when the name is cut. A null name leaves it empty.
    if (faceName) std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 1024) return 0;
    GdiObject* o = NewObject(ObjectKind::Palette);
    if (!o) return 0;
    // The entries run past the one the structure declares.
    const auto* entries = reinterpret_cast<const PALETTEENTRY*>(reinterpret_cast<const BYTE*>(palette) +
                                                                offsetof(LOGPALETTE, palPalEntry));
    // The entries are copied, so the caller may free its structure afterwards. Its memory must
    // really hold palNumEntries entries, as the count is all that bounds the read.
    o->palette.assign(entries, entries + palette->palNumEntries);
    return o->handle;
}
