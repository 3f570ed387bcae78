// kvhost print [--media-dir DIR] [--page WxH] [--dpi N] LIBRARY --pdf OUT:
// opens a library window and prints its list into a PDF, the print dialog
// answered with a page of W x H points (1/72 inch; 612x792 by default) at
// N dots per inch (72). Says how many pages it wrote; exits with 1 when the
// document could not be written or the library not read completely.
#include "jobs.h"
#include "print_window.h"
#include "session.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kSmallestPage = 72;
constexpr int kLargestPage = 14400;  // 200 inches
constexpr int kLowestDpi = 36;
constexpr int kHighestDpi = 1200;

bool ParseDpi(const std::string& text, int* dpi) {
    char extra = 0;
    return std::sscanf(text.c_str(), "%d%c", dpi, &extra) == 1 && *dpi >= kLowestDpi && *dpi <= kHighestDpi;
}

bool ReaderReportedError() {
    for (const kv::JournalEntry& e : kv::Journal()) {
        if (e.kind == kv::JournalKind::Alert && e.code == kAlertStrings && e.p[0] == kAlertCannotRead) return true;
    }
    return false;
}

void Usage() {
    std::fprintf(stderr, "usage: kvhost print [--media-dir DIR] [--page WxH] [--dpi N] LIBRARY --pdf OUT\n");
}

}  // namespace

int RunPrintJob(const JobArgs& input) {
    JobArgs args = input;
    bool bad = false;
    std::string mediaDir, page, dpiText, pdf;
    TakeOption(args, "--media-dir", &mediaDir, &bad);
    TakeOption(args, "--page", &page, &bad);
    TakeOption(args, "--dpi", &dpiText, &bad);
    TakeOption(args, "--pdf", &pdf, &bad);
    int width = 612, height = 792, dpi = 72;
    if (!page.empty() && !ParseSize(page, kSmallestPage, kLargestPage, &width, &height)) {
        std::fprintf(stderr, "kvhost: --page wants WxH in points, each from %d to %d\n", kSmallestPage, kLargestPage);
        bad = true;
    }
    if (!dpiText.empty() && !ParseDpi(dpiText, &dpi)) {
        std::fprintf(stderr, "kvhost: --dpi wants a number from %d to %d\n", kLowestDpi, kHighestDpi);
        bad = true;
    }
    if (bad || args.size() != 1 || pdf.empty()) {
        Usage();
        return 2;
    }
    SessionOptions options;
    options.mediaDirectory = mediaDir;
    if (!StartSession(options)) return 2;

    int status = 2;
    if (HWND window = OpenLibraryWindow(args[0].c_str())) {
        w16::PrinterSettings settings;
        settings.pageWidth = width * dpi / 72;
        settings.pageHeight = height * dpi / 72;
        settings.dpi = dpi;
        w16::SetPrinter(settings);
        int pages = PrintWindowToPdf(window, pdf);
        if (pages < 0) {
            std::fprintf(stderr, "kvhost: %s was not written%s\n", pdf.c_str(), NotWrittenReason().c_str());
            status = 1;
        } else {
            std::printf("wrote %d page%s to %s\n", pages, pages == 1 ? "" : "s", pdf.c_str());
            status = ReaderReportedError() ? 1 : 0;
        }
        std::fflush(stdout);
    }
    EndSession();
    return status;
}
