#pragma once
// A map that keeps at most `capacity` entries and forgets the least recently used
// one first. The renderer's caches (laid-out texts, decoded pictures) use it so
// that memory stays bounded however long the app runs.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace platform {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    // onEvict, when set, sees every value that leaves the cache (evicted, replaced,
    // erased or cleared), so that an owner can keep a running total of their cost.
    explicit LruCache(size_t capacity, std::function<void(const Value&)> onEvict = {})
        : capacity_(capacity ? capacity : 1), onEvict_(std::move(onEvict)) {}

    // The value for key, marked as the most recently used; nullptr when absent.
    Value* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }

    // Stores value under key (replacing an older one) and drops the oldest
    // entries beyond the capacity. The returned reference stays valid until the
    // entry is evicted or erased.
    Value& insert(const Key& key, Value value) {
        erase(key);
        items_.emplace_front(key, std::move(value));
        index_.emplace(key, items_.begin());
        while (items_.size() > capacity_) dropOldest();
        return items_.front().second;
    }

    void erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        if (onEvict_) onEvict_(it->second->second);
        items_.erase(it->second);
        index_.erase(it);
    }

    // Drops the least recently used entries while pred() holds, keeping at least
    // the newest entry (for budgets other than the entry count).
    template <class Pred>
    void shrinkWhile(Pred pred) {
        while (items_.size() > 1 && pred()) dropOldest();
    }

    // Drops every entry whose value pred(value) holds (values gone stale).
    template <class Pred>
    void eraseIf(Pred pred) {
        for (auto it = items_.begin(); it != items_.end();) {
            if (!pred(it->second)) {
                ++it;
                continue;
            }
            if (onEvict_) onEvict_(it->second);
            index_.erase(it->first);
            it = items_.erase(it);
        }
    }

    size_t size() const { return items_.size(); }
    size_t capacity() const { return capacity_; }
    void clear() {
        if (onEvict_) {
            for (auto& item : items_) onEvict_(item.second);
        }
        index_.clear();
        items_.clear();
    }

private:
    void dropOldest() {
        if (onEvict_) onEvict_(items_.back().second);
        index_.erase(items_.back().first);
        items_.pop_back();
    }

    size_t capacity_;
    std::function<void(const Value&)> onEvict_;
    std::list<std::pair<Key, Value>> items_;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

}  // namespace platform
