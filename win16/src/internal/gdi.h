// GDI's records and the drawing primitives its parts and the window manager
// share. Drawing happens in device pixels: raster devices (the screen and
// memory bitmaps) are written pixel by pixel, so raster operations and
// clipping are exact; a printer turns the same pixel rectangles into PDF.
#pragma once

#include "internal/code_page.h"
#include "internal/damage.h"
#include "internal/handles.h"
#include "internal/region.h"

#include <win16/windows.h>

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace w16 {

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

// A 32-bit RGB image (Cairo RGB24); a pixel is 0x00RRGGBB.
struct Surface {
    cairo_surface_t* cairo = nullptr;
    int width = 0;
    int height = 0;
    uint32_t* pixels = nullptr;
    int stride = 0;  // in pixels
    bool tracksDamage = false;  // the screen: what is drawn is noted for the presenter
    Damage damage;

    Surface(int w, int h);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    uint32_t Get(int x, int y) const { return pixels[y * stride + x] & 0xFFFFFF; }
    void Set(int x, int y, uint32_t v) { pixels[y * stride + x] = v & 0xFFFFFF; }
    IRect Bounds() const { return {0, 0, width, height}; }
    void NoteDrawn(const IRect& r) {
        if (tracksDamage) damage.Add(r);
    }
};

Surface* ScreenSurface();
void CreateScreen(int width, int height);
// A screen of the new size keeping the pixels both share; false when the size is refused.
bool ReplaceScreen(int width, int height);
void DestroyScreen();

constexpr uint32_t PixelFromColor(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF ColorFromPixel(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

struct FontSpec {
    int height = 0;   // as CreateFont was asked, logical units
    bool bold = false;
    bool underline = false;
    LOGFONT logFont{};
};

struct GdiObject {
    ObjectKind kind = ObjectKind::None;
    HGDIOBJ handle = 0;
    bool stock = false;
    int selections = 0;        // DC states (current and saved) that hold it
    bool deletePending = false;
    // Pens and brushes.
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF color = 0;
    bool nullBrush = false;
    int sysColor = -1;         // brushes that follow a system colour
    // Fonts, regions, palettes, bitmaps.
    FontSpec font;
    Region region;
    std::vector<PALETTEENTRY> palette;
    std::unique_ptr<Surface> bitmap;
    bool monochrome = false;
};

GdiObject* GetGdiObject(HGDIOBJ handle);  // null for anything but a live GDI object
GdiObject* GetGdiObject(HGDIOBJ handle, ObjectKind kind);
void CreateStockObjects();
void DestroyAllGdiObjects();
int LiveGdiObjectCount();   // stock objects excluded
HBRUSH SysColorBrush(int index);
HGDIOBJ StockObject(int index);
void NoteSelected(HGDIOBJ handle, int delta);
GdiObject* NewGdiObject(ObjectKind kind);  // not stock, counted in the census

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

enum class DcKind { Client, WindowFrame, Screen, Memory, Printer };

// What a job's PDF is drawn with, on its page writer's thread: the Cairo
// context, the pictures already in the document and the glyphs of the print
// font (printer_pages.cpp).
struct PdfCanvas {
    cairo_t* cr = nullptr;  // in device pixels
    struct KeptImage {
        int width;
        int height;
        std::string pixels;
        cairo_surface_t* surface;
    };
    std::unordered_multimap<size_t, KeptImage> images;  // by a hash of their pixels
    size_t keptPixels = 0;
    cairo_surface_t* lastImage = nullptr;  // the image drawn last (a reference of its own)
    struct FontGlyphs;
    std::unique_ptr<FontGlyphs> glyphs[2];  // regular and bold
    PdfCanvas();
    ~PdfCanvas();  // forgets the images and glyphs, not the context
};
void ForgetCanvasImages(PdfCanvas& canvas);

// One piece of a page's drawing, made on the drawing thread and drawn on the writer's.
using PageStep = std::function<void(PdfCanvas&)>;

// Writes a job's pages into its PDF on a thread of its own, so that the next
// page is drawn while Cairo writes out this one; at most one finished page
// waits for it. Without a thread (none could start) a page is written as it
// ends. `endPage` ends a page on the writer's thread; false when it failed.
class PageWriter {
public:
    PageWriter(PdfCanvas& canvas, std::function<bool()> endPage);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    void Add(PageStep step);  // to the page being drawn
    bool EndPage();           // hands the page over; false once a page could not be written
    bool Finish();            // draws what is left and stops; false when a page could not be written
    void Cancel();            // drops what is not yet written and stops

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
    std::vector<PageStep> page_;
};

// A picture's pixels, shared by the drawing and the writer's threads.
using Pixels = std::shared_ptr<const std::vector<uint32_t>>;

// A document being printed by a printer DC. Its pages are drawn into the
// PDF: fills as paths, text as text, pictures as images.
struct PrintJob {
    ABORTPROC abortProc = nullptr;
    cairo_surface_t* surface = nullptr;
    PdfCanvas canvas;                     // the writer's while it runs
    std::unique_ptr<PageWriter> writer;  // while the job runs
    std::string path;
    std::string temporaryPath;  // a unique name beside path, renamed over it by EndDoc
    int fd = -1;                // the temporary file
    bool writeFailed = false;   // the writer's while it runs
    int pages = 0;
    bool pageDirty = false;
    bool started = false;
    bool aborted = false;
    // Fills of one colour not yet handed to the writer (printer_pages.cpp).
    bool gathering = false;
    uint32_t gatheredColor = 0;
    std::vector<IRect> gathered;
    // Bytes on their way to the file, written in large pieces.
    std::string pending;
    // The last picture StretchDIBits converted: its bits as given, and as pixels.
    struct LastPicture {
        std::vector<int> shape;
        std::vector<uint32_t> colors;
        std::string bits;
        Pixels pixels;
    } lastPicture;
};

struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;
    HPALETTE palette = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int posX = 0;
    int posY = 0;
    int mapMode = MM_TEXT;
    int winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    int vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    bool hasClip = false;
    Region clip;  // device coordinates
};

struct DeviceContext {
    HDC handle = 0;
    DcKind kind = DcKind::Client;
    HWND window = 0;
    bool fromBeginPaint = false;
    bool ownDC = false;          // CS_OWNDC: lives with its window
    bool counted = true;         // in the census
    DcState s;
    std::vector<DcState> saved;
    bool hasPaintRegion = false;
    Region paintRegion;          // device coordinates
    std::unique_ptr<PrintJob> job;
    int printerWidth = 0;        // printer page, device pixels
    int printerHeight = 0;
    int printerDpi = 72;
    // Cached placement on the surface.
    uint32_t cacheGeneration = 0xFFFFFFFF;
    int originX = 0;
    int originY = 0;
    Region cachedClip;           // surface coordinates
    IRect cachedClipBox;         // its bounds, for quick rejection of what lies outside
    uint32_t visGeneration = 0xFFFFFFFF;
    Region cachedVisible;        // the window's visible region, before the DC's own clipping
};

DeviceContext* GetDcRecord(HDC dc);
// A DC for a window (client area or whole window) or, for 0, the screen. Not counted
// in the census when internal.
DeviceContext* NewWindowDc(HWND hwnd, DcKind kind, bool internal);
void FreeDc(DeviceContext* dc);
void DestroyAllDcs();
void DestroyWindowDcs(HWND hwnd);
int LiveDcCount();

// The surface a raster DC draws into (null for printers and unprepared DCs).
Surface* DcSurface(DeviceContext* dc);
// Where the DC's device origin lies on its surface, and what it may touch there.
void PrepareDc(DeviceContext* dc);
const Region& DcClip(DeviceContext* dc);   // surface coordinates; PrepareDc first
// Whether a device rectangle (relative to the DC's origin) may touch anything the DC may draw; PrepareDc first.
bool MayTouch(const DeviceContext* dc, const IRect& deviceRect);
bool IsPrinterDc(const DeviceContext* dc);

// Logical to device and back.
int LogicalToDeviceX(const DcState& s, int x);
int LogicalToDeviceY(const DcState& s, int y);
int DeviceToLogicalX(const DcState& s, int x);
int DeviceToLogicalY(const DcState& s, int y);
IRect LogicalToDeviceRect(const DcState& s, int l, int t, int r, int b);  // normalised
int DeviceLengthX(const DcState& s, int len);
int DeviceLengthY(const DcState& s, int len);

uint32_t ResolveColor(DeviceContext* dc, COLORREF c);
// A brush's colour; false for the null brush or no brush. COLOR_x + 1 names a system colour.
bool BrushPixel(DeviceContext* dc, HBRUSH brush, uint32_t* out);

// ---------------------------------------------------------------------------
// Drawing primitives (device coordinates, relative to the DC's origin)
// ---------------------------------------------------------------------------

// Applies a binary raster operation (R2_x) to pen and destination pixels.
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst);
// Applies a ternary raster operation (the high word's index byte of a ROP code).
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dst);
bool RopUsesSource(DWORD rop);

// Paints the rectangle under the raster operation, clipped; extraClip (device) limits it further.
void FillDevice(DeviceContext* dc, const IRect& r, uint32_t pixel, int rop2, const IRect* extraClip = nullptr);
// Inverts every other pixel of r, those whose x + y (DC coordinates) is even: the focus rectangle's dots.
void InvertDotsDevice(DeviceContext* dc, const IRect& r);
// Paints every rectangle of a region (device coordinates) once.
void FillDeviceRegion(DeviceContext* dc, const Region& rgn, uint32_t pixel, int rop2);
// Writes dst (device) from a source of pixels under a ternary raster operation.
using PixelSource = std::function<uint32_t(int x, int y)>;  // device x, y of the destination
void BlitDevice(DeviceContext* dc, const IRect& dst, DWORD rop, uint32_t pattern, const PixelSource& source);
// The pixel at a device point, false outside the surface or the clip, or on a printer.
bool ReadDevicePixel(DeviceContext* dc, int x, int y, uint32_t* out);

// Internal drawing the window manager uses for frames and backgrounds (no journal).
void FillRectWith(DeviceContext* dc, const IRect& r, COLORREF color);
void FrameRectWith(DeviceContext* dc, const IRect& r, COLORREF color);
void FillWithBrush(DeviceContext* dc, const IRect& logical, HBRUSH brush);
void DrawTextLine(DeviceContext* dc, int x, int y, const char* text, int count, const IRect* clip);

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

struct FontMetrics {
    int scale = 1;
    bool bold = false;
    int height = 0;     // device pixels
    int ascent = 0;
    int descent = 0;
    // A printer's font follows its mapping exactly: `size` device pixels for
    // each pixel of the base font, advances rounded to whole device pixels.
    bool scalable = false;
    double size = 1;
};
FontMetrics DeviceFont(DeviceContext* dc);
FontMetrics MetricsFor(int scale, bool bold);
// The printer's font of a cell height in device pixels.
FontMetrics ScalableMetricsFor(double size, bool bold);
int ScaleForHeight(int deviceHeight);
int AverageCharWidth(const FontMetrics& f);
int MaxCharWidth(const FontMetrics& f);
// One character (a code point of the UTF-8 text) with its cell's top-left at device (x, y).
void DrawGlyphRuns(DeviceContext* dc, int x, int y, uint32_t code, const FontMetrics& f, uint32_t pixel,
                   const IRect* clip, bool underline);
int CharacterWidth(const FontMetrics& f, uint32_t code);
// The width of count bytes of UTF-8 text, character by character.
int DeviceTextWidth(const FontMetrics& f, const char* text, int count);
// Draws text with its top-left at device (x, y) in the text colour; opaque cells in the background colour.
void DrawDeviceText(DeviceContext* dc, int x, int y, const char* text, int count, const int16_t* dx,
                    const IRect* clip);

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

// The printer's drawing, in device pixels; each is clipped to the DC's clipping.
void PrinterFill(DeviceContext* dc, const IRect& deviceRect, uint32_t pixel);
// A picture of width x height pixels (rows from the top) stretched over the
// rectangle, mirrored as asked: it goes into the PDF at its own resolution.
// `repeat`: the pixels are those of the image printed last. True when the
// image is now the one printed last.
bool PrinterImage(DeviceContext* dc, const IRect& deviceRect, Pixels pixels, int width, int height,
                  bool mirrorX = false, bool mirrorY = false, bool repeat = false);
// A line of text as real text: each character's cell starts where the bitmap
// font's advances put it, so what is measured is what is printed.
void PrinterText(DeviceContext* dc, int x, int y, const std::vector<Character>& characters,
                 const std::vector<int>& advances, const FontMetrics& f, uint32_t ink, const IRect* clip, bool underline);
// Fills what the page's drawing still holds back; before a page ends.
void FinishPrinterDrawing(PrintJob& job);
// A DC deleted in the middle of a job cancels it.
void CancelPrintJob(DeviceContext* dc);
HDC NewPrinterDc();
void ResetPrinting();

// ---------------------------------------------------------------------------
// Draw journal
// ---------------------------------------------------------------------------

bool JournalOn();
void JournalLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string JournalColor(COLORREF c);
std::string JournalText(const char* text, int count);
const char* JournalKindName(ObjectKind kind);
void ResetJournal();

}  // namespace w16
