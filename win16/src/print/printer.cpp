// Printer DCs and print jobs. A printer DC has the page's size in device
// pixels at the printer's resolution and draws into a PDF of the page's size
// in points. StartDoc opens the document, NEWFRAME (EndPage) ends a page and
// asks the abort procedure whether to go on, EndDoc finishes the file.
//
// A page is drawn into an image of its device pixels, exactly as on the
// screen, and goes into the PDF as one image when it ends: the PDF holds
// what the printer would print, and a page of many small fills (the glyphs
// of bitmap text) costs the PDF one operation.
//
// The PDF is written beside its final path and only renamed into place by
// EndDoc, so a cancelled or failed job leaves no file and an earlier document
// of that name intact.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <cairo-pdf.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace w16 {

namespace {

constexpr int kLargestPage = 100000;

struct PrintState {
    PrinterSettings settings;
    int printedPages = 0;
    int nextJob = 1;
    void (*failureObserver)(const std::string& path) = nullptr;
    std::string failureReason;  // of the last document that could not be written, when known
};

PrintState& State() {
    static PrintState state;
    return state;
}

// A DOS path (one with a drive letter) reaches the Linux file system with '/'
// and without its drive; any other path is this system's own, '\' and all.
std::string LinuxPath(const std::string& path) {
    std::string p = path;
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
        p.erase(0, 2);
        for (char& c : p)
            if (c == '\\') c = '/';
    }
    return p;
}

// Finishes the file; false when it could not be written completely.
bool CloseSurface(PrintJob& job) {
    if (job.pageCr) cairo_destroy(job.pageCr);
    job.pageCr = nullptr;
    if (job.page) cairo_surface_destroy(job.page);
    job.page = nullptr;
    bool written = true;
    if (job.cr) {
        written = cairo_status(job.cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(job.cr);
    }
    job.cr = nullptr;
    if (job.surface) {
        cairo_surface_finish(job.surface);
        written = written && cairo_surface_status(job.surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(job.surface);
    }
    job.surface = nullptr;
    return written;
}

void ClearPage(PrintJob& job) {
    cairo_set_source_rgb(job.pageCr, 1, 1, 1);
    cairo_paint(job.pageCr);
    job.pageDirty = false;
}

// Puts the page's image into the PDF and ends the PDF's page; false when the file failed.
bool EmitPage(PrintJob& job) {
    cairo_surface_flush(job.page);
    cairo_set_source_surface(job.cr, job.page, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(job.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(job.cr);
    cairo_show_page(job.cr);
    ClearPage(job);
    return cairo_status(job.cr) == CAIRO_STATUS_SUCCESS;
}

void ReportFailure(const std::string& path) {
    if (State().failureObserver) State().failureObserver(path);
}

void Cancel(PrintJob& job) {
    CloseSurface(job);
    if (!job.partialPath.empty()) std::remove(job.partialPath.c_str());
    job.started = false;
    job.aborted = true;
}

PrintJob* Job(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return (dc && dc->kind == DcKind::Printer) ? dc->job.get() : nullptr;
}

// A new page starts with the device's own mapping and no clipping, as Windows resets it.
void ResetPageState(DeviceContext* dc) {
    DcState& s = dc->s;
    s.mapMode = MM_TEXT;
    s.winOrgX = s.winOrgY = s.vpOrgX = s.vpOrgY = 0;
    s.winExtX = s.winExtY = s.vpExtX = s.vpExtY = 1;
    s.posX = s.posY = 0;
    s.hasClip = false;
    s.clip = Region();
    dc->cacheGeneration = 0xFFFFFFFF;
}

bool Drawable(DeviceContext* dc) { return dc->job && dc->job->started && dc->job->cr; }

}  // namespace

HDC NewPrinterDc() {
    const PrinterSettings& p = State().settings;
    // Made as a memory DC so that it starts with the default objects selected; a printer has no bitmap.
    HDC h = CreateCompatibleDC(0);
    DeviceContext* dc = GetDcRecord(h);
    if (!dc) return 0;
    NoteSelected(dc->s.bitmap, -1);
    dc->s.bitmap = 0;
    dc->kind = DcKind::Printer;
    dc->printerWidth = p.pageWidth;
    dc->printerHeight = p.pageHeight;
    dc->printerDpi = p.dpi;
    dc->job = std::make_unique<PrintJob>();
    return h;
}

void CancelPrintJob(DeviceContext* dc) {
    if (dc->job && dc->job->started) Cancel(*dc->job);
}

void ResetPrinting() {
    State().printedPages = 0;
    State().nextJob = 1;
}

void PrinterFill(DeviceContext* dc, const IRect& r, uint32_t pixel) {
    if (!Drawable(dc)) return;
    cairo_t* cr = dc->job->pageCr;
    cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
    dc->job->pageDirty = true;
}

void PrinterImage(DeviceContext* dc, const IRect& r, const std::vector<uint32_t>& pixels) {
    if (!Drawable(dc) || r.Empty()) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.Width(), r.Height());
    cairo_surface_flush(image);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    int stride = cairo_image_surface_get_stride(image) / 4;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) data[y * stride + x] = pixels[static_cast<size_t>(y) * r.Width() + x];
    cairo_surface_mark_dirty(image);
    cairo_t* cr = dc->job->pageCr;
    cairo_save(cr);
    DcClip(dc).ForEachRectIn(r, [&](const IRect& part) { cairo_rectangle(cr, part.left, part.top, part.Width(), part.Height()); });
    cairo_clip(cr);
    cairo_set_source_surface(cr, image, r.left, r.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
    dc->job->pageDirty = true;
}

void SetPrinter(const PrinterSettings& settings) {
    PrinterSettings s = settings;
    if (s.pageWidth <= 0 || s.pageWidth > kLargestPage) s.pageWidth = 612;
    if (s.pageHeight <= 0 || s.pageHeight > kLargestPage) s.pageHeight = 792;
    if (s.dpi <= 0 || s.dpi > 9600) s.dpi = 72;
    State().settings = s;
}

const PrinterSettings& Printer() { return State().settings; }
void SetPrintFailureObserver(void (*observer)(const std::string& path)) { State().failureObserver = observer; }
const std::string& PrintFailureReason() { return State().failureReason; }
int PrintedPageCount() { return State().printedPages; }

}  // namespace w16

using namespace w16;

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PrintJob* job = Job(hdc);
    if (!job) return SP_ERROR;
    job->abortProc = proc;
    return 1;
}

int StartDoc(HDC hdc, const DOCINFO* info) {
    DeviceContext* dc = GetDcRecord(hdc);
    PrintJob* job = Job(hdc);
    if (!job || job->started) return SP_ERROR;
    State().failureReason.clear();
    std::string path = (info && info->lpszOutput && *info->lpszOutput) ? info->lpszOutput : State().settings.outputPath;
    if (path.empty()) return SP_ERROR;
    job->path = LinuxPath(path);
    job->partialPath = job->path + ".partial";
    job->pages = 0;
    job->pageDirty = false;
    job->aborted = false;
    double pointsPerPixel = 72.0 / dc->printerDpi;
    job->surface = cairo_pdf_surface_create(job->partialPath.c_str(), dc->printerWidth * pointsPerPixel,
                                            dc->printerHeight * pointsPerPixel);
    if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(job->surface);
        job->surface = nullptr;
        std::remove(job->partialPath.c_str());
        ReportFailure(job->path);
        return SP_ERROR;
    }
    if (info && info->lpszDocName) cairo_pdf_surface_set_metadata(job->surface, CAIRO_PDF_METADATA_TITLE, info->lpszDocName);
    job->cr = cairo_create(job->surface);
    cairo_scale(job->cr, pointsPerPixel, pointsPerPixel);
    job->page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dc->printerWidth, dc->printerHeight);
    job->pageCr = cairo_create(job->page);
    cairo_set_antialias(job->pageCr, CAIRO_ANTIALIAS_NONE);
    if (cairo_status(job->pageCr) != CAIRO_STATUS_SUCCESS) {
        constexpr int kLargestImageSide = 32767;  // of a Cairo image, which holds the page
        if (dc->printerWidth > kLargestImageSide || dc->printerHeight > kLargestImageSide) {
            State().failureReason = "the page is " + std::to_string(dc->printerWidth) + " x " +
                                    std::to_string(dc->printerHeight) + " device pixels, and the printer holds at most " +
                                    std::to_string(kLargestImageSide) + " a side";
        }
        CloseSurface(*job);
        std::remove(job->partialPath.c_str());
        return SP_ERROR;
    }
    ClearPage(*job);
    // The DC keeps the mapping and clipping it was given before the job: only a new page resets them.
    job->started = true;
    return State().nextJob++;
}

int StartPage(HDC hdc) {
    PrintJob* job = Job(hdc);
    if (!job) return SP_ERROR;
    if (job->aborted) return SP_APPABORT;
    return job->started ? 1 : SP_ERROR;
}

int EndPage(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    PrintJob* job = Job(hdc);
    if (!job) return SP_ERROR;
    if (job->aborted) return SP_APPABORT;
    if (!job->started) return SP_ERROR;
    if (!EmitPage(*job)) {
        std::string path = job->path;
        Cancel(*job);
        ReportFailure(path);
        return SP_ERROR;
    }
    ++job->pages;
    job->pageDirty = false;
    ResetPageState(dc);
    if (job->abortProc && !job->abortProc(hdc, 0)) {
        // The procedure may have ended the job itself.
        if ((job = Job(hdc)) && job->started) Cancel(*job);
        return SP_APPABORT;
    }
    return 1;
}

int EndDoc(HDC hdc) {
    PrintJob* job = Job(hdc);
    if (!job) return SP_ERROR;
    if (job->aborted) return SP_APPABORT;
    if (!job->started) return SP_ERROR;
    if (job->pageDirty) {
        EmitPage(*job);
        ++job->pages;
    }
    // A document without a page still has one, blank.
    int pages = job->pages > 0 ? job->pages : 1;
    bool written = CloseSurface(*job);
    job->started = false;
    if (!written || std::rename(job->partialPath.c_str(), job->path.c_str()) != 0) {
        std::remove(job->partialPath.c_str());
        ReportFailure(job->path);
        return SP_ERROR;
    }
    State().printedPages = pages;
    return 1;
}

int AbortDoc(HDC hdc) {
    PrintJob* job = Job(hdc);
    if (!job) return SP_ERROR;
    if (job->started) Cancel(*job);
    return 1;
}

int Escape(HDC hdc, int escape, int inCount, const void* in, void*) {
    constexpr int kQueryEscSupport = 8;
    switch (escape) {
        case NEWFRAME: return EndPage(hdc);
        case ABORTDOC: return AbortDoc(hdc);
        case SETABORTPROC: return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<void*>(in)));
        case STARTDOC: {
            std::string name;
            if (in && inCount > 0) name.assign(static_cast<const char*>(in), strnlen(static_cast<const char*>(in), static_cast<size_t>(inCount)));
            DOCINFO info{static_cast<int16_t>(sizeof(DOCINFO)), name.c_str(), nullptr};
            return StartDoc(hdc, &info);
        }
        case ENDDOC: return EndDoc(hdc);
        case kQueryEscSupport: {
            if (!in) return 0;
            int16_t asked = *static_cast<const int16_t*>(in);
            return (asked == NEWFRAME || asked == ABORTDOC || asked == SETABORTPROC || asked == STARTDOC ||
                    asked == ENDDOC || asked == kQueryEscSupport)
                       ? 1
                       : 0;
        }
        default: return 0;
    }
}
