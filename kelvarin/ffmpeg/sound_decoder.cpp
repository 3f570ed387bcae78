// The clip viewer's sound: the file's first sound stream decoded whole and
// converted to what the desktop's audio device plays (16-bit stereo). The
// file is opened as the probe opens it, and read inside the deadline, byte
// budget and packet count of the probe's reading of a whole sound; what was
// decoded when a limit ends the reading is what plays.
#include "bounded_input.h"
#include "frame_decoder.h"

#include <kelvarin/host.h>
#include <kelvarin/media_cache.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace kv {
namespace {

// A frame of more samples than this (after conversion) is damage, not sound.
constexpr int kMaxFrameSamples = 1 << 20;

}  // namespace

bool DecodeViewerSound(const std::string& path, std::vector<int16_t>* samples) {
    samples->clear();
    PrepareLibraries();
    BoundedFile file(path);
    StartBounds(file.input, GetMediaReadBounds().peakSeconds, kFfmpegPeakBytes);
    AVCodecContext* sound = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    const size_t limit = size_t{kViewerSoundSeconds} * kViewerSoundRate * 2;
    bool ok = frame && packet && OpenContainer(file, path) == kErrNone && FindStreamInfo(file.format);
    AVFormatContext* format = file.format;
    int stream = ok ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) : -1;
    ok = ok && stream >= 0;
    if (ok) {
        const AVCodecParameters* p = format->streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(p->codec_id);
        sound = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (sound) sound->thread_count = 1;
        ok = sound && avcodec_parameters_to_context(sound, p) >= 0 && avcodec_open2(sound, codec, nullptr) == 0;
    }
    if (ok) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        ok = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kViewerSoundRate, &sound->ch_layout,
                                 sound->sample_fmt, sound->sample_rate, 0, nullptr) == 0 &&
             swr_init(resampler) == 0;
    }
    auto take = [&]() {
        while (avcodec_receive_frame(sound, frame) == 0 && samples->size() < limit) {
            int room = swr_get_out_samples(resampler, frame->nb_samples);
            if (room <= 0 || room > kMaxFrameSamples) continue;
            size_t at = samples->size();
            samples->resize(at + static_cast<size_t>(room) * 2);
            auto* out = reinterpret_cast<uint8_t*>(samples->data() + at);
            int got = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            samples->resize(at + static_cast<size_t>(std::max(got, 0)) * 2);
        }
    };
    for (uint32_t packets = 0; ok && samples->size() < limit && packets < kFfmpegPeakPackets &&
                               av_read_frame(format, packet) >= 0;
         ++packets) {
        if (packet->stream_index == stream && avcodec_send_packet(sound, packet) == 0) take();
        av_packet_unref(packet);
    }
    if (ok) {
        avcodec_send_packet(sound, nullptr);
        take();
    }
    if (samples->size() > limit) samples->resize(limit);
    swr_free(&resampler);
    avcodec_free_context(&sound);
    av_packet_free(&packet);
    av_frame_free(&frame);
    return ok && !samples->empty();
}

}  // namespace kv
