/*
 * Saves what was read from a media file as one checksummed file and reads it back for the same
 * path, size and modification time. StoreCacheRecord lays the record out with Writer, moves the
 * bytes into place through WriteWhole and then reports the sizes to the budget. LoadCacheRecord
 * runs the other way: ReadWhole fetches the bytes, Parse checks them and hands the sections to
 * ReadSection, and a good entry is touched so that eviction sees it as recently used. Both derive
 * the file name from the path in the same way, and any failure simply means no cached record.
 */
#include "media/disk_cache.h"

#include "core/paths.h"
#include "media/disk_cache_budget.h"
#include "media/media_file.h"
#include "media/media_stats.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kv {

namespace {

constexpr uint32_t kMagic = 0x434D564B;  // "KVMC" as the file holds it
constexpr uint32_t kLayoutVersion = 3;  // 3: the error code says why a file is unreadable (40 was any reason)
constexpr uint32_t kMaxPathBytes = 4096;
// Four 4-byte words, the 8-byte size, the 8-byte time and the 4-byte path length: 16 + 16 + 4 =
// 36. The path follows and is not counted.
constexpr size_t kHeaderBytes = 36;
constexpr size_t kChecksumBytes = 8;
constexpr size_t kFactBytes = 4 + sizeof(MediaInfo);
constexpr size_t kThumbnailHeaderBytes = 8;
constexpr uint32_t kTagFacts = 0x54434146;      // "FACT"
constexpr uint32_t kTagPeaks = 0x4B414550;      // "PEAK"
constexpr uint32_t kTagThumbnail = 0x424D4854;  // "THMB"
// The facts and the largest table of peaks always fit; only thumbnails are left out.
static_assert(kHeaderBytes + kMaxPathBytes + 8 + kFactBytes + 12 + kMaxPeaks * sizeof(Peak) + kChecksumBytes <
              kMaxCacheFileBytes);

// Serves both as the file name of an entry and as its checksum, so a change here makes existing
// entries unfindable. The product wraps modulo 2^64, as the hash expects.
uint64_t Fnv1a(const uint8_t* p, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Works on the text of the path alone: symbolic links are not resolved, so a file reached under
// two names has two entries. If no absolute path can be made, the path is used as given.
std::string AbsolutePath(const std::string& path) {
    if (IsPlainAbsolute(path)) return path;  // already what the steps below would make of it
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The directory of the cache files, "" when there is none.
std::string EntriesDirectory() {
    std::string dir = MediaCacheDirectory();
    return dir.empty() ? dir : dir + "/media";
}

// Two paths with the same hash share one file name. Parse therefore compares the stored path, and
// the later store replaces the earlier entry.
std::string CacheFileOf(const std::string& directory, const std::string& absolutePath) {
    if (directory.empty()) return "";
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.kvc",
                  static_cast<unsigned long long>(
                      Fnv1a(reinterpret_cast<const uint8_t*>(absolutePath.data()), absolutePath.size())));
    return directory + "/" + name;
}

// Integers are appended just as memory holds them and Reader copies them back the same way, so the
// two classes must change together.
class Writer {
public:
    void u16(uint16_t v) { bytes(&v, 2); }
    void u32(uint32_t v) { bytes(&v, 4); }
    void u64(uint64_t v) { bytes(&v, 8); }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    std::vector<uint8_t> out;
};

// A bounded little-endian reader: a read past the end fails and stays failed.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool bytes(void* out, size_t n) {
        // at_ never exceeds n_, so the subtraction cannot wrap, whereas at_ + n could for a huge
        // length taken from a file.
        if (!ok_ || n > n_ - at_) return ok_ = false;
        if (n == 0) return true;  // an empty vector's storage may be null, which memcpy must not see
        std::memcpy(out, p_ + at_, n);
        at_ += n;
        return true;
    }
    // A failed read gives 0, so a caller may read several fields in a row and test ok() once,
    // before relying on them.
    uint16_t u16() {
        uint16_t v = 0;
        bytes(&v, 2);
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        bytes(&v, 4);
        return v;
    }
    uint64_t u64() {
        uint64_t v = 0;
        bytes(&v, 8);
        return v;
    }
    // Returns a pointer into the caller's buffer without copying; it is good only while that
    // buffer lives.
    const uint8_t* take(size_t n) {
        if (!ok_ || n > n_ - at_) {
            ok_ = false;
            return nullptr;
        }
        const uint8_t* p = p_ + at_;
        at_ += n;
        return p;
    }
    size_t left() const { return n_ - at_; }
    bool ok() const { return ok_; }

private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Three bytes a pixel, rounded up to a multiple of four: a width of 5 gives 15 + 3 = 18, masked to
// 16.
uint32_t RowBytes(int width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

// Takes the Reader by value, confined to one section, so a bad section cannot read into the next.
// False rejects the whole cache file; what was already put in the record is cleared by
// LoadCacheRecord.
bool ReadSection(uint32_t tag, Reader section, CacheRecord* record) {
    switch (tag) {
    case kTagFacts: {
        if (section.left() != kFactBytes) return false;
        record->error = static_cast<HostErr>(section.u16());
        record->still = section.u16() != 0;
        section.bytes(&record->info, sizeof record->info);
        record->hasFacts = true;
        return section.ok();
    }
    case kTagPeaks: {
        auto peaks = std::make_shared<PeakTable>();
        peaks->ticksPerPeak = section.u32();
        if (!section.ok() || !IsPeakStep(peaks->ticksPerPeak)) return false;
        // The count is bounded before the resize below, and a trailing part of a peak is refused
        // rather than dropped.
        if (section.left() % sizeof(Peak) != 0 || section.left() / sizeof(Peak) > kMaxPeaks) return false;
        peaks->peaks.resize(section.left() / sizeof(Peak));
        section.bytes(peaks->peaks.data(), section.left());
        record->peaks = std::move(peaks);
        return section.ok();
    }
    case kTagThumbnail: {
        if (record->thumbnails.size() >= kMaxCachedThumbnails) return false;
        auto time = static_cast<int32_t>(section.u32());
        int width = section.u16();
        int height = section.u16();
        if (width < 1 || height < 1 || width > kMaxThumbnailSide || height > kMaxThumbnailSide) return false;
        // The length must match the dimensions exactly: 160 x 120 needs 480 x 120 = 57600 bytes.
        // The sides were bounded just above, which also bounds the memory the new frame takes.
        if (section.left() != static_cast<size_t>(RowBytes(width)) * static_cast<size_t>(height)) return false;
        auto frame = NewTopDownDib(width, height);
        section.bytes(frame->bits.data(), frame->bits.size());
        record->thumbnails.push_back(CachedThumbnail{time, std::move(frame)});
        return section.ok();
    }
    default:
        return true;  // a section of a later writer: skipped
    }
}

bool Parse(const std::vector<uint8_t>& bytes, const std::string& path, const FileIdentity& identity,
           CacheRecord* record) {
    // Besides refusing a stub, this keeps the subtraction below from wrapping.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) return false;
    const size_t body = bytes.size() - kChecksumBytes;
    uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + body, kChecksumBytes);
    // Checked before any field is interpreted, so the lengths read below come from bytes that
    // match what was summed.
    if (checksum != Fnv1a(bytes.data(), body)) return false;
    Reader r(bytes.data(), body);
    // The || operators run left to right, so the fields are consumed in file order; a mismatch
    // returns at once.
    if (r.u32() != kMagic || r.u32() != kLayoutVersion) return false;
    // Another FFmpeg library version may decode differently, so its results are not reused.
    if (r.u32() != LIBAVFORMAT_VERSION_INT || r.u32() != LIBAVCODEC_VERSION_INT) return false;
    FileIdentity stored;
    stored.size = r.u64();
    stored.mtime = static_cast<int64_t>(r.u64());
    uint32_t pathBytes = r.u32();
    if (!r.ok() || stored != identity || pathBytes == 0 || pathBytes > kMaxPathBytes) return false;
    const uint8_t* storedPath = r.take(pathBytes);
    if (!storedPath || path.size() != pathBytes || std::memcmp(storedPath, path.data(), pathBytes) != 0) return false;
    // Every turn consumes at least the 8 bytes of tag and length or returns false: with fewer
    // left, the Reader fails and take gives null.
    while (r.left() > 0) {
        uint32_t tag = r.u32();
        uint32_t length = r.u32();
        const uint8_t* section = r.take(length);
        if (!section || !ReadSection(tag, Reader(section, length), record)) return false;
    }
    return r.ok() && record->hasFacts;
}

// The file's bytes and its modification time (nanoseconds).
bool ReadWhole(const std::string& file, std::vector<uint8_t>* bytes, int64_t* modified) {
    MediaFile in(file);
    if (!in.isOpen()) return false;
    // Tested before the resize, so an oversized file costs no memory.
    if (in.size() > kMaxCacheFileBytes) return false;
    bytes->resize(static_cast<size_t>(in.size()));
    *modified = in.modificationTime();
    return in.readAt(0, bytes->size(), bytes->data());
}

// Makes the directory and those above it that are missing, private to the
// user as cache directories should be; false when it is not a directory now.
bool MakeDirectories(const std::string& directory) {
    struct stat st {};
    if (::stat(directory.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // The search starts at 1 to skip the root slash. For /a/b/c it makes /a and /a/b, and the call
    // after the loop makes the last. Results are ignored because a directory that exists already
    // also makes mkdir fail.
    for (size_t at = directory.find('/', 1); at != std::string::npos; at = directory.find('/', at + 1))
        ::mkdir(directory.substr(0, at).c_str(), 0700);
    ::mkdir(directory.c_str(), 0700);
    // This look decides, so it does not matter if another process made the directory meanwhile.
    return ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Counts as the budget's listing does: by lstat and regular files only, with 0 for anything else
// or nothing.
uint64_t SizeOfFile(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
}

// The bytes go to a temporary name beside the file and are renamed over it
// only when all are written, so a stopped process leaves the old entry or
// none, never a part of one (the temporary file is removed by a later
// listing of the directory). The checksum catches what a lost power might
// leave, which is why there is no flush to the disk.
bool WriteWhole(const std::string& directory, const std::string& file, const std::vector<uint8_t>& bytes) {
    static std::atomic<unsigned> serial{0};
    if (!MakeDirectories(directory)) return false;
    // The process id and the serial keep concurrent writers, in other processes or threads, off
    // each other's file. The ending must stay ".tmp", which the budget's listing looks for when it
    // removes leftovers.
    std::string temporary = file + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // The short count left in done makes the store fail below.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // close comes first in the condition so that the descriptor is released even after a short
    // write; it can also report a write error that came late.
    bool written = ::close(fd) == 0 && done == bytes.size();
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Follows symbolic links, so the stamp is that of the target. On false, identity is left
// untouched.
bool Identify(const std::string& path, FileIdentity* identity) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *identity = IdentityOf(st);
    return true;
}

FileIdentity IdentityOf(const struct stat& status) {
    FileIdentity identity;
    identity.size = static_cast<uint64_t>(status.st_size);
    // Widened before the multiplication; 2 s and 5 ns become 2000000005.
    identity.mtime = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

// An empty result leaves CacheFileOf without a name, and loading and storing then return false.
std::string MediaCacheDirectory() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative value is to be ignored, as the base-directory rules say.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/h-proj";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/h-proj";
    return "";
}

bool LoadCacheRecord(const std::string& mediaPath, const FileIdentity& identity, CacheRecord* record) {
    *record = CacheRecord{};
    if (!DiskCacheOn()) return false;
    const std::string path = AbsolutePath(mediaPath);
    const std::string file = CacheFileOf(EntriesDirectory(), path);
    std::vector<uint8_t> bytes;
    int64_t modified = 0;
    if (file.empty() || !ReadWhole(file, &bytes, &modified)) return false;
    if (!Parse(bytes, path, identity, record)) {
        *record = CacheRecord{};
        // Counts entries that were read but refused; a missing file is not a reject.
        ++Stats().cacheRejects;
        return false;
    }
    // The modification time of an entry stands for its last use, the order in which the budget
    // evicts. The time passed in lets a recent entry go without another write.
    TouchCacheEntry(file, modified);
    return true;
}

// Replaces the entry as a whole, with no merging: peaks or thumbnails absent from the record are
// lost from disk. Each thumbnail must have a frame, since it is dereferenced unchecked.
bool StoreCacheRecord(const std::string& mediaPath, const FileIdentity& identity, const CacheRecord& record) {
    if (!DiskCacheOn()) return false;
    const std::string path = AbsolutePath(mediaPath);
    const std::string directory = EntriesDirectory();
    const std::string file = CacheFileOf(directory, path);
    if (file.empty() || path.size() > kMaxPathBytes || !record.hasFacts) return false;
    Writer w;
    w.u32(kMagic);
    w.u32(kLayoutVersion);
    w.u32(LIBAVFORMAT_VERSION_INT);
    w.u32(LIBAVCODEC_VERSION_INT);
    w.u64(identity.size);
    w.u64(static_cast<uint64_t>(identity.mtime));
    w.u32(static_cast<uint32_t>(path.size()));
    w.bytes(path.data(), path.size());
    w.u32(kTagFacts);
    w.u32(kFactBytes);
    w.u16(static_cast<uint16_t>(record.error));
    w.u16(record.still ? 1 : 0);
    w.bytes(&record.info, sizeof record.info);
    // A table over the limit is left out and the rest still stored; ReadSection would otherwise
    // refuse the whole file.
    if (record.peaks && record.peaks->peaks.size() <= kMaxPeaks) {
        const PeakTable& p = *record.peaks;
        w.u32(kTagPeaks);
        w.u32(static_cast<uint32_t>(4 + p.peaks.size() * sizeof(Peak)));
        w.u32(p.ticksPerPeak);
        w.bytes(p.peaks.data(), p.peaks.size() * sizeof(Peak));
    }
    // The newest thumbnails that fit, written oldest first.
    std::vector<const CachedThumbnail*> kept;
    // The min keeps the unsigned subtraction from wrapping if the fixed parts alone filled the
    // file.
    size_t room = kMaxCacheFileBytes - std::min<size_t>(kMaxCacheFileBytes, w.out.size() + kChecksumBytes);
    for (auto t = record.thumbnails.rbegin(); t != record.thumbnails.rend(); ++t) {
        const DecodedFrame& f = *t->frame;
        // The first 8 are the tag and length. A 320 x 240 picture takes 8 + 8 + 230400 = 230416
        // bytes, so at most four fit in one file.
        const size_t bytes = 8 + kThumbnailHeaderBytes + f.bits.size();
        // A thumbnail that fails is skipped, not the end of the search: an older, smaller one may
        // still fit. The size tests mirror those of ReadSection.
        if (kept.size() == kMaxCachedThumbnails || bytes > room || f.width < 1 || f.height < 1 ||
            f.width > kMaxThumbnailSide || f.height > kMaxThumbnailSide ||
            f.bits.size() != static_cast<size_t>(RowBytes(f.width)) * f.height)
            continue;
        room -= bytes;
        // The walk runs from newest to oldest, so inserting at the front restores the oldest-first
        // order that a later load appends in.
        kept.insert(kept.begin(), &*t);
    }
    for (const CachedThumbnail* t : kept) {
        const DecodedFrame& f = *t->frame;
        w.u32(kTagThumbnail);
        w.u32(static_cast<uint32_t>(kThumbnailHeaderBytes + f.bits.size()));
        w.u32(static_cast<uint32_t>(t->time));
        w.u16(static_cast<uint16_t>(f.width));
        w.u16(static_cast<uint16_t>(f.height));
        w.bytes(f.bits.data(), f.bits.size());
    }
    // The host's limit may be set below the size of a single file, so it is tested as well.
    if (w.out.size() + kChecksumBytes > kMaxCacheFileBytes || !FitsDiskCache(w.out.size() + kChecksumBytes))
        return false;
    // Must be the last thing appended, since Parse sums everything before the final 8 bytes.
    w.u64(Fnv1a(w.out.data(), w.out.size()));
    // Taken before the rename replaces the old file; the budget subtracts it from its running
    // total and adds the new size.
    const uint64_t replaced = SizeOfFile(file);
    if (!WriteWhole(directory, file, w.out)) return false;
    ++Stats().cacheStores;
    NoteCacheEntryStored(directory, file, replaced, w.out.size());
    return true;
}

}  // namespace kv
