// The clip viewer's frames: the first video stream of a file decoded at its
// own size into BGR. The frame shown at a time is the last one that starts
// at or before it; going forward decodes on from where the decoder is, going
// back (or far ahead) seeks to the key frame before the time first. The file
// is opened as the probe opens it, and the opening and each frame are one
// reading each, inside the probe's deadline and byte budget for a picture.
#include "bounded_input.h"
#include "frame_decoder.h"

#include <kelvarin/media_cache.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

struct kv::FfmpegFrameDecoder {
    explicit FfmpegFrameDecoder(const std::string& path) : file(path) {}
    BoundedFile file;  // its container, `format`, is the file's
    AVCodecContext* video = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* shown = nullptr;    // the last frame decoded that starts at or before the asked time
    AVFrame* pending = nullptr;  // the frame decoded after it, which starts later
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    int64_t shownPts = AV_NOPTS_VALUE;
    int64_t pendingPts = AV_NOPTS_VALUE;
    bool ended = false;
};

namespace kv {
namespace {

constexpr AVRational kTicks = {1, 600};
constexpr int kMaxPacketsPerFrame = 4096;
// Further ahead than this the decoder seeks instead of decoding on.
constexpr int64_t kDecodeOnTicks = 2 * 600;

int64_t PtsOf(const AVFrame* f) { return f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts; }

// The next frame in decoding order into d->frame; false at the end or on error.
bool NextFrame(FfmpegFrameDecoder* d) {
    for (int packets = 0; packets < kMaxPacketsPerFrame;) {
        int got = avcodec_receive_frame(d->video, d->frame);
        if (got == 0) return true;
        if (got == AVERROR_EOF || got != AVERROR(EAGAIN)) return false;
        int read = av_read_frame(d->file.format, d->packet);
        if (read < 0) {
            avcodec_send_packet(d->video, nullptr);  // drain what the decoder holds
            continue;
        }
        if (d->packet->stream_index == d->stream) {
            ++packets;
            avcodec_send_packet(d->video, d->packet);
        }
        av_packet_unref(d->packet);
    }
    return false;
}

void SeekBefore(FfmpegFrameDecoder* d, int64_t target) {
    av_seek_frame(d->file.format, d->stream, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(d->video);
    av_frame_unref(d->shown);
    av_frame_unref(d->pending);
    d->shownPts = AV_NOPTS_VALUE;
    d->pendingPts = AV_NOPTS_VALUE;
    d->ended = false;
}

}  // namespace

FfmpegFrameDecoder* OpenFrameDecoder(const std::string& path) {
    PrepareLibraries();
    auto* d = new FfmpegFrameDecoder(path);
    StartBounds(d->file.input, GetMediaReadBounds().openSeconds, kFfmpegPictureBytes);
    bool ok = OpenContainer(d->file, path) == kErrNone && FindStreamInfo(d->file.format);
    if (ok) {
        d->stream = av_find_best_stream(d->file.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        ok = d->stream >= 0;
    }
    if (ok) {
        const AVCodecParameters* p = d->file.format->streams[d->stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(p->codec_id);
        d->video = codec ? avcodec_alloc_context3(codec) : nullptr;
        ok = d->video && avcodec_parameters_to_context(d->video, p) >= 0;
        if (ok) {
            d->video->thread_count = 1;
            d->video->max_pixels = MaxPixels();
            ok = avcodec_open2(d->video, codec, nullptr) == 0;
        }
    }
    d->frame = av_frame_alloc();
    d->shown = av_frame_alloc();
    d->pending = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!ok || !d->frame || !d->shown || !d->pending || !d->packet) {
        CloseFrameDecoder(d);
        return nullptr;
    }
    return d;
}

bool DecodeFrameAt(FfmpegFrameDecoder* d, int32_t time, RgbPicture* picture) {
    if (!d || !picture) return false;
    StartBounds(d->file.input, GetMediaReadBounds().openSeconds, kFfmpegPictureBytes);
    const AVStream* s = d->file.format->streams[d->stream];
    int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    // Rounded down: a time between two frames shows the earlier one.
    int64_t target = start + av_rescale_q_rnd(std::max<int32_t>(time, 0), kTicks, s->time_base, AV_ROUND_DOWN);
    bool behind = d->shownPts == AV_NOPTS_VALUE || target < d->shownPts;
    bool farAhead = d->shownPts != AV_NOPTS_VALUE && target - d->shownPts > av_rescale_q(kDecodeOnTicks, kTicks, s->time_base);
    if (behind || farAhead) SeekBefore(d, target);
    // Decode on while the next frame still starts at or before the target.
    while (true) {
        if (d->pendingPts != AV_NOPTS_VALUE) {
            if (d->pendingPts > target) break;
            av_frame_unref(d->shown);
            av_frame_move_ref(d->shown, d->pending);
            d->shownPts = d->pendingPts;
            d->pendingPts = AV_NOPTS_VALUE;
            continue;
        }
        if (d->ended || !NextFrame(d)) {
            d->ended = true;
            break;
        }
        int64_t pts = PtsOf(d->frame);
        if (pts == AV_NOPTS_VALUE) pts = d->shownPts == AV_NOPTS_VALUE ? start : d->shownPts + 1;
        if (d->shownPts != AV_NOPTS_VALUE && pts > target) {
            av_frame_move_ref(d->pending, d->frame);
            d->pendingPts = pts;
            break;
        }
        av_frame_unref(d->shown);
        av_frame_move_ref(d->shown, d->frame);
        d->shownPts = pts;
    }
    const AVFrame* f = d->shown;
    if (!f->data[0] || f->width <= 0 || f->height <= 0 || f->width > kMaxPictureDimension ||
        f->height > kMaxPictureDimension || int64_t{f->width} * f->height > MaxPixels())
        return false;
    d->scaler = sws_getCachedContext(d->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                     f->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d->scaler) return false;
    picture->width = f->width;
    picture->height = f->height;
    picture->bgr.resize(static_cast<size_t>(f->width) * 3 * static_cast<size_t>(f->height));
    uint8_t* planes[4] = {picture->bgr.data(), nullptr, nullptr, nullptr};
    int strides[4] = {f->width * 3, 0, 0, 0};
    return sws_scale(d->scaler, f->data, f->linesize, 0, f->height, planes, strides) == f->height;
}

void CloseFrameDecoder(FfmpegFrameDecoder* d) {
    if (!d) return;
    sws_freeContext(d->scaler);
    av_packet_free(&d->packet);
    av_frame_free(&d->frame);
    av_frame_free(&d->shown);
    av_frame_free(&d->pending);
    avcodec_free_context(&d->video);
    delete d;
}

}  // namespace kv
