// Per-window state of a predefined control, kept beside the window: made on
// WM_NCCREATE, dropped on WM_NCDESTROY. A control's procedure may be
// re-entered through the notifications it sends, and the window may be
// destroyed meanwhile, so callers look the state up again after every
// message they send out.
#pragma once

#include <win16/windows.h>

#include <map>
#include <memory>
#include <vector>

namespace w16::controls {

template <typename State>
class StateTable {
public:
    State* Find(HWND hwnd) const {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second.get();
    }
    State* Create(HWND hwnd) {
        auto& slot = states_[hwnd];
        slot = std::make_unique<State>();
        return slot.get();
    }
    void Destroy(HWND hwnd) { states_.erase(hwnd); }
    std::vector<HWND> Handles() const {
        std::vector<HWND> handles;
        for (const auto& entry : states_) handles.push_back(entry.first);
        return handles;
    }
    void Clear() { states_.clear(); }

private:
    std::map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace w16::controls
