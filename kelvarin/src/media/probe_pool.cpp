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

enum class JobState { Queued, Running, Done };

struct Job {
    AheadKind kind = AheadKind::Media;
    CacheEntry entry = CacheEntry::Unlooked;
    JobState state = JobState::Queued;
    ProbeOutcome outcome;
};

struct Pool {
    std::mutex lock;
    std::condition_variable work;      // a worker may take a job, or must end
    std::condition_variable finished;  // a job left the Running state
    std::deque<std::string> queue;     // the Queued jobs in the order announced
    std::unordered_map<std::string, Job> jobs;
    std::vector<std::string> done;  // the Done jobs in the order they finished
    size_t running = 0;
    bool ending = false;
    std::atomic<bool> stopReadings{false};
    std::atomic<size_t> live{0};  // jobs, readable without the lock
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

void Work(Pool& p) {
    std::unique_lock hold(p.lock);
    for (;;) {
        p.work.wait(hold, [&] { return p.ending || (!p.queue.empty() && p.done.size() + p.running < Limit(p)); });
        if (p.ending) return;
        const std::string path = std::move(p.queue.front());
        p.queue.pop_front();
        Job& job = p.jobs[path];
        job.state = JobState::Running;
        const AheadKind kind = job.kind;
        const CacheEntry entry = job.entry;
        ++p.running;
        hold.unlock();
        ProbeOutcome outcome;
        const bool media = kind == AheadKind::Media || DetectMediaType(path.c_str()) != 0;
        if (media) outcome = ProbeFile(path, &p.stopReadings, entry);
        hold.lock();
        --p.running;
        if (auto it = p.jobs.find(path); it != p.jobs.end() && it->second.state == JobState::Running) {
            if (media) {
                it->second.outcome = std::move(outcome);
                it->second.state = JobState::Done;
                p.done.push_back(path);
            } else {
                p.jobs.erase(it);
                p.live = p.jobs.size();
            }
        }
        p.finished.notify_all();
    }
}

void StartWorkers(Pool& p) {
    const int count = ProbeWorkerCount();
    for (int i = 0; i < count; ++i) p.workers.emplace_back(Work, std::ref(p));
}

void Forget(Pool& p, const std::string& path) {
    p.jobs.erase(path);
    p.live = p.jobs.size();
    p.work.notify_one();
}

}  // namespace

int ProbeWorkerCount() {
    static const int count = WorkersWanted();
    return count < 2 ? 0 : count;
}

void ProbeAhead(const std::string& path, AheadKind kind, CacheEntry entry) {
    Pool& p = ThePool();
    std::lock_guard hold(p.lock);
    if (p.workers.empty()) StartWorkers(p);
    if (p.workers.empty() || path.empty() || p.jobs.contains(path)) return;
    Job& job = p.jobs[path];
    job.kind = kind;
    job.entry = entry;
    p.queue.push_back(path);
    p.live = p.jobs.size();
    p.work.notify_one();
}

std::optional<ProbeOutcome> TakeProbeAhead(const std::string& path) {
    Pool& p = ThePool();
    if (p.live == 0) return std::nullopt;
    std::unique_lock hold(p.lock);
    auto it = p.jobs.find(path);
    if (it == p.jobs.end()) return std::nullopt;
    if (it->second.state == JobState::Queued) {
        // The main thread needs it now: it probes it itself rather than wait for a worker.
        const CacheEntry entry = it->second.entry;
        p.queue.erase(std::find(p.queue.begin(), p.queue.end(), path));
        p.jobs.erase(it);
        p.live = p.jobs.size();
        hold.unlock();
        return ProbeFile(path, nullptr, entry);
    }
    p.finished.wait(hold, [&] {
        auto job = p.jobs.find(path);
        return job == p.jobs.end() || job->second.state != JobState::Running;
    });
    it = p.jobs.find(path);
    if (it == p.jobs.end()) return std::nullopt;
    ProbeOutcome outcome = std::move(it->second.outcome);
    std::erase(p.done, path);
    Forget(p, path);
    return outcome;
}

void TakeFinishedProbes(const std::function<void(const ProbeOutcome&)>& take) {
    Pool& p = ThePool();
    if (p.live == 0) return;
    std::vector<ProbeOutcome> outcomes;
    {
        std::lock_guard hold(p.lock);
        for (const std::string& path : p.done) {
            outcomes.push_back(std::move(p.jobs[path].outcome));
            p.jobs.erase(path);
        }
        p.done.clear();
        p.live = p.jobs.size();
        p.work.notify_all();
    }
    for (const ProbeOutcome& outcome : outcomes) take(outcome);
}

void CancelProbesAhead() {
    Pool& p = ThePool();
    std::unique_lock hold(p.lock);
    p.queue.clear();
    p.stopReadings = true;
    p.finished.wait(hold, [&] { return p.running == 0; });
    p.stopReadings = false;
    p.jobs.clear();
    p.done.clear();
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
