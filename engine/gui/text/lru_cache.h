#pragma once
// Internal to engine/gui/text: a small least-recently-used map for shaped and laid-out text.
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace eng {

template <class Key, class Value, class Hash>
class LruCache {
public:
    explicit LruCache(size_t capacity) : capacity_(capacity) {}

    // The cached value, now the most recent; null when absent.
    const Value* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    // Stores `value` as the most recent, dropping the least recent beyond capacity.
    void put(Key key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.emplace_front(std::move(key), std::move(value));
        index_.emplace(order_.front().first, order_.begin());
        if (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

private:
    using Entry = std::pair<Key, Value>;
    size_t capacity_;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace eng
