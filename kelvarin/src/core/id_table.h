// The host's tables of small ids (1 to Limit) for clips and file references.
// An id is given out again only after the cursor has gone round the table, so
// a stale id is likely to find nothing rather than a newer object. Slots come
// in pages made when an id in them is first given out: a host with a few
// clips holds a few pages, not the whole table, and an entry never moves.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace kv {

template <typename Entry, int Limit>
class IdTable {
    static_assert(Limit > 0 && Limit <= 65535, "ids are 16-bit");
    static constexpr int kPageSlots = 256;
    static constexpr int kPages = Limit / kPageSlots + 1;
    using Slot = std::optional<Entry>;
    using Page = std::array<Slot, kPageSlots>;

public:
    static constexpr int kLimit = Limit;

    Entry* find(int id) {
        Slot* s = id >= 1 && id <= Limit ? existing(id) : nullptr;
        return s && *s ? &**s : nullptr;
    }

    // The new entry's id; 0 when every id is taken.
    int add(Entry entry) {
        if (live_ >= Limit) return 0;
        int id = next_;
        while (taken(id)) id = id >= Limit ? 1 : id + 1;
        next_ = id >= Limit ? 1 : id + 1;
        std::unique_ptr<Page>& page = pages_[id / kPageSlots];
        if (!page) page = std::make_unique<Page>();
        (*page)[id % kPageSlots].emplace(std::move(entry));
        ++live_;
        return id;
    }

    void remove(int id) {
        if (!find(id)) return;
        existing(id)->reset();
        --live_;
    }

    template <typename Visit>
    void forEach(Visit visit) {
        for (int id = 1; id <= Limit; ++id) {
            if (Slot* s = existing(id); s && *s) visit(id, **s);
        }
    }

    int live() const { return live_; }

    void clear() {
        for (std::unique_ptr<Page>& page : pages_) page.reset();
        next_ = 1;
        live_ = 0;
    }

private:
    Slot* existing(int id) {
        Page* page = pages_[id / kPageSlots].get();
        return page ? &(*page)[id % kPageSlots] : nullptr;
    }
    bool taken(int id) {
        Slot* s = existing(id);
        return s && s->has_value();
    }

    std::array<std::unique_ptr<Page>, kPages> pages_{};
    int next_ = 1;
    int live_ = 0;
};

}  // namespace kv
