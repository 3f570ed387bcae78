// What a printer DC's drawing becomes in the PDF: fills are paths, text is
// text in a scalable font, pictures are images at their own resolution. The
// PDF's user space is the printer's device pixels, so every coordinate is the
// one GDI computed; only text's glyphs come from another font, sized and
// spaced to the cells of the bitmap font that measured it.
//
// A GDI call works out on the drawing thread what it puts on the page (its
// place, clipping, characters) and hands that to the job's page writer as a
// step; the step's Cairo drawing runs on the writer's thread.
#include "internal/code_page.h"
#include "internal/gdi.h"
#include "internal/system_font.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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
// Cairo's largest image side.
constexpr int kLargestImageSide = 32767;

// Where a step may draw: everywhere it draws (no clip needed), or only inside rects.
struct Clip {
    bool needed = false;
    std::vector<IRect> rects;
};

// ---------------------------------------------------------------------------
// On the writer's thread
// ---------------------------------------------------------------------------

void SetSource(cairo_t* cr, uint32_t pixel) {
    cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

void ApplyClip(cairo_t* cr, const Clip& clip) {
    for (const IRect& r : clip.rects) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
}

// A colour's rectangles, filled as one path.
void FillRects(cairo_t* cr, uint32_t color, const std::vector<IRect>& rects) {
    SetSource(cr, color);
    for (const IRect& r : rects) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
}

// The scalable font's faces, made once.
cairo_font_face_t* Face(bool bold) {
    static cairo_font_face_t* const regular =
        cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    static cairo_font_face_t* const heavy =
        cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    return bold ? heavy : regular;
}

// A face of each family, made once and kept for the process; writers of two jobs may ask at once.
cairo_font_face_t* FaceOf(const std::string& family, bool bold) {
    static std::mutex lock;
    static std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces;
    std::lock_guard<std::mutex> guard(lock);
    cairo_font_face_t*& face = faces[{family, bold}];
    if (!face)
        face = cairo_toy_font_face_create(family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                          bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    return face;
}

}  // namespace

// The print font's glyphs as the PDF gets them: each character's glyph and
// its advance at size 1, looked up once a job instead of once a line.
struct PdfCanvas::FontGlyphs {
    struct Glyph {
        unsigned long index = 0;
        double advance = 0;
        bool known = false;
    };
    cairo_scaled_font_t* unit = nullptr;
    std::array<Glyph, 128> ascii{};
    std::unordered_map<uint32_t, Glyph> others;

    FontGlyphs(cairo_t* cr, bool bold) {
        // The same options as the page's text: unhinted, so that advances grow with the size.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_surface_get_font_options(cairo_get_target(cr), options);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, 1, 1);
        cairo_matrix_init_identity(&identity);
        unit = cairo_scaled_font_create(Face(bold), &size, &identity, options);
        cairo_font_options_destroy(options);
    }
    ~FontGlyphs() { cairo_scaled_font_destroy(unit); }
    FontGlyphs(const FontGlyphs&) = delete;
    FontGlyphs& operator=(const FontGlyphs&) = delete;

    const Glyph& Of(uint32_t code) {
        Glyph& g = code < ascii.size() ? ascii[code] : others[code];
        if (g.known) return g;
        g.known = true;
        char bytes[5] = {};
        EncodeUtf8(code, bytes);
        cairo_glyph_t* found = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(unit, 0, 0, bytes, -1, &found, &count, nullptr, nullptr, nullptr) ==
                CAIRO_STATUS_SUCCESS &&
            count > 0) {
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(unit, found, 1, &extents);
            g.index = found[0].index;
            g.advance = extents.x_advance;
        }
        cairo_glyph_free(found);
        return g;
    }
};

PdfCanvas::PdfCanvas() = default;
PdfCanvas::~PdfCanvas() { ForgetCanvasImages(*this); }

void ForgetCanvasImages(PdfCanvas& canvas) {
    for (auto& [key, kept] : canvas.images) cairo_surface_destroy(kept.surface);
    canvas.images.clear();
    canvas.keptPixels = 0;
    if (canvas.lastImage) cairo_surface_destroy(canvas.lastImage);
    canvas.lastImage = nullptr;
    canvas.glyphs[0].reset();
    canvas.glyphs[1].reset();
}

namespace {

// The image of the pixels: one the job already holds when the same picture
// was printed before (a clip's frame on many rows goes into the PDF once),
// else a new one the job keeps, within a bound on what it keeps.
cairo_surface_t* JobImage(PdfCanvas& canvas, const uint32_t* pixels, int width, int height) {
    constexpr size_t kKeptPixels = 1 << 20;  // 4 MiB of images
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::string_view bytes(reinterpret_cast<const char*>(pixels), count * sizeof(uint32_t));
    // The key is made of the size and some pixels spread over the picture; a match is then compared whole.
    constexpr size_t kSampled = 64;
    size_t key = std::hash<size_t>{}(count) ^ (static_cast<size_t>(width) << 1);
    for (size_t i = 0; i < kSampled; ++i) key = key * 1000003 ^ pixels[i * count / kSampled];
    auto found = canvas.images.equal_range(key);
    for (auto it = found.first; it != found.second; ++it) {
        PdfCanvas::KeptImage& kept = it->second;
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
    if (canvas.keptPixels + count > kKeptPixels) {
        for (auto& [k, kept] : canvas.images) cairo_surface_destroy(kept.surface);
        canvas.images.clear();
        canvas.keptPixels = 0;
    }
    canvas.images.emplace(key, PdfCanvas::KeptImage{width, height, std::string(bytes), image});
    canvas.keptPixels += count;
    return image;
}

struct PictureStep {
    IRect target;
    Pixels pixels;
    int width;
    int height;
    bool mirrorX;
    bool mirrorY;
    bool repeat;
    bool shown;  // false: nothing of it is inside the clipping, yet it becomes the image printed last
    Clip clip;
};

void DrawPicture(PdfCanvas& canvas, const PictureStep& p) {
    cairo_t* cr = canvas.cr;
    cairo_surface_t* image = p.repeat && canvas.lastImage ? canvas.lastImage
                                                          : JobImage(canvas, p.pixels->data(), p.width, p.height);
    if (image != canvas.lastImage) {
        if (canvas.lastImage) cairo_surface_destroy(canvas.lastImage);
        canvas.lastImage = image ? cairo_surface_reference(image) : nullptr;
    }
    if (!image || !p.shown) return;
    cairo_save(cr);
    if (p.clip.needed) ApplyClip(cr, p.clip);
    // The image's pixels stretched over the target, turned round where the blit mirrors.
    const IRect& t = p.target;
    cairo_translate(cr, p.mirrorX ? t.right : t.left, p.mirrorY ? t.bottom : t.top);
    cairo_scale(cr, (p.mirrorX ? -1.0 : 1.0) * t.Width() / p.width, (p.mirrorY ? -1.0 : 1.0) * t.Height() / p.height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct TextStep {
    double x;  // the first cell's left edge
    double baseline;
    double size;
    bool bold;
    uint32_t ink;
    std::vector<uint32_t> codes;
    std::vector<int> advances;
    int total;                          // the cells' width
    bool cellByCell;                    // the caller placed each character (ExtTextOut's dx)
    std::vector<std::string> families;  // when the print font lacks some character: each one's family
    int underline;                      // its thickness; 0 for none
    Clip clip;
};

// A line that needs more than one font: each character in its own cell, from the font that has it.
void ShowByCharacter(cairo_t* cr, const TextStep& t) {
    double x = t.x;
    for (size_t i = 0; i < t.codes.size(); ++i) {
        char bytes[5] = {};
        EncodeUtf8(t.codes[i], bytes);
        cairo_set_font_face(cr, FaceOf(t.families[i], t.bold));
        cairo_set_font_size(cr, t.size);
        cairo_move_to(cr, x, t.baseline);
        cairo_show_text(cr, bytes);
        x += t.advances[i];
    }
}

// A line in the print font, which keeps its own spacing, narrowed or widened
// to end where the last cell ends.
void ShowInPrintFont(PdfCanvas& canvas, const TextStep& t) {
    cairo_t* cr = canvas.cr;
    std::unique_ptr<PdfCanvas::FontGlyphs>& font = canvas.glyphs[t.bold ? 1 : 0];
    if (!font) font = std::make_unique<PdfCanvas::FontGlyphs>(cr, t.bold);
    const size_t n = t.codes.size();
    std::vector<cairo_glyph_t> glyphs(n);
    std::vector<cairo_text_cluster_t> clusters(n);
    std::string utf8;
    double natural = 0;
    for (size_t i = 0; i < n; ++i) {
        const PdfCanvas::FontGlyphs::Glyph& g = font->Of(t.codes[i]);
        glyphs[i] = {g.index, natural * t.size, t.baseline};
        natural += g.advance;
        char bytes[4];
        const int length = EncodeUtf8(t.codes[i], bytes);
        utf8.append(bytes, static_cast<size_t>(length));
        clusters[i] = {length, 1};
    }
    natural *= t.size;
    // In steps of 1/128, so that lines share a few scaled fonts rather than each making its own.
    double stretch = natural > 0 ? std::clamp(t.total / natural, kNarrowest, kWidest) : 1.0;
    stretch = std::round(stretch * kStretchSteps) / kStretchSteps;
    double cell = t.x;
    for (size_t i = 0; i < n; ++i) {
        if (t.cellByCell) {
            glyphs[i].x = cell;
            cell += t.advances[i];
        } else {
            glyphs[i].x = t.x + glyphs[i].x * stretch;
        }
    }
    cairo_set_font_face(cr, Face(t.bold));
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.size * stretch, 0, 0, t.size, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(n),
                           clusters.data(), static_cast<int>(n), cairo_text_cluster_flags_t{});
}

void DrawTextStep(PdfCanvas& canvas, const TextStep& t) {
    cairo_t* cr = canvas.cr;
    if (t.clip.needed) {
        cairo_save(cr);
        ApplyClip(cr, t.clip);
    }
    SetSource(cr, t.ink);
    if (!t.families.empty()) {
        ShowByCharacter(cr, t);
    } else {
        ShowInPrintFont(canvas, t);
    }
    if (t.underline > 0) {
        cairo_rectangle(cr, t.x, t.baseline, t.total, t.underline);
        cairo_fill(cr);
    }
    if (t.clip.needed) cairo_restore(cr);
}

// ---------------------------------------------------------------------------
// On the drawing thread
// ---------------------------------------------------------------------------

PrintJob* Page(DeviceContext* dc) {
    PrintJob* job = dc->job.get();
    if (!job || !job->started || !job->writer) return nullptr;
    job->pageDirty = true;
    return job;
}

// Fills of one colour gather into one path, handed over when something else
// is drawn: the PDF gets one operation for a waveform, not one a column.
void FillGathered(PrintJob& job) {
    if (!job.gathering) return;
    job.writer->Add([color = job.gatheredColor, rects = std::move(job.gathered)](PdfCanvas& canvas) {
        FillRects(canvas.cr, color, rects);
    });
    job.gathered.clear();
    job.gathering = false;
}

// The DC's clipping within box (surface coordinates); false when nothing of
// box may be drawn. What is drawn lies inside box when `within` is set: a
// box wholly inside the DC's clipping then needs no clip path.
bool ClipFor(DeviceContext* dc, const IRect& box, bool within, Clip* clip) {
    std::vector<IRect> parts;
    long long area = 0;
    DcClip(dc).ForEachRectIn(box, [&](const IRect& r) {
        parts.push_back(r);
        area += static_cast<long long>(r.Width()) * r.Height();
    });
    if (parts.empty()) return false;
    if (within && area == static_cast<long long>(box.Width()) * box.Height()) return true;
    clip->needed = true;
    clip->rects = std::move(parts);
    return true;
}

// The family that draws a character: the scalable font's own where it has the
// character, else the system font that has it (an ideograph, an emoji).
std::string FamilyFor(uint32_t code) {
    if (code < 0x80) return kFontFamily;
    std::string family = SystemFontFamilyFor(code);
    return family.empty() ? std::string(kFontFamily) : family;
}

// Each character's family when some character needs a font other than the print font's; else none.
std::vector<std::string> OtherFamilies(const std::vector<uint32_t>& codes) {
    bool needed = false;
    for (uint32_t c : codes) needed = needed || (c >= 0x80 && FamilyFor(c) != kFontFamily);
    std::vector<std::string> families;
    if (needed)
        for (uint32_t c : codes) families.push_back(FamilyFor(c));
    return families;
}

}  // namespace

void PrinterFill(DeviceContext* dc, const IRect& r, uint32_t pixel) {
    PrintJob* page = Page(dc);
    if (!page || r.Empty()) return;
    PrintJob& job = *page;
    if (job.gathering && job.gatheredColor != pixel) FillGathered(job);
    if (!job.gathering) {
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
    if (job.writer) FillGathered(job);
}

bool PrinterImage(DeviceContext* dc, const IRect& deviceRect, Pixels pixels, int width, int height, bool mirrorX,
                  bool mirrorY, bool repeat) {
    if (dc->job) dc->job->lastPicture.shape.clear();  // StretchDIBits notes its bits again when this answers true
    PrintJob* job = Page(dc);
    if (!job || deviceRect.Empty() || !pixels || width <= 0 || height <= 0 || width > kLargestImageSide ||
        height > kLargestImageSide || pixels->size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    PrepareDc(dc);
    PictureStep step{deviceRect.Offset(dc->originX, dc->originY), std::move(pixels), width, height, mirrorX, mirrorY,
                     repeat, false, {}};
    step.shown = ClipFor(dc, step.target, true, &step.clip);
    FillGathered(*job);
    job->writer->Add([step = std::move(step)](PdfCanvas& canvas) { DrawPicture(canvas, step); });
    return true;
}

void PrinterText(DeviceContext* dc, int x, int y, const std::vector<Character>& characters,
                 const std::vector<int>& advances, const FontMetrics& f, uint32_t ink, const IRect* clip,
                 bool underline) {
    PrintJob* job = Page(dc);
    if (!job || characters.empty()) return;
    PrepareDc(dc);
    int total = 0;
    for (int a : advances) total += a;
    // Where the glyphs may reach; the clip rectangle cuts it, and a cut box must be clipped to.
    const IRect whole =
        IRect{std::min(x, x + total), y, std::max(x, x + total) + MaxCharWidth(f), y + f.height}.Offset(dc->originX,
                                                                                                        dc->originY);
    const IRect box = clip ? whole.Intersect(clip->Offset(dc->originX, dc->originY)) : whole;
    if (box.Empty()) return;
    TextStep t{};
    if (!ClipFor(dc, box, box == whole, &t.clip)) return;
    t.x = x + dc->originX;
    t.baseline = y + dc->originY + kBaselineRows * f.size;
    t.size = kCapitalRows * f.size / kCapitalHeight;
    t.bold = f.bold;
    t.ink = ink;
    t.codes.reserve(characters.size());
    for (const Character& c : characters) t.codes.push_back(c.code);
    t.advances = advances;
    t.total = total;
    // Advances the caller gave (ExtTextOut's) place each character in its own cell.
    for (size_t i = 0; i < t.codes.size() && !t.cellByCell; ++i)
        t.cellByCell = advances[i] != CharacterWidth(f, t.codes[i]);
    t.families = OtherFamilies(t.codes);
    t.underline = underline ? std::max(1, f.scale) : 0;
    FillGathered(*job);
    job->writer->Add([t = std::move(t)](PdfCanvas& canvas) { DrawTextStep(canvas, t); });
}

}  // namespace w16
