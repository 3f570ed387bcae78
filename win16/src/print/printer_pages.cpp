// What a printer DC's drawing becomes in the PDF: fills are paths, text is
// text in a scalable font, pictures are images at their own resolution. The
// PDF's user space is the printer's device pixels, so every coordinate is the
// one GDI computed; only text's glyphs come from another font, sized and
// spaced to the cells of the bitmap font that measured it.
#include "internal/code_page.h"
#include "internal/gdi.h"
#include "internal/system_font.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace w16 {

namespace {

// The base font's geometry in its own pixels (font.cpp): the baseline below
// row 9 of 12, capitals 7 rows high.
constexpr double kBaselineRows = 9;
constexpr double kCapitalRows = 7;
// The scalable font and its capital height as a fraction of its size.
constexpr char kFontFamily[] = "DejaVu Sans";
constexpr double kCapitalHeight = 0.729;
// How far a line of text may be narrowed or widened to end where its cells end.
constexpr double kNarrowest = 0.5;
constexpr double kWidest = 2.0;
constexpr double kStretchSteps = 128;

cairo_t* Page(DeviceContext* dc) {
    PrintJob* job = dc->job.get();
    if (!job || !job->started || !job->cr) return nullptr;
    job->pageDirty = true;
    return job->cr;
}

// Fills of one colour in a row gather into one path, filled when something
// else is drawn: the PDF gets one operation for a waveform, not one a column.
void FillGathered(PrintJob& job) {
    if (!job.gathering) return;
    for (const IRect& r : job.gathered) cairo_rectangle(job.cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(job.cr);
    job.gathered.clear();
    job.gathering = false;
}

// The scalable font's faces, made once.
cairo_font_face_t* Face(bool bold) {
    static cairo_font_face_t* const regular =
        cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    static cairo_font_face_t* const heavy =
        cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    return bold ? heavy : regular;
}

// The family that draws a character: the scalable font's own where it has the
// character, else the system font that has it (an ideograph, an emoji).
std::string FamilyFor(uint32_t code) {
    if (code < 0x80) return kFontFamily;
    std::string family = SystemFontFamilyFor(code);
    return family.empty() ? std::string(kFontFamily) : family;
}

bool NeedsOtherFonts(const std::vector<uint32_t>& codes) {
    for (uint32_t c : codes) {
        if (c >= 0x80 && FamilyFor(c) != kFontFamily) return true;
    }
    return false;
}

// A face of each family, made once and kept for the process.
cairo_font_face_t* FaceOf(const std::string& family, bool bold) {
    static std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces;
    cairo_font_face_t*& face = faces[{family, bold}];
    if (!face)
        face = cairo_toy_font_face_create(family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                          bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    return face;
}

// A line that needs more than one font: each character in its own cell, from the font that has it.
void ShowByCharacter(cairo_t* cr, const std::vector<uint32_t>& codes, const std::vector<int>& advances, double x,
                     double baseline, double size, bool bold) {
    for (size_t i = 0; i < codes.size(); ++i) {
        char bytes[5] = {};
        EncodeUtf8(codes[i], bytes);
        cairo_set_font_face(cr, FaceOf(FamilyFor(codes[i]), bold));
        cairo_set_font_size(cr, size);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, bytes);
        x += i < advances.size() ? advances[i] : 0;
    }
}

void SetSource(cairo_t* cr, uint32_t pixel) {
    cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

// Clips cr to the DC's clipping within box (surface coordinates); false when
// nothing of box may be drawn. What is drawn lies inside box when `within`
// is set: a box wholly inside the DC's clipping then needs no clip path.
bool ClipTo(cairo_t* cr, DeviceContext* dc, const IRect& box, bool within = false) {
    const Region& clip = DcClip(dc);
    if (!clip.Intersects(box)) return false;
    Region inside(box);
    inside &= clip;
    if (within && inside == Region(box)) return true;
    inside.ForEachRect([&](const IRect& r) { cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height()); });
    cairo_clip(cr);
    return true;
}

// The text as UTF-8 and its characters: a stray byte is a Windows-1252 character.
std::string Utf8Of(const char* text, int count, std::vector<uint32_t>* codes) {
    std::string out;
    for (const char* p = text; p < text + count;) {
        const Character c = DecodeCharacter(p, text + count);
        char bytes[4];
        out.append(bytes, static_cast<size_t>(EncodeUtf8(c.code, bytes)));
        codes->push_back(c.code);
        p += c.length;
    }
    return out;
}

// The image of the pixels: one the job already holds when the same picture
// was printed before (a clip's frame on many rows goes into the PDF once),
// else a new one the job keeps, within a bound on what it keeps.
cairo_surface_t* JobImage(PrintJob& job, const uint32_t* pixels, int width, int height) {
    constexpr size_t kKeptPixels = 1 << 20;  // 4 MiB of images
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::string_view bytes(reinterpret_cast<const char*>(pixels), count * sizeof(uint32_t));
    // The key is made of the size and some pixels spread over the picture; a match is then compared whole.
    constexpr size_t kSampled = 64;
    size_t key = std::hash<size_t>{}(count) ^ (static_cast<size_t>(width) << 1);
    for (size_t i = 0; i < kSampled; ++i) key = key * 1000003 ^ pixels[i * count / kSampled];
    auto found = job.images.equal_range(key);
    for (auto it = found.first; it != found.second; ++it) {
        PrintJob::KeptImage& kept = it->second;
        if (kept.width == width && kept.height == height && kept.pixels == bytes) return kept.surface;
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    const int stride = cairo_image_surface_get_stride(image) / 4;
    for (int y = 0; y < height; ++y)
        std::copy(pixels + static_cast<size_t>(y) * width, pixels + static_cast<size_t>(y + 1) * width,
                  data + static_cast<size_t>(y) * stride);
    cairo_surface_mark_dirty(image);
    if (job.keptPixels + count > kKeptPixels) {
        for (auto& [k, kept] : job.images) cairo_surface_destroy(kept.surface);
        job.images.clear();
        job.keptPixels = 0;
    }
    job.images.emplace(key, PrintJob::KeptImage{width, height, std::string(bytes), image});
    job.keptPixels += count;
    return image;
}

}  // namespace

void PrinterFill(DeviceContext* dc, const IRect& r, uint32_t pixel) {
    cairo_t* cr = Page(dc);
    if (!cr || r.Empty()) return;
    PrintJob& job = *dc->job;
    if (job.gathering && job.gatheredColor != pixel) FillGathered(job);
    if (!job.gathering) {
        SetSource(cr, pixel);
        job.gathering = true;
        job.gatheredColor = pixel;
    }
    // A rectangle that continues the last one along its row or column joins it.
    if (!job.gathered.empty()) {
        IRect& last = job.gathered.back();
        if (last.top == r.top && last.bottom == r.bottom && r.left <= last.right && r.right >= last.left) {
            last.left = std::min(last.left, r.left);
            last.right = std::max(last.right, r.right);
            return;
        }
        if (last.left == r.left && last.right == r.right && r.top <= last.bottom && r.bottom >= last.top) {
            last.top = std::min(last.top, r.top);
            last.bottom = std::max(last.bottom, r.bottom);
            return;
        }
    }
    job.gathered.push_back(r);
}

void FinishPrinterDrawing(PrintJob& job) {
    if (job.cr) FillGathered(job);
}

bool PrinterImage(DeviceContext* dc, const IRect& deviceRect, const uint32_t* pixels, int width, int height,
                  bool mirrorX, bool mirrorY, bool repeat) {
    if (dc->job) dc->job->lastPicture.shape.clear();  // StretchDIBits notes its bits again when this answers true
    cairo_t* cr = Page(dc);
    if (!cr || deviceRect.Empty() || width <= 0 || height <= 0) return false;
    PrintJob& job = *dc->job;
    cairo_surface_t* image = repeat && job.lastImage ? job.lastImage : JobImage(job, pixels, width, height);
    if (!image) return false;
    if (image != job.lastImage) {
        if (job.lastImage) cairo_surface_destroy(job.lastImage);
        job.lastImage = cairo_surface_reference(image);
    }
    PrepareDc(dc);
    const IRect target = deviceRect.Offset(dc->originX, dc->originY);
    FillGathered(job);
    cairo_save(cr);
    if (ClipTo(cr, dc, target, true)) {
        // The image's pixels stretched over the target, turned round where the blit mirrors.
        cairo_translate(cr, mirrorX ? target.right : target.left, mirrorY ? target.bottom : target.top);
        cairo_scale(cr, (mirrorX ? -1.0 : 1.0) * target.Width() / width, (mirrorY ? -1.0 : 1.0) * target.Height() / height);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    return true;
}

void PrinterText(DeviceContext* dc, int x, int y, const char* text, int count, const std::vector<int>& advances,
                 const FontMetrics& f, uint32_t ink, const IRect* clip, bool underline) {
    cairo_t* cr = Page(dc);
    if (!cr || count <= 0) return;
    PrepareDc(dc);
    int total = 0;
    for (int a : advances) total += a;
    // Where the glyphs may reach; the clip rectangle cuts it, and a cut box must be clipped to.
    const IRect whole =
        IRect{std::min(x, x + total), y, std::max(x, x + total) + MaxCharWidth(f), y + f.height}.Offset(dc->originX,
                                                                                                        dc->originY);
    const IRect box = clip ? whole.Intersect(clip->Offset(dc->originX, dc->originY)) : whole;
    if (box.Empty()) return;
    FillGathered(*dc->job);
    cairo_save(cr);
    if (!ClipTo(cr, dc, box, box == whole)) {
        cairo_restore(cr);
        return;
    }
    SetSource(cr, ink);
    cairo_set_font_face(cr, Face(f.bold));
    const double size = kCapitalRows * f.size / kCapitalHeight;
    cairo_set_font_size(cr, size);

    std::vector<uint32_t> codes;
    const std::string utf8 = Utf8Of(text, count, &codes);
    const int characters = static_cast<int>(codes.size());
    const double originX = x + dc->originX;
    const double baseline = y + dc->originY + kBaselineRows * f.size;
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    if (NeedsOtherFonts(codes)) {
        ShowByCharacter(cr, codes, advances, originX, baseline, size, f.bold);
    } else if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), originX, baseline, utf8.c_str(),
                                         static_cast<int>(utf8.size()), &glyphs, &glyphCount, &clusters, &clusterCount,
                                         &flags) == CAIRO_STATUS_SUCCESS) {
        // The line keeps the font's own spacing, narrowed or widened to end where its last cell ends.
        cairo_text_extents_t natural;
        cairo_scaled_font_glyph_extents(cairo_get_scaled_font(cr), glyphs, glyphCount, &natural);
        // In steps of 1/128, so that lines share a few scaled fonts rather than each making its own.
        double stretch = natural.x_advance > 0 ? std::clamp(total / natural.x_advance, kNarrowest, kWidest) : 1.0;
        stretch = std::round(stretch * kStretchSteps) / kStretchSteps;
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, size * stretch, 0, 0, size, 0, 0);
        cairo_set_font_matrix(cr, &matrix);
        for (int i = 0; i < glyphCount; ++i) glyphs[i].x = originX + (glyphs[i].x - originX) * stretch;
        // Advances the caller gave (ExtTextOut's) place each character in its own cell.
        bool given = false;
        for (int i = 0; i < characters && !given; ++i)
            given = advances[static_cast<size_t>(i)] != CharacterWidth(f, codes[static_cast<size_t>(i)]);
        if (given && glyphCount == characters) {
            double cell = originX;
            for (int i = 0; i < characters; ++i) {
                glyphs[i].x = cell;
                cell += advances[static_cast<size_t>(i)];
            }
        }
        cairo_show_text_glyphs(cr, utf8.c_str(), static_cast<int>(utf8.size()), glyphs, glyphCount, clusters,
                               clusterCount, flags);
        cairo_glyph_free(glyphs);
        cairo_text_cluster_free(clusters);
    }
    if (underline) {
        cairo_rectangle(cr, originX, baseline, total, std::max(1, f.scale));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace w16
