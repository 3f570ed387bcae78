// The FFmpeg layer (media/ffmpeg_layer.h): one bounded reading of a media
// file through libavformat and libavcodec, scaling, and detection.
//
// The file is opened through bounded_input.h, so the byte budget and the
// deadline are checked on every read and inside libavformat's own loops,
// and only contents that say what they are get read. Decoders run on one
// thread with a limit on picture size. The first video stream (not a cover
// picture) and the first sound stream are the ones taken.
#include "bounded_input.h"
#include "ffmpeg_names.h"
#include "frame_decoder.h"

#include "media/ffmpeg_layer.h"
#include "media/media_file.h"

#include <kelvarin/media_cache.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>

namespace kv {

namespace {

constexpr size_t kDetectBytes = 8 << 10;
constexpr AVRational kTicks = {1, 600};
constexpr int64_t kCutShortTicks = 60;  // the least loss that makes a file "cut short"

// Everything one reading holds, given back on every path.
struct Reading : BoundedFile {
    explicit Reading(const std::string& path) : BoundedFile(path) {}
    ~Reading() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
};

// Containers whose header declares every stream's parameters, the length
// and the frame rate: there the first frames need not be decoded twice, once
// by avformat_find_stream_info's own decoders to learn what the header says
// already and once by ours. The pixel format it would have found comes from
// our own first picture.
bool HeaderDeclaresStreams(const AVFormatContext* f) {
    const std::string_view name = f->iformat->name;
    if (name != "mov,mp4,m4a,3gp,3g2,mj2" && name != "matroska,webm") return false;
    if ((f->ctx_flags & AVFMTCTX_NOHEADER) || f->duration == AV_NOPTS_VALUE || f->duration <= 0) return false;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        const AVCodecParameters* p = s->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            if (p->codec_id == AV_CODEC_ID_NONE || p->width <= 0 || p->height <= 0 || s->avg_frame_rate.num <= 0 ||
                s->avg_frame_rate.den <= 0)
                return false;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (p->codec_id == AV_CODEC_ID_NONE || p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0) return false;
        }
    }
    return true;
}

enum class StreamInfo { AsDeclared, Found };

// kErrUnknownMedia when the contents are of no container FFmpeg knows,
// kErrBadMedia when they are one it cannot read.
HostErr Open(Reading& r, const std::string& path, StreamInfo* info) {
    if (HostErr opened = OpenContainer(r, path); opened != kErrNone) return opened;
    if (*info == StreamInfo::AsDeclared && HeaderDeclaresStreams(r.format)) return kErrNone;
    *info = StreamInfo::Found;
    return FindStreamInfo(r.format) ? kErrNone : kErrBadMedia;
}

bool PictureSizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPictureDimension && height <= kMaxPictureDimension &&
           static_cast<int64_t>(width) * height <= MaxPixels();
}

// A stream with a refused size or no decoder is passed over and the search goes on, so a later
// video stream can still be taken. -1 means none.
int FindVideo(const AVFormatContext* f) {
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        const AVCodecParameters* p = s->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO || (s->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
        if (PictureSizeAllowed(p->width, p->height) && avcodec_find_decoder(p->codec_id)) return static_cast<int>(i);
    }
    return -1;
}

bool HasTooLargePicture(const AVFormatContext* f) {
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVCodecParameters* p = f->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->width > 0 && p->height > 0 &&
            !PictureSizeAllowed(p->width, p->height))
            return true;
    }
    return false;
}

// Takes the first sound stream with a rate, channels and a decoder. Later code divides by the rate
// and the channel count, so zeros have to be turned away.
int FindSound(const AVFormatContext* f) {
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVCodecParameters* p = f->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (p->sample_rate > 0 && p->ch_layout.nb_channels > 0 && avcodec_find_decoder(p->codec_id))
            return static_cast<int>(i);
    }
    return -1;
}

AVCodecContext* OpenDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    c->thread_count = 1;
    c->max_pixels = MaxPixels();
    if (avcodec_parameters_to_context(c, stream->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

// Converts to 1/600 s: 180000 in a base of 1/90000 is 2 seconds, so 1200. Unknown, zero and
// negative values all become 0, and anything too long stops at INT32_MAX.
int32_t TicksOf(int64_t value, AVRational base) {
    if (value == AV_NOPTS_VALUE || value <= 0 || base.num <= 0 || base.den <= 0) return 0;
    int64_t t = av_rescale_q(value, base, kTicks);
    return static_cast<int32_t>(std::clamp<int64_t>(t, 0, INT32_MAX));
}

// Falls back on the length of the whole container, which FFmpeg keeps in microseconds, when the
// stream has none; 0 when neither is known.
int32_t StreamLength(const AVFormatContext* f, const AVStream* s) {
    int32_t t = TicksOf(s->duration, s->time_base);
    return t > 0 ? t : TicksOf(f->duration, AV_TIME_BASE_Q);
}

// pixelFormat: of the first picture decoded, for a stream whose parameters do not name it (or -1).
void FillFacts(const AVFormatContext* f, int v, int a, bool still, TypeCode fallback, int pixelFormat,
               MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    TypeCode format = 0;
    if (v >= 0) {
        const AVStream* s = f->streams[v];
        const AVCodecParameters* p = s->codecpar;
        info->mediaFlags |= kClipHasVideo;
        const AVPixFmtDescriptor* d =
            av_pix_fmt_desc_get(static_cast<AVPixelFormat>(p->format != AV_PIX_FMT_NONE ? p->format : pixelFormat));
        info->colourDepth = d && (d->flags & AV_PIX_FMT_FLAG_ALPHA) ? 32 : 24;
        info->frameRect[2] = static_cast<int16_t>(p->width);
        info->frameRect[3] = static_cast<int16_t>(p->height);
        format = FormatOfCodec(p->codec_id, still);
        if (still) {
            info->frameCount = 1;  // no rate and no length: a still takes the host's default duration
        } else {
            AVRational rate =
                s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate : s->r_frame_rate;
            double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
            info->length = StreamLength(f, s);
            info->videoRate100 = static_cast<uint16_t>(std::clamp(std::lround(fps * 100), 0l, 0xFFFFl));
            int64_t frames = s->nb_frames > 0 ? s->nb_frames : std::llround(info->length / 600.0 * fps);
            info->frameCount = static_cast<uint32_t>(std::clamp<int64_t>(frames, 0, UINT32_MAX));
        }
    }
    if (a >= 0) {
        const AVStream* s = f->streams[a];
        const AVCodecParameters* p = s->codecpar;
        info->mediaFlags |= kClipHasAudio;
        // The 16.16 rate holds up to 65535 Hz; a higher rate is shown as that.
        info->sampleRate =
            static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(p->sample_rate) << 16, UINT32_MAX));
        if (p->ch_layout.nb_channels >= 2) info->audioFlags |= kAudioStereo;
        int bytes = av_get_bytes_per_sample(static_cast<AVSampleFormat>(p->format));
        if (bytes != 1 && !(p->codec_id == AV_CODEC_ID_PCM_U8 || p->codec_id == AV_CODEC_ID_PCM_S8))
            info->audioFlags |= kAudio16Bit;
        int32_t length = StreamLength(f, s);
        info->sampleFrames =
            static_cast<uint32_t>(static_cast<uint64_t>(length) * static_cast<uint64_t>(p->sample_rate) / 600);
        if (v < 0) info->length = length;
        if (format == 0 && v < 0) format = FormatOfCodec(p->codec_id, false);
    }
    info->format = format ? format : fallback;
}

// swscale reads and writes whole vector registers past the end of a row, and
// so past the last byte of an image: it is handed only images FFmpeg
// allocated itself, with their alignment and padding, and the rows are
// copied to and from the host's own buffers.
struct Image {
    Image(int width, int height, AVPixelFormat format) : frame(av_frame_alloc()) {
        if (!frame) return;
        frame->width = width;
        frame->height = height;
        frame->format = format;
        if (av_frame_get_buffer(frame, 0) < 0) {
            av_frame_free(&frame);
            return;
        }
        // What it reads of the padding must not make its output differ from run to run.
        for (AVBufferRef* b : frame->buf)
            if (b) std::memset(b->data, 0, b->size);
    }
    ~Image() { av_frame_free(&frame); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    AVFrame* frame;
};

void CopyRows(const uint8_t* from, size_t fromStride, uint8_t* to, size_t toStride, size_t rowBytes, int rows) {
    for (int y = 0; y < rows; ++y) std::memcpy(to + y * toStride, from + y * fromStride, rowBytes);
}

// The picture of a decoded frame, scaled to fit the poster bounds.
std::shared_ptr<const RgbPicture> PictureOf(Reading& r, const AVFrame* frame) {
    if (!PictureSizeAllowed(frame->width, frame->height)) return nullptr;
    double scale = std::min({1.0, static_cast<double>(kPosterMaxWidth) / frame->width,
                             static_cast<double>(kPosterMaxHeight) / frame->height});
    auto picture = std::make_shared<RgbPicture>();
    picture->width = std::max(1, static_cast<int>(std::lround(frame->width * scale)));
    picture->height = std::max(1, static_cast<int>(std::lround(frame->height * scale)));
    r.scaler =
        sws_getCachedContext(r.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                             picture->width, picture->height, AV_PIX_FMT_BGR24, SWS_AREA, nullptr, nullptr, nullptr);
    if (!r.scaler) return nullptr;
    Image out(picture->width, picture->height, AV_PIX_FMT_BGR24);
    if (!out.frame) return nullptr;
    if (sws_scale(r.scaler, frame->data, frame->linesize, 0, frame->height, out.frame->data, out.frame->linesize) !=
        picture->height)
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(picture->width) * 3;
    picture->bgr.resize(rowBytes * static_cast<size_t>(picture->height));
    CopyRows(out.frame->data[0], static_cast<size_t>(out.frame->linesize[0]), picture->bgr.data(), rowBytes, rowBytes,
             picture->height);
    return picture;
}

// Peaks of the mono mix, from sample frames converted to packed 16-bit.
struct SoundPeaks {
    PeakBuilder builder;
    uint64_t samples = 0;
    int rate = 0;
    bool full = false;
    std::vector<int16_t> converted;
    // What the resampler was set up for: it is set up again only when a frame differs.
    int inFormat = -1;
    int inRate = 0;
    AVChannelLayout inLayout{};
    ~SoundPeaks() { av_channel_layout_uninit(&inLayout); }

    // The samples of one tick are gathered here and go to the builder together.
    uint64_t tick = 0;
    uint64_t tickEnd = 0;  // the first sample of the next tick
    int16_t low = 0;
    int16_t high = 0;
    bool gathering = false;

    void add(const int16_t* data, int frames, int channels) {
        const auto r = static_cast<uint64_t>(rate);
        for (int i = 0; i < frames && !full; ++i, ++samples) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) sum += data[static_cast<size_t>(i) * channels + c];
            auto v = static_cast<int16_t>(sum / channels);
            if (r < 600) {
                // A sample lasts a tick or more.
                if (!builder.add(samples * 600 / r, (samples + 1) * 600 / r, v)) full = true;
                continue;
            }
            if (gathering && samples < tickEnd) {
                low = std::min(low, v);
                high = std::max(high, v);
                continue;
            }
            flush();
            tick = samples * 600 / r;
            tickEnd = ((tick + 1) * r + 599) / 600;
            low = high = v;
            gathering = true;
        }
    }
    void flush() {
        if (!gathering) return;
        gathering = false;
        if (!builder.add(tick, tick + 1, low) || !builder.add(tick, tick + 1, high)) full = true;
    }
};

// A frame of more samples than this (after conversion) is damage, not sound.
constexpr int kMaxFrameSamples = 1 << 20;

bool SetUpResampler(Reading& r, const AVFrame* frame, SoundPeaks& peaks) {
    const bool same = r.resampler && peaks.inFormat == frame->format && peaks.inRate == frame->sample_rate &&
                      av_channel_layout_compare(&peaks.inLayout, &frame->ch_layout) == 0;
    if (same) return true;
    AVChannelLayout layout{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0)
        return false;
    // The sound keeps its own rate and channels; only the sample format changes.
    int failed = swr_alloc_set_opts2(&r.resampler, &layout, AV_SAMPLE_FMT_S16, peaks.rate, &layout,
                                     static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (failed < 0 || swr_init(r.resampler) < 0) return false;
    av_channel_layout_uninit(&peaks.inLayout);
    if (av_channel_layout_copy(&peaks.inLayout, &frame->ch_layout) < 0) return false;
    peaks.inFormat = frame->format;
    peaks.inRate = frame->sample_rate;
    return true;
}

bool AddSound(Reading& r, const AVFrame* frame, SoundPeaks& peaks) {
    const int channels = frame->ch_layout.nb_channels;
    if (channels <= 0 || frame->sample_rate <= 0 || frame->nb_samples <= 0) return false;
    if (peaks.rate == 0) peaks.rate = frame->sample_rate;
    if (!SetUpResampler(r, frame, peaks)) return false;
    const int room = swr_get_out_samples(r.resampler, frame->nb_samples);
    if (room <= 0) return true;
    if (room > kMaxFrameSamples) return false;
    peaks.converted.resize(static_cast<size_t>(room) * channels);
    auto* out = reinterpret_cast<uint8_t*>(peaks.converted.data());
    int frames =
        swr_convert(r.resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (frames < 0) return false;
    peaks.add(peaks.converted.data(), frames, channels);
    return true;
}

struct Decoding {
    int64_t pictureTarget = 0;  // in the video stream's time base
    bool wantPicture = false;
    bool wantPeaks = false;
    std::shared_ptr<const RgbPicture> picture;
    int pictureFormat = -1;
    SoundPeaks peaks;
    bool soundFailed = false;
    bool reachedEnd = false;                                   // every packet of the file was read
    int64_t firstStart = std::numeric_limits<int64_t>::max();  // of the packets' times, 1/600 s
    int64_t lastEnd = std::numeric_limits<int64_t>::min();
};

// Takes every frame the decoder has ready.
void Drain(Reading& r, AVCodecContext* c, Decoding& d) {
    while (avcodec_receive_frame(c, r.frame) >= 0) {
        if (c == r.video && d.wantPicture) {
            int64_t pts = r.frame->best_effort_timestamp;
            // The first frame at or after the time; a frame without a time stamp is taken as it comes.
            if (pts == AV_NOPTS_VALUE || pts >= d.pictureTarget || !d.picture) {
                auto picture = PictureOf(r, r.frame);
                if (picture) {
                    d.picture = picture;
                    d.pictureFormat = r.frame->format;
                }
                if (pts == AV_NOPTS_VALUE || pts >= d.pictureTarget) d.wantPicture = false;
            }
        } else if (c == r.sound && d.wantPeaks) {
            if (!AddSound(r, r.frame, d.peaks)) d.soundFailed = true;
            if (d.peaks.full || d.soundFailed) d.wantPeaks = false;
        }
        av_frame_unref(r.frame);
    }
}

void Decode(Reading& r, int v, int a, Decoding& d, uint32_t maxPackets) {
    for (uint32_t packets = 0; (d.wantPicture || d.wantPeaks) && packets < maxPackets; ++packets) {
        int got = av_read_frame(r.format, r.packet);
        if (got < 0) {
            d.reachedEnd = got == AVERROR_EOF;
            break;
        }
        const AVStream* s = r.format->streams[r.packet->stream_index];
        if (r.packet->pts != AV_NOPTS_VALUE && s->time_base.num > 0 && s->time_base.den > 0) {
            int64_t from = av_rescale_q(r.packet->pts, s->time_base, kTicks);
            int64_t to = av_rescale_q(r.packet->pts + std::max<int64_t>(r.packet->duration, 0), s->time_base, kTicks);
            d.firstStart = std::min(d.firstStart, from);
            d.lastEnd = std::max(d.lastEnd, to);
        }
        AVCodecContext* c = nullptr;
        if (r.packet->stream_index == v && d.wantPicture)
            c = r.video;
        else if (r.packet->stream_index == a && d.wantPeaks)
            c = r.sound;
        // A packet a decoder refuses is skipped, as a player skips a damaged one.
        if (c && avcodec_send_packet(c, r.packet) >= 0) Drain(r, c, d);
        av_packet_unref(r.packet);
        // The picture is there: its decoder's frames need not wait for the sound's end.
        if (r.video && !d.wantPicture) {
            avcodec_free_context(&r.video);
            sws_freeContext(r.scaler);
            r.scaler = nullptr;
        }
        if (r.input.bounds.expired()) return;
    }
    // The end of the file: what the decoders still hold.
    for (AVCodecContext* c : {r.video, r.sound}) {
        if (!c || (c == r.video ? !d.wantPicture : !d.wantPeaks)) continue;
        if (avcodec_send_packet(c, nullptr) >= 0) Drain(r, c, d);
    }
}

// A file whose packets end well before the length its header declares has
// lost its end (a length estimated from the bit rate declares nothing).
bool CutShort(const AVFormatContext* f, int64_t firstStart, int64_t lastEnd) {
    if (f->duration == AV_NOPTS_VALUE || f->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return false;
    const int64_t declared = TicksOf(f->duration, AV_TIME_BASE_Q);
    // Without any time stamp the two values keep their extreme starting values, and subtracting
    // those would overflow; the span is then 0.
    const int64_t span = lastEnd > firstStart ? lastEnd - firstStart : 0;
    // The allowed loss is a tenth of the length, but at least 60 ticks. For a declared 6000 a span
    // of 5400 still passes and 5300 does not; for a declared 300 the limit is a span of 240.
    return span + std::max<int64_t>(kCutShortTicks, declared / 10) < declared;
}

HostErr Read(const std::string& path, const FfmpegWants& wants, FfmpegResult* result) {
    PrepareLibraries();
    *result = FfmpegResult{};
    Reading r(path);
    if (!r.input.file.isOpen()) return kErrFileNotFound;
    const auto start = Clock::now();
    const MediaReadBounds deadlines = GetMediaReadBounds();
    StartBounds(r.input, deadlines.openSeconds, wants.peaks ? kFfmpegPeakBytes : kFfmpegPictureBytes, wants.stop);
    // A picture later in the file is sought through the times find_stream_info establishes.
    StreamInfo streamInfo = wants.picture && wants.time > 0 ? StreamInfo::Found : StreamInfo::AsDeclared;
    if (r.input.file.size() == 0) return kErrEmptyMedia;
    if (HostErr opened = Open(r, path, &streamInfo); opened != kErrNone) {
        result->complete = !r.input.bounds.timedOut;
        return opened == kErrBadMedia && r.format && HasTooLargePicture(r.format) ? kErrMediaTooLarge : opened;
    }
    int v = FindVideo(r.format);
    int a = FindSound(r.format);
    if (v < 0 && a < 0) return HasTooLargePicture(r.format) ? kErrMediaTooLarge : kErrBadMedia;
    result->still = v >= 0 && IsStillDemuxer(r.format->iformat->name);
    if (result->still) a = -1;

    Decoding d;
    d.wantPicture = wants.picture && v >= 0;
    d.wantPeaks = wants.peaks && a >= 0 && (!d.wantPicture || wants.time <= 0);
    r.frame = av_frame_alloc();
    r.packet = av_packet_alloc();
    if (!r.frame || !r.packet) return kErrNoMemory;
    if (d.wantPicture && !(r.video = OpenDecoder(r.format->streams[v]))) return kErrBadMedia;
    if (d.wantPeaks && !(r.sound = OpenDecoder(r.format->streams[a]))) return kErrBadMedia;
    if (d.wantPicture && wants.time > 0 && !result->still) {
        const AVStream* s = r.format->streams[v];
        d.pictureTarget = av_rescale_q(wants.time, kTicks, s->time_base);
        if (s->start_time != AV_NOPTS_VALUE) d.pictureTarget += s->start_time;
        // A file that cannot seek is decoded from its start.
        av_seek_frame(r.format, v, d.pictureTarget, AVSEEK_FLAG_BACKWARD);
    } else {
        d.pictureTarget = std::numeric_limits<int64_t>::min();
    }
    if (d.wantPeaks) r.input.bounds.deadline = start + std::chrono::seconds(deadlines.peakSeconds);
    const bool pictureAsked = d.wantPicture;
    const bool peaksAsked = d.wantPeaks;
    Decode(r, v, a, d, peaksAsked ? kFfmpegPeakPackets : kFfmpegPicturePackets);
    result->complete = !r.input.bounds.timedOut;
    uint8_t head[64] = {};
    r.input.file.readAt(0, static_cast<size_t>(std::min<uint64_t>(sizeof head, r.input.file.size())), head);
    FillFacts(r.format, v, a, result->still, FileTypeOfDemuxer(r.format->iformat->name, head, sizeof head),
              d.pictureFormat, &result->info);

    // A stream that was to be decoded and gave nothing makes the file unreadable.
    if (pictureAsked && !d.picture) return kErrBadMedia;
    if (peaksAsked) {
        if (d.soundFailed || d.peaks.samples == 0) return kErrBadMedia;
        if (d.reachedEnd && CutShort(r.format, d.firstStart, d.lastEnd)) return kErrBadMedia;
        // The decoded sound is the true length of a sound file, whatever its header says.
        if (result->complete && !d.peaks.full) {
            result->info.sampleFrames = static_cast<uint32_t>(std::min<uint64_t>(d.peaks.samples, UINT32_MAX));
            if (v < 0)
                result->info.length =
                    static_cast<int32_t>(std::min<uint64_t>(d.peaks.samples * 600 / d.peaks.rate, INT32_MAX));
        }
        d.peaks.flush();
        result->peaks = std::make_shared<PeakTable>(d.peaks.builder.take());
    }
    result->picture = d.picture;
    return kErrNone;
}

std::shared_ptr<const DecodedFrame> Scale(const RgbPicture& picture, int width, int height) {
    if (picture.width < 1 || picture.height < 1 || width < 1 || height < 1) return nullptr;
    const size_t sourceRow = static_cast<size_t>(picture.width) * 3;
    if (picture.bgr.size() != sourceRow * static_cast<size_t>(picture.height)) return nullptr;
    Image source(picture.width, picture.height, AV_PIX_FMT_BGR24);
    Image target(width, height, AV_PIX_FMT_BGR24);
    if (!source.frame || !target.frame) return nullptr;
    CopyRows(picture.bgr.data(), sourceRow, source.frame->data[0], static_cast<size_t>(source.frame->linesize[0]),
             sourceRow, picture.height);
    SwsContext* scaler = sws_getContext(picture.width, picture.height, AV_PIX_FMT_BGR24, width, height,
                                        AV_PIX_FMT_BGR24, SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler) return nullptr;
    int rows = sws_scale(scaler, source.frame->data, source.frame->linesize, 0, picture.height, target.frame->data,
                         target.frame->linesize);
    sws_freeContext(scaler);
    if (rows != height) return nullptr;
    auto frame = NewTopDownDib(width, height);
    CopyRows(target.frame->data[0], static_cast<size_t>(target.frame->linesize[0]), frame->bits.data(),
             frame->bits.size() / static_cast<size_t>(height), static_cast<size_t>(width) * 3, height);
    return frame;
}

TypeCode Detect(const std::string& path) {
    PrepareLibraries();
    MediaFile file(path);
    if (!file.isOpen() || file.size() == 0) return 0;
    std::vector<uint8_t> head(kDetectBytes + AVPROBE_PADDING_SIZE, 0);
    auto n = static_cast<size_t>(std::min<uint64_t>(file.size(), kDetectBytes));
    if (!file.readAt(0, n, head.data())) return 0;
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = head.data();
    probe.buf_size = static_cast<int>(n);
    int score = 0;
    const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
    if (!format || score <= AVPROBE_SCORE_RETRY) return 0;
    return FileTypeOfDemuxer(format->name, head.data(), n);
}

constexpr FfmpegLayer kLayer = {kFfmpegLayerVersion, Read, Scale, Detect, OpenFrameDecoder, DecodeFrameAt, CloseFrameDecoder,
                               DecodeViewerSound};

}  // namespace

}  // namespace kv

// C linkage keeps the name unmangled and default visibility keeps it exported, so it can be looked
// up by name in a loaded library. The table is static: the caller does not free it, and it lasts
// as long as the library stays loaded.
extern "C" __attribute__((visibility("default"))) const kv::FfmpegLayer* KelvarinFfmpegLayer() { return &kv::kLayer; }
