// The host's tables of small ids (1 to Limit) for clips and file references.
// An id is given out again only after the cursor has gone round the table, so
// a stale id is likely to find nothing rather than a newer object.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace kv {

template <typename Entry, int Limit>
class IdTable {
    static_assert(Limit > 0 && Limit <= 65535, "ids are 16-bit");

public:
    static constexpr int kLimit = Limit;

    Entry* find(int id) { return id >= 1 && id <= Limit && slots_[id] ? &*slots_[id] : nullptr; }

    // The new entry's id; 0 when every id is taken.
    int add(Entry entry) {
        if (live_ >= Limit) return 0;
        int id = next_;
        while (slots_[id]) id = id >= Limit ? 1 : id + 1;
        next_ = id >= Limit ? 1 : id + 1;
        slots_[id].emplace(std::move(entry));
        ++live_;
        return id;
    }

    void remove(int id) {
        if (!find(id)) return;
        slots_[id].reset();
        --live_;
    }

    template <typename Visit>
    void forEach(Visit visit) {
        for (int id = 1; id <= Limit; ++id) {
            if (slots_[id]) visit(id, *slots_[id]);
        }
    }

    int live() const { return live_; }

    void clear() {
        for (auto& slot : slots_) slot.reset();
        next_ = 1;
        live_ = 0;
    }

private:
    std::vector<std::optional<Entry>> slots_ = std::vector<std::optional<Entry>>(Limit + 1);
    int next_ = 1;
    int live_ = 0;
};

}  // namespace kv
