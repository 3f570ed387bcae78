// Pixel surfaces, the screen, and PNG export.
#include "internal/gdi.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <memory>

namespace w16 {

// Sizes of zero or less become 1, so a surface has at least one pixel.
Surface::Surface(int w, int h) : width(w > 0 ? w : 1), height(h > 0 ? h : 1) {
    cairo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo wants a flush before its pixels are accessed directly.
    cairo_surface_flush(cairo);
    pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(cairo));
    // Cairo gives the stride in bytes and may pad rows; dividing by 4 turns it into pixels, the
    // unit Get and Set index with.
    stride = cairo_image_surface_get_stride(cairo) / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[y * stride + x] = 0;
}

Surface::~Surface() {
    // The pixel memory belongs to the Cairo surface, so the pixels pointer ends with it.
    if (cairo) cairo_surface_destroy(cairo);
}

namespace {
// Returns the owning pointer by reference, so that callers can replace or reset the one screen.
std::unique_ptr<Surface>& Screen() {
    static std::unique_ptr<Surface> screen;
    return screen;
}

bool WritePng(cairo_surface_t* surface, const std::string& path) {
    // Drawing writes pixels behind Cairo's back; this makes it drop anything it has cached before
    // reading them.
    cairo_surface_mark_dirty(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
}  // namespace

Surface* ScreenSurface() { return Screen().get(); }
void CreateScreen(int width, int height) {
    Screen() = std::make_unique<Surface>(width, height);
    // Must come before NoteDrawn, which ignores surfaces that do not track damage. Noting the full
    // bounds makes the first TakeScreenDamage cover the whole screen.
    Screen()->tracksDamage = true;
    Screen()->NoteDrawn(Screen()->Bounds());
}

bool ReplaceScreen(int width, int height) {
    // Needs an existing screen, and a refused size leaves that one as it was.
    if (!Screen() || width <= 0 || height <= 0 || width > kLargestScreen || height > kLargestScreen) return false;
    auto next = std::make_unique<Surface>(width, height);
    next->tracksDamage = true;
    const Surface& old = *Screen();
    // Copies only the shared part: going from 640x480 to 800x400 keeps 640x400 pixels, and the new
    // columns stay zero.
    for (int y = 0; y < height && y < old.height; ++y)
        for (int x = 0; x < width && x < old.width; ++x) next->Set(x, y, old.Get(x, y));
    next->NoteDrawn(next->Bounds());
    // The old surface dies here, after its last read. Pointers obtained earlier from ScreenSurface
    // or ScreenImage no longer hold.
    Screen() = std::move(next);
    return true;
}
void DestroyScreen() { Screen().reset(); }

std::vector<RECT> TakeScreenDamage() {
    std::vector<RECT> out;
    if (!Screen()) return out;
    // Take also clears the damage, so a second call with no drawing in between returns nothing.
    for (const IRect& r : Screen()->damage.Take()) out.push_back(ToRECT(r));
    return out;
}

ScreenPixels ScreenImage() {
    Surface* s = ScreenSurface();
    if (!s) return {};
    return {s->pixels, s->width, s->height, s->stride};
}

int ScreenWidth() { return Screen() ? Screen()->width : 0; }
int ScreenHeight() { return Screen() ? Screen()->height : 0; }

COLORREF ScreenPixel(int x, int y) {
    Surface* s = ScreenSurface();
    // A point outside the screen gives 0, which is also the value of a black pixel.
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0;
    return ColorFromPixel(s->Get(x, y));
}

bool SaveScreenPng(const std::string& path) {
    Surface* s = ScreenSurface();
    return s && WritePng(s->cairo, path);
}

bool SaveWindowPng(HWND window, const std::string& path) {
    Surface* s = ScreenSurface();
    Window* w = GetWindowRecord(window);
    if (!s || !w) return false;
    // Only the part on the screen is saved. A window from (-10, 5) to (50, 45) yields a 50x40
    // image, drawn with an offset of (0, -5). The pixels come from the screen, so whatever covers
    // the window is in the picture.
    IRect r = WindowRectScreen(w).Intersect(s->Bounds());
    if (r.Empty()) return false;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.Width(), r.Height());
    cairo_t* cr = cairo_create(out);
    cairo_surface_mark_dirty(s->cairo);
    cairo_set_source_surface(cr, s->cairo, -r.left, -r.top);
    // SOURCE copies the pixels as they are instead of blending them over the new image.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool ok = WritePng(out, path);
    cairo_surface_destroy(out);
    return ok;
}

}  // namespace w16
