// Printing: the common print dialog with the host's printer setup, a
// system-modal progress dialog whose Cancel stops the job after the current
// row, and the rows drawn by the row renderer in 1/72 inch under the title
// of every page, each page's rows framed. A list wider than the page is
// scaled down to the page's width rather than cut at its edge.
#include "render/printing.h"

#include "render/window_titles.h"
#include "model/item_list.h"
#include "render/row_renderer.h"
#include "layout/layout.h"
#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
constexpr int kProgressRoom = 20;  // with its NUL
constexpr int kPointsPerInch = 72;
// PD_RETURNDC makes the dialog hand over a printer DC in pd.hDC. Page ranges and selections are
// switched off because PrintRows starts at the first entry and knows neither.
constexpr DWORD kPrintFlags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE;

// Only one job runs at a time: its progress dialog is system-modal.
HWND abortDialog = 0;
// Raised by the dialog on a command or by AbortProc on an error code, read between rows by
// PrintRows, and cleared when PrintItemList starts a job.
int16_t abortFlag = 0;

// The page in logical units: 1/72 inch, or, for a list wider than the
// printable width, units that make the page exactly as wide as the list.
struct Page {
    int16_t width;
    int16_t height;
    int windowExtent;
    int viewportX;
    int viewportY;
};

void SetPageMapping(HDC dc, const Page& page) {
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExt(dc, page.windowExtent, page.windowExtent);
    SetViewportExt(dc, page.viewportX, page.viewportY);
}

// Maps the page and measures it in logical units.
void MeasurePage(HDC dc, Page* page) {
    SetPageMapping(dc, *page);
    const int dotsWide = GetDeviceCaps(dc, HORZRES);
    const int dotsHigh = GetDeviceCaps(dc, VERTRES);
    if (dotsWide <= INT16_MAX && dotsHigh <= INT16_MAX) {
        POINT extent{static_cast<int16_t>(dotsWide), static_cast<int16_t>(dotsHigh)};
        DPtoLP(dc, &extent, 1);
        page->width = extent.x;
        page->height = extent.y;
        return;
    }
    // A page of more dots than a point holds: the same conversion in 32 bits, at the scale both axes share.
    const int64_t viewport = std::min(page->viewportX, page->viewportY);
    auto logical = [&](int dots) {
        return static_cast<int16_t>(std::min<int64_t>(INT16_MAX, dots * int64_t{page->windowExtent} / viewport));
    };
    page->width = logical(dotsWide);
    page->height = logical(dotsHigh);
}

// The mapping of the page: the list is scaled down to the printable width
// when it is wider, never cut.
Page PageFor(HDC dc, int16_t listWidth) {
    Page page{};
    page.windowExtent = kPointsPerInch;
    page.viewportX = GetDeviceCaps(dc, LOGPIXELSX);
    page.viewportY = GetDeviceCaps(dc, LOGPIXELSY);
    MeasurePage(dc, &page);
    if (listWidth > page.width && page.viewportX > 0) {
        const int dotsWide = GetDeviceCaps(dc, HORZRES);
        page.windowExtent = listWidth;
        page.viewportX = dotsWide;
        page.viewportY = static_cast<int>(static_cast<int64_t>(dotsWide) * GetDeviceCaps(dc, LOGPIXELSY) /
                                          GetDeviceCaps(dc, LOGPIXELSX));
        MeasurePage(dc, &page);
    }
    return page;
}

// Centres the title and sets its bottom on the top margin, so it stays clear of the first row. A
// title 200 wide and 12 high on a page 576 wide gets left 188, right 388, top 28 and bottom 40.
void PrintTitle(HDC dc, const char* title, int16_t pageWidth) {
    HGDIOBJ previous = SelectObject(dc, HostGetPrinterFont(dc));
    int length = static_cast<int>(std::strlen(title));
    DWORD extent = GetTextExtent(dc, title, length);
    int16_t width = static_cast<int16_t>(LOWORD(extent));
    int16_t height = static_cast<int16_t>(HIWORD(extent));
    RECT r;
    r.left = static_cast<int16_t>((pageWidth - width) / 2);
    r.right = static_cast<int16_t>(r.left + width);
    r.bottom = kPageMargin;
    r.top = static_cast<int16_t>(kPageMargin - height);
    ExtTextOut(dc, r.left, r.top, 0, &r, title, static_cast<UINT>(length), nullptr);
    SelectObject(dc, previous);
}

// Frames the rows printed on the page: from the top margin down to the next row's top.
void FramePage(HDC dc, const RECT& row) {
    RECT frame{row.left, kPageMargin, row.right, row.top};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

int16_t ListWidth(HWND window) {
    RECT client{};
    GetClientRect(ListBoxOf(window), &client);
    return static_cast<int16_t>(client.right - client.left);
}

// The pages of the job; false when the job was aborted.
bool PrintRows(HWND window, WindowInstance* instance, HDC dc, const Page& page, const char* title) {
    int16_t pageBottom = static_cast<int16_t>(page.height - kPageMargin);
    int16_t width = ListWidth(window);
    if (width > page.width) width = page.width;
    int16_t height = instance->rowHeight;
    int32_t count = HostGetHandleSize(instance->items) / kListItemSize;

    RECT row;
    row.left = static_cast<int16_t>((page.width - width) / 2);
    row.right = static_cast<int16_t>(row.left + width);
    row.top = kPageMargin;
    row.bottom = static_cast<int16_t>(row.top + height);
    PrintTitle(dc, title, page.width);

    for (int32_t i = 0; i < count && !abortFlag; ++i) {
        if (row.bottom > pageBottom) {
            FramePage(dc, row);
            if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) < 0 || abortFlag) break;
            SetPageMapping(dc, page);
            row.top = kPageMargin;
            row.bottom = static_cast<int16_t>(row.top + height);
            PrintTitle(dc, title, page.width);
        }
        ListItem item;
        if (!ReadRecord(instance->items, static_cast<int16_t>(i), &item)) break;
        DrawItemRow(window, dc, item, row, instance, true, false);
        OffsetRect(&row, 0, height);
        SendMessage(abortDialog, kPrintProgressMessage, static_cast<WPARAM>((i + 1) * 100 / count), 0);
        // Lets the progress dialog take its Cancel between rows.
        AbortProc(dc, 0);
    }
    if (abortFlag) return false;
    if (row.top > kPageMargin) FramePage(dc, row);
    Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    return true;
}

// Runs after a cancelled dialog as well, because PrintDlg may replace the two handles and the
// globals must not keep the old ones.
void StoreSetup(const PRINTDLG& pd) {
    HostGlobals* globals = HostGetGlobals();
    globals->printerDevMode = pd.hDevMode;
    globals->printerDevNames = pd.hDevNames;
}

}  // namespace

// Called by GDI while it spools and by PrintRows with code 0 after each row. It empties the
// message queue, which is how a Cancel gets through during the job, and returns FALSE once the
// flag is up.
BOOL AbortProc(HDC, int code) {
    if (code != 0) abortFlag = 1;
    MSG msg;
    while (!abortFlag && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // The progress dialog is modeless, so its keyboard handling works only if its messages
        // pass through IsDialogMessage.
        if (!abortDialog || !IsDialogMessage(abortDialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return abortFlag ? FALSE : TRUE;
}

BOOL AbortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetFocus(dialog);
        HostCenterDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        abortFlag = 1;
        return TRUE;
    case kPrintProgressMessage: {
        char format[kProgressRoom] = {};
        GetDlgItemText(dialog, kPrintProgressFormat, format, kProgressRoom);
        char text[kProgressRoom * 4] = {};
        wsprintf(text, format, static_cast<int>(static_cast<int16_t>(wParam)));
        text[kProgressRoom - 1] = '\0';
        // The percentage moves every few rows: the same text again would only repaint the dialog.
        char shown[kProgressRoom] = {};
        GetDlgItemText(dialog, kPrintProgressText, shown, kProgressRoom);
        if (std::strcmp(shown, text) != 0) SetDlgItemText(dialog, kPrintProgressText, text);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void PrintItemList(HWND window, WindowInstance* instance) {
    if (!instance) return;
    HostGlobals* globals = HostGetGlobals();
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = globals->frameWindow;
    pd.hDevMode = globals->printerDevMode;
    pd.hDevNames = globals->printerDevNames;
    pd.Flags = kPrintFlags;
    if (!PrintDlg(&pd)) {
        StoreSetup(pd);
        return;
    }
    HDC dc = pd.hDC;
    SetStretchBltMode(dc, COLORONCOLOR);
    Page page = PageFor(dc, ListWidth(window));

    abortFlag = 0;
    abortDialog = CreateDialog(HostGetInstance(), MAKEINTRESOURCE(kPrintProgressDialog), globals->frameWindow, AbortDialogProc);
    SetSysModalWindow(abortDialog);
    SendMessage(abortDialog, kPrintProgressMessage, 0, 0);
    HostCenterDialog(abortDialog);

    char title[kTitleSize];
    BuildWindowTitle(title, instance);
    if (SetAbortProc(dc, AbortProc) >= 0) {
        DOCINFO info{};
        info.cbSize = 10;
        info.lpszDocName = title;
        if (StartDoc(dc, &info) >= 0) {
            if (PrintRows(window, instance, dc, page, title)) {
                EndDoc(dc);
            } else {
                // Ends the job that a Cancel between rows left open; no page and no document is ended.
                AbortDoc(dc);
            }
        }
    }
    if (abortDialog) DestroyWindow(abortDialog);
    abortDialog = 0;
    DeleteDC(dc);
    StoreSetup(pd);
}
