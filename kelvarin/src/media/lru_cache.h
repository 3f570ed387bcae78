// A small least-recently-used cache of shared values with a budget of a
// size each value reports, its keys hashed: a warm opening puts thousands.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <memory>
#include <utility>

namespace kv {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(size_t budget) : budget_(budget) {}

    std::shared_ptr<const Value> find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return it->second->value;
    }
    void put(const Key& key, std::shared_ptr<const Value> value, size_t size) {
        erase(key);
        order_.push_front(Node{key, std::move(value), size});
        index_.emplace(key, order_.begin());
        used_ += size;
        // The newest value stays even when it alone is over the budget.
        while (used_ > budget_ && order_.size() > 1) erase(order_.back().key);
    }
    void erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        used_ -= it->second->size;
        order_.erase(it->second);
        index_.erase(it);
    }
    template <typename Predicate>
    void eraseIf(Predicate p) {
        for (auto it = order_.begin(); it != order_.end();) {
            auto next = std::next(it);
            if (p(it->key)) erase(it->key);
            it = next;
        }
    }
    void clear() {
        order_.clear();
        index_.clear();
        used_ = 0;
    }

private:
    struct Node {
        Key key;
        std::shared_ptr<const Value> value;
        size_t size;
    };
    size_t budget_;
    size_t used_ = 0;
    std::list<Node> order_;
    std::unordered_map<Key, typename std::list<Node>::iterator, Hash> index_;
};

}  // namespace kv
