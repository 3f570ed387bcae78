/*
 * Turns a path into a ProbeOutcome by trying the cheapest source first: the disk cache entry, then
 * the built-in layout readers, then one reading through FFmpeg, which alone writes an entry.
 * ProbeFile and ProbeAnnouncedFile find the file's identity and leave the rest to
 * ProbeIdentifiedFile; ProbeWithoutReading stops after the cache. Results travel in the outcome;
 * the counters of Stats() are shared between calls.
 */
#include "media/file_probe.h"

#include "media/media_stats.h"

namespace kv {

namespace {

// The built-in readers take the files whose bytes they know and can play.
std::shared_ptr<ProbedMedia> ProbeBuiltIn(const std::string& path) {
    auto layout = std::make_shared<MediaLayout>();
    // Any error counts, not just an unknown kind, so a malformed WAV or AVI file goes on to FFmpeg
    // as well.
    if (ReadMediaLayout(path, layout.get()) != kErrNone) return nullptr;
    auto media = std::make_shared<ProbedMedia>();
    media->layout = layout;
    FillMediaInfo(*layout, &media->info);
    media->still = layout->hasVideo && layout->rate == 0;
    return media;
}

void FromCacheRecord(CacheRecord&& record, ProbeOutcome* outcome) {
    auto media = std::make_shared<ProbedMedia>();
    media->error = record.error;
    media->info = record.info;
    media->still = record.still;
    outcome->media = std::move(media);
    outcome->peaks = std::move(record.peaks);
    outcome->thumbnails = std::move(record.thumbnails);
}

// One reading gives the facts, the picture at the start and the peaks.
void ProbeThroughFfmpeg(ProbeOutcome* outcome, const std::atomic<bool>* stop) {
    FfmpegWants wants;
    wants.picture = true;
    wants.peaks = true;
    wants.stop = stop;
    FfmpegResult result;
    ++Stats().ffmpegReads;
    auto media = std::make_shared<ProbedMedia>();
    media->error = ReadWithFfmpeg(outcome->path, wants, &result);
    media->complete = result.complete;
    if (media->error == kErrNone) {
        media->info = result.info;
        media->still = result.still;
        outcome->picture = result.picture;
        outcome->peaks = result.peaks;
    }
    // The failure of a complete reading is stored with its error, so the file need not be read
    // again while its stamp matches. A reading cut short stores nothing, which leaves a later
    // probe free to read.
    if (media->complete) {
        CacheRecord record;
        record.hasFacts = true;
        record.error = media->error;
        record.info = media->info;
        record.still = media->still;
        record.peaks = result.peaks;
        StoreCacheRecord(outcome->path, outcome->identity, record);
    }
    outcome->media = std::move(media);
}

// Only what FFmpeg read has an entry: one whose stamp matches is used
// without opening the media file at all.
bool TakeCacheEntry(ProbeOutcome* outcome) {
    CacheRecord record;
    if (!LoadCacheRecord(outcome->path, outcome->identity, &record)) return false;
    ++Stats().cacheLoads;
    FromCacheRecord(std::move(record), outcome);
    outcome->fromDiskCache = true;
    return true;
}

}  // namespace

std::optional<ProbeOutcome> ProbeWithoutReading(const std::string& path, const FileIdentity* identity) {
    ProbeOutcome outcome;
    outcome.path = path;
    outcome.found = identity != nullptr;
    if (identity) outcome.identity = *identity;
    // No value tells the caller to read the file; a missing file still gives an outcome, with
    // found false and no media.
    if (outcome.found && !TakeCacheEntry(&outcome)) return std::nullopt;
    return outcome;
}

ProbeOutcome ProbeAnnouncedFile(const std::string& announced, uint64_t batch, const std::atomic<bool>* stop) {
    FoundPath found;
    ProbeOutcome outcome;
    if (FindWrittenPath(announced.c_str(), &found)) {
        if (found.regular()) {
            // This replaces the whole outcome, so look, announced and batch must be set after it;
            // found is moved from only once its path and status have been used.
            outcome = ProbeIdentifiedFile(found.linux, IdentityOf(found.st), stop);
        } else {
            outcome.path = found.linux;
        }
        outcome.look = std::move(found);
    }
    outcome.announced = announced;
    outcome.batch = batch;
    return outcome;
}

ProbeOutcome ProbeFile(const std::string& path, const std::atomic<bool>* stop, CacheEntry entry) {
    FileIdentity identity;
    if (!Identify(path, &identity)) {
        ProbeOutcome outcome;
        outcome.path = path;
        return outcome;
    }
    return ProbeIdentifiedFile(path, identity, stop, entry);
}

ProbeOutcome ProbeIdentifiedFile(const std::string& path, const FileIdentity& identity,
                                 const std::atomic<bool>* stop, CacheEntry entry) {
    ProbeOutcome outcome;
    outcome.path = path;
    outcome.found = true;
    outcome.identity = identity;
    if (entry == CacheEntry::Unlooked && TakeCacheEntry(&outcome)) return outcome;
    // Files taken here leave picture and peaks null and get no disk cache entry, so a later probe
    // reads their layout again.
    if (auto media = ProbeBuiltIn(path)) {
        outcome.media = std::move(media);
        return outcome;
    }
    ProbeThroughFfmpeg(&outcome, stop);
    return outcome;
}

}  // namespace kv
