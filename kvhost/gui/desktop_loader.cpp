// kvhost's side of the desktop layer (gui/desktop_layer.h): the calls of
// gui/desktop_window.h, made through the layer once OpenDesktopWindow has
// loaded it from beside kvhost. Without it the desktop window does not open,
// with the reason on stderr; the other calls then do nothing.
#include "gui/desktop_layer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#ifndef KVHOST_DESKTOP_LAYER_FILE
#error "the build names the layer's file"
#endif

namespace gui {

namespace {

const DesktopLayer* loaded = nullptr;

std::string LayerPath() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return KVHOST_DESKTOP_LAYER_FILE;
    std::string path(self, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + KVHOST_DESKTOP_LAYER_FILE;
}

const DesktopLayer* Load() {
    if (loaded) return loaded;
    const std::string path = LayerPath();
    std::string why;
    if (void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); !library) {
        const char* reason = ::dlerror();
        why = reason ? reason : path + ": cannot be loaded";
    } else if (auto entry = reinterpret_cast<const DesktopLayer* (*)()>(::dlsym(library, KVHOST_DESKTOP_LAYER_ENTRY));
               !entry) {
        why = path + ": not kvhost's desktop layer";
    } else if (const DesktopLayer* layer = entry(); !layer || layer->version != kDesktopLayerVersion) {
        why = path + ": a desktop layer of another version";
    } else {
        loaded = layer;
        return loaded;
    }
    std::fprintf(stderr, "kvhost: the desktop window cannot be shown: %s\n", why.c_str());
    return nullptr;
}

}  // namespace

bool OpenDesktopWindow(const DesktopOptions& options) {
    const DesktopLayer* layer = Load();
    return layer && layer->open(options);
}

void CloseDesktopWindow() {
    if (loaded) loaded->close();
}

void PresentScreen() {
    if (loaded) loaded->present();
}

bool WaitForEvents(int timeoutMs) { return loaded && loaded->wait(timeoutMs); }

int Zoom() { return loaded ? loaded->zoom() : 1; }

}  // namespace gui
