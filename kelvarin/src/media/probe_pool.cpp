#include "media/probe_pool.h"

#include "media/probe.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

constexpr int kMostWorkers = 6;  // each reading holds a few MiB of FFmpeg's while it runs
constexpr size_t kOutcomesAheadPerWorker = 2;
// An outcome taken from the disk cache read no media: such outcomes are
// small, and the workers keep as many ahead as fit in these bytes, so that a
// warm opening never waits for them.
constexpr size_t kCachedBytesAhead = 16u << 20;
constexpr size_t kOutcomeOverheadBytes = 512;
// Files announced are handed to the workers this many at a time, or when the
// main thread first uses one, not one by one: taking the lock and waking a
// worker cost the announcing thread more than most warm files cost the workers.
constexpr size_t kAnnouncedPerHandOver = 16;

enum class JobState { Queued, Running, Done };

// What a job is to do.
struct Task {
    AheadKind kind = AheadKind::Media;
    CacheEntry entry = CacheEntry::Unlooked;
    std::optional<FileIdentity> identity;
    uint64_t batch = 0;  // AheadKind::Announced: the batch of looks
};

struct Announced {
    std::string path;
    Task task;
};

struct Job {
    Task task;
    JobState state = JobState::Queued;
    ProbeOutcome outcome;
    size_t cachedBytes = 0;  // a Done outcome from the disk cache: what it holds
};

struct Pool {
    std::mutex lock;
    std::condition_variable work;      // a worker may take a job, or must end
    std::condition_variable finished;  // a job left the Running state
    std::deque<std::string> queue;     // the Queued jobs in the order announced
    std::unordered_map<std::string, Job> jobs;
    std::vector<std::string> done;  // the Done jobs in the order they finished
    size_t running = 0;
    size_t readDone = 0;     // Done jobs that read their media
    size_t cachedBytes = 0;  // what the Done jobs from the disk cache hold
    bool ending = false;
    std::atomic<bool> stopReadings{false};
    std::atomic<size_t> live{0};      // jobs, readable without the lock
    std::atomic<size_t> doneCount{0};  // done.size(), readable without the lock
    std::vector<Announced> announced;  // not yet handed over; the main thread's own, used without the lock
    std::vector<std::thread> workers;
};

// Made once and never destroyed: the workers may outlive every static.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// One per core the process may run on, up to kMostWorkers; KELVARIN_PROBE_WORKERS
// names another count (0 or 1: every file is probed where it is used).
int WorkersWanted() {
    if (const char* env = std::getenv("KELVARIN_PROBE_WORKERS"); env && *env)
        return std::clamp(std::atoi(env), 0, kMostWorkers);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::min(CPU_COUNT(&set), kMostWorkers);
}

size_t Limit(const Pool& p) { return p.workers.size() * kOutcomesAheadPerWorker; }

bool CanStart(const Pool& p) {
    return !p.queue.empty() && p.readDone + p.running < Limit(p) && p.cachedBytes < kCachedBytesAhead;
}

size_t CachedBytesOf(const ProbeOutcome& outcome) {
    if (!outcome.fromDiskCache) return 0;
    size_t bytes = kOutcomeOverheadBytes + outcome.path.size();
    if (outcome.peaks) bytes += outcome.peaks->peaks.size() * sizeof(Peak);
    for (const CachedThumbnail& t : outcome.thumbnails) bytes += t.frame->bits.size();
    return bytes;
}

// A Done job leaves: its room goes back to the workers.
void Leave(Pool& p, std::unordered_map<std::string, Job>::iterator job) {
    const bool wasFull = !CanStart(p);
    if (job->second.state == JobState::Done) {
        if (job->second.cachedBytes > 0)
            p.cachedBytes -= job->second.cachedBytes;
        else
            --p.readDone;
    }
    p.jobs.erase(job);
    p.live = p.jobs.size();
    if (wasFull && CanStart(p)) p.work.notify_one();
}

// Nothing when the file of a listing turns out not to be media.
std::optional<ProbeOutcome> Run(const std::string& path, const Task& task, const std::atomic<bool>* stop) {
    switch (task.kind) {
    case AheadKind::Announced:
        return ProbeAnnouncedFile(path, task.batch, stop);
    case AheadKind::IfMedia:
        if (DetectMediaType(path.c_str()) == 0) return std::nullopt;
        break;
    case AheadKind::Media:
        break;
    }
    return task.identity ? ProbeIdentifiedFile(path, *task.identity, stop, task.entry)
                         : ProbeFile(path, stop, task.entry);
}

void Work(Pool& p) {
    std::unique_lock hold(p.lock);
    for (;;) {
        p.work.wait(hold, [&] { return p.ending || CanStart(p); });
        if (p.ending) return;
        const std::string path = std::move(p.queue.front());
        p.queue.pop_front();
        Job& job = p.jobs[path];
        job.state = JobState::Running;
        const Task task = job.task;
        ++p.running;
        // Workers wake one another while there is work, so that the main
        // thread wakes one at most when it hands files over.
        if (CanStart(p)) p.work.notify_one();
        hold.unlock();
        std::optional<ProbeOutcome> outcome = Run(path, task, &p.stopReadings);
        hold.lock();
        --p.running;
        if (auto it = p.jobs.find(path); it != p.jobs.end() && it->second.state == JobState::Running) {
            if (outcome) {
                Job& done = it->second;
                done.cachedBytes = CachedBytesOf(*outcome);
                done.outcome = std::move(*outcome);
                done.state = JobState::Done;
                if (done.cachedBytes > 0)
                    p.cachedBytes += done.cachedBytes;
                else
                    ++p.readDone;
                p.done.push_back(path);
                p.doneCount = p.done.size();
            } else {
                p.jobs.erase(it);
                p.live = p.jobs.size();
            }
        }
        // Told with the lock let go: the main thread, if it waits, takes the lock at once.
        hold.unlock();
        p.finished.notify_all();
        hold.lock();
    }
}

void StartWorkers(Pool& p) {
    const int count = ProbeWorkerCount();
    for (int i = 0; i < count; ++i) p.workers.emplace_back(Work, std::ref(p));
}


}  // namespace

int ProbeWorkerCount() {
    static const int count = WorkersWanted();
    return count < 2 ? 0 : count;
}

// The files announced so far become jobs; a path already a job stays as it is.
void HandOver(Pool& p) {
    if (p.announced.empty()) return;
    std::lock_guard hold(p.lock);
    if (p.workers.empty()) StartWorkers(p);
    for (Announced& a : p.announced) {
        if (p.workers.empty()) break;
        auto [job, added] = p.jobs.try_emplace(a.path);
        if (!added) continue;
        job->second.task = a.task;
        p.queue.push_back(std::move(a.path));
    }
    p.announced.clear();
    p.live = p.jobs.size();
    if (CanStart(p)) p.work.notify_one();
}

void ProbeAhead(const std::string& path, AheadKind kind, CacheEntry entry, const FileIdentity* identity,
                uint64_t batch) {
    if (path.empty()) return;
    Pool& p = ThePool();
    Announced a{path, {kind, entry, std::nullopt, batch}};
    if (identity) a.task.identity = *identity;
    p.announced.push_back(std::move(a));
    if (p.announced.size() >= kAnnouncedPerHandOver) HandOver(p);
}

std::optional<ProbeOutcome> TakeProbeAhead(const std::string& path) {
    Pool& p = ThePool();
    HandOver(p);
    if (p.live == 0) return std::nullopt;
    std::unique_lock hold(p.lock);
    auto it = p.jobs.find(path);
    if (it == p.jobs.end()) return std::nullopt;
    if (it->second.state == JobState::Queued) {
        // The main thread needs it now: it probes it itself rather than wait for a worker.
        const Task task = it->second.task;
        p.queue.erase(std::find(p.queue.begin(), p.queue.end(), path));
        p.jobs.erase(it);
        p.live = p.jobs.size();
        hold.unlock();
        return Run(path, task, nullptr);
    }
    p.finished.wait(hold, [&] {
        auto job = p.jobs.find(path);
        return job == p.jobs.end() || job->second.state != JobState::Running;
    });
    it = p.jobs.find(path);
    if (it == p.jobs.end()) return std::nullopt;
    ProbeOutcome outcome = std::move(it->second.outcome);
    std::erase(p.done, path);
    p.doneCount = p.done.size();
    Leave(p, it);
    return outcome;
}

void TakeFinishedProbes(const std::function<void(const ProbeOutcome&)>& take) {
    Pool& p = ThePool();
    HandOver(p);
    if (p.doneCount == 0) return;  // nothing to take: the workers keep the lock to themselves
    std::vector<ProbeOutcome> outcomes;
    {
        std::lock_guard hold(p.lock);
        outcomes.reserve(p.done.size());
        for (const std::string& path : p.done) {
            auto it = p.jobs.find(path);
            outcomes.push_back(std::move(it->second.outcome));
            Leave(p, it);
        }
        p.done.clear();
        p.doneCount = 0;
        // The main thread uses the files now: files still waiting to be woken for go to the workers.
        if (CanStart(p)) p.work.notify_one();
    }
    for (const ProbeOutcome& outcome : outcomes) take(outcome);
}

void CancelProbesAhead() {
    Pool& p = ThePool();
    p.announced.clear();
    std::unique_lock hold(p.lock);
    p.queue.clear();
    p.stopReadings = true;
    p.finished.wait(hold, [&] { return p.running == 0; });
    p.stopReadings = false;
    p.jobs.clear();
    p.done.clear();
    p.doneCount = 0;
    p.readDone = 0;
    p.cachedBytes = 0;
    p.live = 0;
}

void StopProbing() {
    Pool& p = ThePool();
    CancelProbesAhead();
    std::vector<std::thread> workers;
    {
        std::lock_guard hold(p.lock);
        p.ending = true;
        workers.swap(p.workers);
        p.work.notify_all();
    }
    for (std::thread& t : workers) t.join();
    std::lock_guard hold(p.lock);
    p.ending = false;
}

}  // namespace kv
