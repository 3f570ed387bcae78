/*
 * Hands out 16-bit numbers for slots in one shared list, where each slot pairs a window with a
 * device context. A number is the slot's index plus one, which leaves 0 free to mean failure.
 * Creation comes first and leaves the device context empty, binding fills it in, and disposal
 * frees the slot for a later creation.
 */
#include "draw/picture_contexts.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/kelvarin.h>

#include <vector>

namespace kv {

namespace {

constexpr size_t kMaxPictureContexts = 4096;

struct PictureContext {
    bool live = false;
    HWND window = 0;
    HDC dc = 0;
};
std::vector<PictureContext>& Contexts() {
    static std::vector<PictureContext> contexts;
    return contexts;
}
PictureContext* Find(uint16_t context) {
    auto& all = Contexts();
    // A disposed number finds nothing until its slot is reused; from then on it reaches the new
    // context.
    if (context == 0 || context > all.size() || !all[context - 1].live) return nullptr;
    return &all[context - 1];
}

}  // namespace

HDC BoundDC(uint16_t context) {
    PictureContext* c = Find(context);
    return c ? c->dc : 0;
}

int LivePictureContexts() {
    int n = 0;
    for (const PictureContext& c : Contexts()) n += c.live ? 1 : 0;
    return n;
}

void DisposeAllPictureContexts() { Contexts().clear(); }

}  // namespace kv

uint16_t HostNewPictureContext(HWND window) {
    auto& all = kv::Contexts();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].live) {
            all[i] = kv::PictureContext{true, window, 0};
            return static_cast<uint16_t>(i + 1);
        }
    }
    if (all.size() >= kv::kMaxPictureContexts) return 0;
    all.push_back(kv::PictureContext{true, window, 0});
    return static_cast<uint16_t>(all.size());
}

void HostDisposePictureContext(uint16_t context) {
    if (kv::PictureContext* c = kv::Find(context)) *c = kv::PictureContext{};
}

void HostBindPictureContext(uint16_t context, HDC dc) {
    if (kv::PictureContext* c = kv::Find(context)) c->dc = dc;
}
