// The page writer: a job's finished pages go to a thread of its own that
// draws them into the PDF and ends them, while the drawing thread goes on
// with the next page. Only one page waits at a time, so a long document
// holds no more than two pages' drawing.
#include "internal/gdi.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace w16 {

struct PageWriter::Shared {
    PdfCanvas& canvas;
    std::function<bool()> endPage;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<PageStep>> waiting;
    bool writing = false;
    bool failed = false;
    bool stopping = false;
    bool cancelled = false;
    std::thread thread;

    Shared(PdfCanvas& c, std::function<bool()> e) : canvas(c), endPage(std::move(e)) {}

    // False when the page could not be written.
    bool Write(std::vector<PageStep>& page, bool end) {
        for (PageStep& step : page) {
            if (Cancelled()) return true;
            step(canvas);
        }
        page.clear();
        return !end || Cancelled() || endPage();
    }

    bool Cancelled() {
        std::lock_guard<std::mutex> lock(mutex);
        return cancelled;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (waiting.empty()) return;
            std::vector<PageStep> page = std::move(waiting.front());
            waiting.pop_front();
            if (failed) continue;  // the job ends with the page that failed
            writing = true;
            lock.unlock();
            changed.notify_all();
            const bool written = Write(page, true);
            lock.lock();
            writing = false;
            if (!written) failed = true;
            changed.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }
};

PageWriter::PageWriter(PdfCanvas& canvas, std::function<bool()> endPage)
    : shared_(std::make_unique<Shared>(canvas, std::move(endPage))) {
    try {
        shared_->thread = std::thread([s = shared_.get()] { s->Run(); });
    } catch (const std::system_error&) {
        // Pages are then written on the drawing thread as they end.
    }
}

PageWriter::~PageWriter() { Cancel(); }

void PageWriter::Add(PageStep step) { page_.push_back(std::move(step)); }

bool PageWriter::EndPage() {
    Shared& s = *shared_;
    if (!s.thread.joinable()) {
        if (!s.failed && !s.Write(page_, true)) s.failed = true;
        page_.clear();
        return !s.failed;
    }
    std::unique_lock<std::mutex> lock(s.mutex);
    s.waiting.push_back(std::move(page_));
    page_.clear();
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return s.waiting.empty() || s.failed; });
    return !s.failed;
}

bool PageWriter::Finish() {
    Shared& s = *shared_;
    if (s.thread.joinable()) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait(lock, [&] { return (s.waiting.empty() && !s.writing) || s.failed; });
    }
    s.Stop();
    // What was drawn after the last page ended goes into the document's last page.
    if (!s.failed) s.Write(page_, false);
    page_.clear();
    return !s.failed;
}

void PageWriter::Cancel() {
    Shared& s = *shared_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.cancelled = true;
        s.waiting.clear();
    }
    s.Stop();
    page_.clear();
}

}  // namespace w16
