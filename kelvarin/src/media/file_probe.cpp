#include "media/file_probe.h"

#include "media/media_stats.h"

namespace kv {

namespace {

// The built-in readers take the files whose bytes they know and can play.
std::shared_ptr<ProbedMedia> ProbeBuiltIn(const std::string& path) {
    auto layout = std::make_shared<MediaLayout>();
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

}  // namespace

ProbeOutcome ProbeFile(const std::string& path, const std::atomic<bool>* stop) {
    ProbeOutcome outcome;
    outcome.path = path;
    outcome.found = Identify(path, &outcome.identity);
    if (!outcome.found) return outcome;
    // Only what FFmpeg read has an entry: one whose stamp matches is used
    // without opening the media file at all.
    if (CacheRecord record; LoadCacheRecord(path, outcome.identity, &record)) {
        ++Stats().cacheLoads;
        FromCacheRecord(std::move(record), &outcome);
        return outcome;
    }
    if (auto media = ProbeBuiltIn(path)) {
        outcome.media = std::move(media);
        return outcome;
    }
    ProbeThroughFfmpeg(&outcome, stop);
    return outcome;
}

}  // namespace kv
