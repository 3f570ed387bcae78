// Printer DCs and print jobs. A printer DC has the page's size in device
// pixels at the printer's resolution and draws into a PDF of the page's size
// in points. StartDoc opens the document, NEWFRAME (EndPage) ends a page and
// asks the abort procedure whether to go on, EndDoc finishes the file. What
// a page's drawing becomes in the PDF is printer_pages.cpp's; a job's pages
// are written out on a thread of its own (page_writer.cpp), and a page that
// could not be written fails the EndPage after it at the latest, or EndDoc.
//
// The PDF is written to a temporary file of a unique name beside its final
// path and only renamed into place by EndDoc, so a cancelled or failed job
// leaves no file, an earlier document of that name stays intact, and no other
// file of the user's is touched.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <cairo-pdf.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace w16 {

namespace {

constexpr int kLargestPage = 240000;  // device pixels: 200 inches at 1,200 dpi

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

// The mode a new file of the user's gets: 0666 less the process's umask,
// read without changing it.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Why a file could not be made or put in place, from errno, with what to do; "" when not known.
std::string FailureReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "its folder does not exist; choose another path";
    case EACCES:
    case EPERM: return "its folder may not be written to; choose a folder of your own";
    case EROFS: return "the disk is read-only; choose another disk";
    case ENOSPC:
    case EDQUOT: return "the disk is full; make room or choose another disk";
    case EISDIR: return "a folder has that name; choose another name";
    default: return "";
    }
}


// ---------------------------------------------------------------------------
// Temporary files: TARGET.printing-PID-XXXXXX (or .printing-PID-XXXXXX when
// that name is too long), locked while the job runs. A job killed midway
// leaves its file behind; the next job that prints into the folder removes
// every such file whose lock is free, whose process is gone and which holds
// nothing but the beginning of a PDF. Files of earlier versions
// (TARGET.printing-XXXXXX, never locked) go once they are a day old.
// ---------------------------------------------------------------------------

constexpr const char* kPrintingTag = ".printing-";
constexpr long kUnownedAgeSeconds = 24 * 60 * 60;

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsUniquePart(const char* p) {
    for (int i = 0; i < 6; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(p[i]))) return false;
    }
    return p[6] == '\0';
}

enum class LeftBy { Nobody, Job, EarlierVersion };

// Who a directory entry was left by, judged from its name alone.
LeftBy WhoLeft(const char* name, pid_t* pid) {
    const char* tag = std::strstr(name, kPrintingTag);
    if (!tag) return LeftBy::Nobody;
    // The last tag counts: a document's own name may hold one.
    for (const char* next; (next = std::strstr(tag + 1, kPrintingTag));) tag = next;
    const char* p = tag + std::strlen(kPrintingTag);
    if (IsUniquePart(p)) return LeftBy::EarlierVersion;
    if (*p < '1' || *p > '9') return LeftBy::Nobody;
    errno = 0;
    char* end = nullptr;
    unsigned long long number = std::strtoull(p, &end, 10);
    if (errno != 0 || *end != '-' || number > static_cast<unsigned long long>(INT32_MAX) || !IsUniquePart(end + 1))
        return LeftBy::Nobody;
    *pid = static_cast<pid_t>(number);
    return LeftBy::Job;
}

bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

bool LooksLikeAPartPdf(int fd, const struct stat& st) {
    if (st.st_size == 0) return true;
    char head[5] = {};
    return pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) && std::memcmp(head, "%PDF-", 5) == 0;
}

void RemoveDeadTemporaries(const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        if (std::strstr(e->d_name, kPrintingTag)) names.emplace_back(e->d_name);
    }
    closedir(dir);
    const long now = static_cast<long>(std::time(nullptr));
    for (const std::string& name : names) {
        pid_t pid = 0;
        const LeftBy who = WhoLeft(name.c_str(), &pid);
        if (who == LeftBy::Nobody) continue;
        const std::string path = directory + "/" + name;
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        // A running job holds its lock, in this process as in any other; what
        // is not the beginning of a PDF is not a job's, whatever its name.
        bool dead = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                    LooksLikeAPartPdf(fd, st);
        // A free lock of a live process is a job that is just starting or just ending.
        if (dead && who == LeftBy::Job) dead = pid == getpid() || !ProcessAlive(pid);
        if (dead && who == LeftBy::EarlierVersion)
            dead = now - static_cast<long>(st.st_mtim.tv_sec) > kUnownedAgeSeconds;
        // The name must still be the file that was looked at.
        struct stat still;
        if (dead && lstat(path.c_str(), &still) == 0 && still.st_ino == st.st_ino && still.st_dev == st.st_dev)
            unlink(path.c_str());
        close(fd);
    }
}

// Creates the locked temporary file beside path, or a shorter name in the
// same folder when that one would be too long.
int CreateTemporary(const std::string& path, std::string* temporary) {
    RemoveDeadTemporaries(DirectoryOf(path));
    const std::string unique = kPrintingTag + std::to_string(getpid()) + "-XXXXXX";
    *temporary = path + unique;
    int fd = mkostemp(temporary->data(), O_CLOEXEC);
    if (fd < 0 && errno == ENAMETOOLONG) {
        *temporary = path.substr(0, path.find_last_of('/') + 1) + unique;
        fd = mkostemp(temporary->data(), O_CLOEXEC);
    }
    if (fd < 0) {
        temporary->clear();
        return -1;
    }
    flock(fd, LOCK_EX | LOCK_NB);
    fchmod(fd, NewFileMode());
    return fd;
}

bool Flush(PrintJob& job) {
    const char* data = job.pending.data();
    size_t length = job.pending.size();
    while (length > 0 && !job.writeFailed) {
        ssize_t n = write(job.fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            job.writeFailed = true;
            break;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    job.pending.clear();
    return !job.writeFailed;
}

cairo_status_t WriteToJob(void* closure, const unsigned char* data, unsigned int length) {
    constexpr size_t kWriteSize = 1 << 16;
    auto* job = static_cast<PrintJob*>(closure);
    if (job->writeFailed) return CAIRO_STATUS_WRITE_ERROR;
    job->pending.append(reinterpret_cast<const char*>(data), length);
    if (job->pending.size() >= kWriteSize && !Flush(*job)) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

// Finishes the PDF and closes the temporary file; false when it could not be written completely.
bool CloseSurface(PrintJob& job) {
    bool written = true;
    FinishPrinterDrawing(job);
    if (job.writer) written = job.writer->Finish();
    job.writer.reset();
    if (job.canvas.cr) {
        written = written && cairo_status(job.canvas.cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(job.canvas.cr);
    }
    job.canvas.cr = nullptr;
    if (job.surface) {
        cairo_surface_finish(job.surface);
        written = written && cairo_surface_status(job.surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(job.surface);
    }
    job.surface = nullptr;
    ForgetCanvasImages(job.canvas);
    job.lastPicture = {};
    if (job.fd >= 0) {
        Flush(job);
        written = written && fsync(job.fd) == 0;
        written = close(job.fd) == 0 && written;
    }
    job.fd = -1;
    return written && !job.writeFailed;
}

void RemoveTemporary(PrintJob& job) {
    if (!job.temporaryPath.empty()) unlink(job.temporaryPath.c_str());
    job.temporaryPath.clear();
}

// Ends the PDF's page; false when the file failed, this page or one before it.
bool EmitPage(PrintJob& job) {
    FinishPrinterDrawing(job);
    job.pageDirty = false;
    return job.writer->EndPage();
}

// Ends a page on the writer's thread.
bool ShowPage(PrintJob& job) {
    cairo_show_page(job.canvas.cr);
    return cairo_status(job.canvas.cr) == CAIRO_STATUS_SUCCESS && !job.writeFailed;
}

void ReportFailure(const std::string& path) {
    if (State().failureObserver) State().failureObserver(path);
}

void Cancel(PrintJob& job) {
    if (job.writer) job.writer->Cancel();
    job.writeFailed = true;  // nothing more needs writing
    CloseSurface(job);
    RemoveTemporary(job);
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
    job->pages = 0;
    job->pageDirty = false;
    job->aborted = false;
    job->writeFailed = false;
    job->fd = CreateTemporary(job->path, &job->temporaryPath);
    if (job->fd < 0) {
        State().failureReason = FailureReason(errno);
        ReportFailure(job->path);
        return SP_ERROR;
    }
    double pointsPerPixel = 72.0 / dc->printerDpi;
    job->surface = cairo_pdf_surface_create_for_stream(WriteToJob, job, dc->printerWidth * pointsPerPixel,
                                                       dc->printerHeight * pointsPerPixel);
    if (info && info->lpszDocName) cairo_pdf_surface_set_metadata(job->surface, CAIRO_PDF_METADATA_TITLE, info->lpszDocName);
    job->canvas.cr = cairo_create(job->surface);
    cairo_scale(job->canvas.cr, pointsPerPixel, pointsPerPixel);
    if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS ||
        cairo_status(job->canvas.cr) != CAIRO_STATUS_SUCCESS) {
        CloseSurface(*job);
        RemoveTemporary(*job);
        ReportFailure(job->path);
        return SP_ERROR;
    }
    job->writer = std::make_unique<PageWriter>(job->canvas, [job] { return ShowPage(*job); });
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
    if (!written || std::rename(job->temporaryPath.c_str(), job->path.c_str()) != 0) {
        if (written) State().failureReason = FailureReason(errno);
        RemoveTemporary(*job);
        ReportFailure(job->path);
        return SP_ERROR;
    }
    job->temporaryPath.clear();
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
