#include "media/disk_cache_budget.h"

#include "media/media_stats.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <tuple>
#include <vector>

namespace kv {

namespace {

// The probing workers store entries too: every use of the budget holds its lock.
struct Budget {
    std::mutex lock;
    uint64_t limit = kDefaultMediaCacheLimit;
    std::string directory;  // the directory `total` counts; empty until the first listing
    uint64_t total = 0;
    int storesSinceListing = 0;
};

Budget& TheBudget() {
    static Budget budget;
    return budget;
}

struct Entry {
    int64_t mtime = 0;  // nanoseconds
    uint64_t bytes = 0;
    std::string path;
};

bool EndsWith(const std::string& name, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

// The cache files of the directory; temporary files left by stopped writers are removed on the way.
std::vector<Entry> ListEntries(const std::string& directory) {
    ++Stats().cacheScans;
    std::vector<Entry> entries;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return entries;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        const bool entry = EndsWith(name, ".kvc");
        const bool temporary = EndsWith(name, ".tmp");
        if (!entry && !temporary) continue;
        const std::string path = directory + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (temporary) {
            if (now - static_cast<int64_t>(st.st_mtim.tv_sec) > kStaleTemporarySeconds) ::unlink(path.c_str());
            continue;
        }
        entries.push_back(Entry{static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                                static_cast<uint64_t>(st.st_size), path});
    }
    ::closedir(dir);
    return entries;
}

uint64_t TotalOf(const std::vector<Entry>& entries) {
    uint64_t total = 0;
    for (const Entry& e : entries) total += e.bytes;
    return total;
}

// Removes the least recently used entries but keep until the total is an eighth below the limit.
void Evict(Budget& b, std::vector<Entry> entries, const std::string& keep) {
    const uint64_t target = b.limit - b.limit / 8;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& x, const Entry& y) { return std::tie(x.mtime, x.path) < std::tie(y.mtime, y.path); });
    for (const Entry& e : entries) {
        if (b.total <= target) break;
        if (e.path == keep) continue;
        if (::unlink(e.path.c_str()) == 0) {
            ++Stats().cacheEvictions;
        } else if (errno != ENOENT) {
            continue;  // still there: it still counts
        }
        b.total -= std::min(b.total, e.bytes);
    }
}

}  // namespace

void SetMediaCacheLimit(uint64_t bytes) {
    Budget& b = TheBudget();
    std::lock_guard hold(b.lock);
    b.limit = bytes;
    b.directory.clear();
}

uint64_t MediaCacheLimit() {
    Budget& b = TheBudget();
    std::lock_guard hold(b.lock);
    return b.limit;
}

bool DiskCacheOn() { return MediaCacheLimit() > 0; }

bool FitsDiskCache(uint64_t bytes) { return bytes <= MediaCacheLimit(); }

void TouchCacheEntry(const std::string& file, int64_t modifiedNanoseconds) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t age = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - modifiedNanoseconds;
    if (age >= 0 && age < kFreshEntrySeconds * 1000000000) return;
    ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
}

void NoteCacheEntryStored(const std::string& directory, const std::string& file, uint64_t oldBytes,
                          uint64_t newBytes) {
    Budget& b = TheBudget();
    std::lock_guard hold(b.lock);
    if (b.directory == directory && ++b.storesSinceListing < kStoresPerListing) {
        b.total = b.total - std::min(b.total, oldBytes) + newBytes;
        if (b.total <= b.limit) return;
        // Over the limit: the running total may have drifted (another process, a
        // person emptying the directory), so the listing below counts afresh.
    }
    std::vector<Entry> entries = ListEntries(directory);
    b.directory = directory;
    b.total = TotalOf(entries);
    b.storesSinceListing = 0;
    if (b.total <= b.limit) return;
    Evict(b, std::move(entries), file);
}

}  // namespace kv
