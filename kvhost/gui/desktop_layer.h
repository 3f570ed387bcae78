// The desktop window (gui/desktop_window.h) lives in a shared object of its
// own, the kvhost-desktop target beside kvhost, so that only `kvhost gui`
// on a desktop maps SDL and the display and sound libraries it pulls in.
// This is its one exported entry and the table of calls it hands back; in
// kvhost, gui/desktop_loader.cpp loads it when the window is first opened.
#pragma once

#include "gui/desktop_window.h"

#include <cstdint>

namespace gui {

// Raised whenever the table or DesktopOptions change.
constexpr uint32_t kDesktopLayerVersion = 1;

struct DesktopLayer {
    uint32_t version;
    bool (*open)(const DesktopOptions& options);
    void (*close)();
    void (*present)();
    bool (*wait)(int timeoutMs);
    int (*zoom)();
};

}  // namespace gui

#define KVHOST_DESKTOP_LAYER_ENTRY "KvhostDesktopLayer"
extern "C" const gui::DesktopLayer* KvhostDesktopLayer();
