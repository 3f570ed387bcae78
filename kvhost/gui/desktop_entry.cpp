// The entry of the desktop layer (gui/desktop_layer.h).
#include "gui/desktop_layer.h"

namespace {

constexpr gui::DesktopLayer kLayer = {gui::kDesktopLayerVersion, gui::OpenDesktopWindow, gui::CloseDesktopWindow,
                                      gui::PresentScreen,        gui::WaitForEvents,     gui::Zoom};

}  // namespace

extern "C" __attribute__((visibility("default"))) const gui::DesktopLayer* KvhostDesktopLayer() { return &kLayer; }
