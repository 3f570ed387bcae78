// Loading the FFmpeg layer (media/ffmpeg_layer.h) on first use, and the
// calls of media/ffmpeg_reader.h that go through it. The layer is looked for
// beside libkelvarin itself, where the build puts every library and program,
// or in the file KELVARIN_FFMPEG_LAYER names. When it cannot be loaded the
// host says so once on stderr and reads only the built-in formats: files
// that need FFmpeg are unreadable for this session, and nothing of that goes
// to the disk cache. The layer stays loaded until the process ends (pictures
// it made may live as long).
#include "media/ffmpeg_layer.h"

#include <kelvarin/media_cache.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifndef KV_FFMPEG_LAYER_FILE
#error "the build names the layer's file"
#endif

namespace kv {

namespace {

struct LayerState {
    std::once_flag once;
    const FfmpegLayer* layer = nullptr;
    std::string error;
};

LayerState& State() {
    static LayerState state;
    return state;
}

void Load(LayerState& s);

std::string LayerPath() {
    if (const char* env = std::getenv("KELVARIN_FFMPEG_LAYER"); env && *env) return env;
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&Load), &self) && self.dli_fname) {
        std::string path = self.dli_fname;
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos) return path.substr(0, slash + 1) + KV_FFMPEG_LAYER_FILE;
    }
    return KV_FFMPEG_LAYER_FILE;
}

void Load(LayerState& s) {
    const std::string path = LayerPath();
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        s.error = reason ? reason : path + ": cannot be loaded";
    } else if (auto entry = reinterpret_cast<const FfmpegLayer* (*)()>(::dlsym(library, KV_FFMPEG_LAYER_ENTRY));
               !entry) {
        s.error = path + ": not the host's FFmpeg layer";
    } else if (const FfmpegLayer* layer = entry(); !layer || layer->version != kFfmpegLayerVersion) {
        s.error = path + ": an FFmpeg layer of another version";
    } else {
        s.layer = layer;
        return;
    }
    std::fprintf(
        stderr,
        "kelvarin: the FFmpeg media layer could not be loaded (%s); only WAV, AVI and bitmap files can be read\n",
        s.error.c_str());
}

const FfmpegLayer* Layer() {
    LayerState& s = State();
    std::call_once(s.once, Load, s);
    return s.layer;
}

MediaReadBounds& Deadlines() {
    static MediaReadBounds bounds;
    return bounds;
}

}  // namespace

std::string FfmpegLayerError() {
    Layer();
    return State().error;
}

void SetMediaReadBounds(const MediaReadBounds& bounds) { Deadlines() = bounds; }
MediaReadBounds GetMediaReadBounds() { return Deadlines(); }

HostErr ReadWithFfmpeg(const std::string& path, const FfmpegWants& wants, FfmpegResult* result) {
    if (const FfmpegLayer* layer = Layer()) return layer->read(path, wants, result);
    *result = FfmpegResult{};
    result->complete = false;  // not the file's fault: a later session with the layer reads it
    return kErrUnknownMedia;
}

std::shared_ptr<const DecodedFrame> ScalePicture(const RgbPicture& picture, int width, int height) {
    const FfmpegLayer* layer = Layer();
    return layer ? layer->scale(picture, width, height) : nullptr;
}

FfmpegFrameDecoder* OpenFfmpegFrames(const std::string& path) {
    const FfmpegLayer* layer = Layer();
    return layer ? layer->openFrames(path) : nullptr;
}

bool FfmpegFrameAt(FfmpegFrameDecoder* decoder, int32_t time, RgbPicture* picture) {
    const FfmpegLayer* layer = Layer();
    return layer && decoder && layer->frameAt(decoder, time, picture);
}

void CloseFfmpegFrames(FfmpegFrameDecoder* decoder) {
    if (!decoder) return;  // nothing to close: the layer need not be loaded for it
    if (const FfmpegLayer* layer = Layer()) layer->closeFrames(decoder);
}

bool DecodeFfmpegSound(const std::string& path, std::vector<int16_t>* samples) {
    const FfmpegLayer* layer = Layer();
    return layer && layer->sound(path, samples);
}

TypeCode DetectWithFfmpeg(const std::string& path) {
    const FfmpegLayer* layer = Layer();
    return layer ? layer->detect(path) : 0;
}

}  // namespace kv
