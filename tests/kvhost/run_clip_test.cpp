// A clip that the host adds with message 14 (the `clip` step) starts with the
// times an import gives the same file: a still takes the default duration.
#include "kvhost_run.h"

#include <cairo.h>

namespace {

// Every pixel of a PNG as 0xRRGGBB; empty when it cannot be read.
std::vector<uint32_t> PngPixels(const std::string& path) {
    std::vector<uint32_t> pixels;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(png));
            for (int x = 0; x < width; ++x) pixels.push_back(row[x] & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(png);
    return pixels;
}

class KvhostRunClip : public DemoSessionTest {};

// The row's information cell shows the duration: added and imported, the screens are the same.
TEST_F(KvhostRunClip, AddedByTheHostAFileShowsWhatItsImportShows) {
    for (const char* file : {"poster.bmp", "ambience.wav", "titles.avi"}) {
        SCOPED_TRACE(file);
        const std::string media = std::string("media/") + file;
        KvhostResult added = Run("new\nclip " + media + "\npng added.png\n");
        ASSERT_EQ(added.status, 0) << added.err;
        KvhostResult imported = Run("new\nimport " + media + "\npng imported.png\n");
        ASSERT_EQ(imported.status, 0) << imported.err;
        const std::vector<uint32_t> a = PngPixels(dir_.file("added.png"));
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == PngPixels(dir_.file("imported.png")));
    }
}

}  // namespace
