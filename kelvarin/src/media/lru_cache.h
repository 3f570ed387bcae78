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
        auto it = index_.find(std::cref(key));
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return it->second->value;
    }
    void put(const Key& key, std::shared_ptr<const Value> value, size_t size) {
        if (auto it = index_.find(std::cref(key)); it != index_.end()) {
            Node& node = *it->second;
            used_ -= node.size;
            node.value = std::move(value);
            node.size = size;
            order_.splice(order_.begin(), order_, it->second);
        } else {
            order_.push_front(Node{key, std::move(value), size});
            index_.emplace(std::cref(order_.front().key), order_.begin());
        }
        used_ += size;
        // The newest value stays even when it alone is over the budget.
        while (used_ > budget_ && order_.size() > 1) erase(order_.back().key);
    }
    void erase(const Key& key) {
        auto it = index_.find(std::cref(key));
        if (it == index_.end()) return;
        used_ -= it->second->size;
        const auto node = it->second;
        index_.erase(it);  // first: the index's key is the node's own
        order_.erase(node);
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
        index_.clear();
        order_.clear();
        used_ = 0;
    }

private:
    struct Node {
        Key key;
        std::shared_ptr<const Value> value;
        size_t size;
    };
    // The index refers to the key each node holds (nodes never move), so a put copies its key once.
    using KeyRef = std::reference_wrapper<const Key>;
    struct RefHash {
        size_t operator()(KeyRef k) const { return Hash{}(k.get()); }
    };
    struct RefEqual {
        bool operator()(KeyRef a, KeyRef b) const { return a.get() == b.get(); }
    };
    size_t budget_;
    size_t used_ = 0;
    std::list<Node> order_;
    std::unordered_map<KeyRef, typename std::list<Node>::iterator, RefHash, RefEqual> index_;
};

}  // namespace kv
