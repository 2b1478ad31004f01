// A collection of sprites in insertion order. One given element can be
// removed while the collection is walked without skipping or repeating
// another, and removed sprites nobody else holds are kept for reuse, so
// launching bullets in steady play allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Failure.h"
#include "engine/GeSprite.h"

namespace kelvo {

class SpriteCollection {
public:
    using Ptr = std::shared_ptr<GeSprite>;

    // A blank sprite (as new) for the caller to fill and Add; reused when one
    // is free.
    Ptr Spawn() {
        if (free_.empty()) return std::make_shared<GeSprite>();
        Ptr p = std::move(free_.back());
        free_.pop_back();
        *p = GeSprite{};
        return p;
    }
    void Add(Ptr sprite) { items_.push_back(std::move(sprite)); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // 1-based.
    GeSprite& Item(int32_t i) { return *items_.at(Index(i)); }
    const Ptr& ItemPtr(int32_t i) const { return items_.at(Index(i)); }
    void Remove(int32_t i) {
        const size_t k = Index(i);
        Release(std::move(items_[k]));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
    }
    void Clear() {
        for (auto& p : items_) Release(std::move(p));
        items_.clear();
    }
    // Visits every element once, in order; a visitor that returns false has
    // its element removed. Elements added during the walk are not visited.
    template <typename Visitor>
    void ForEach(Visitor visit) {
        size_t k = 0, end = items_.size();
        while (k < end) {
            if (visit(*items_[k])) {
                ++k;
            } else {
                Release(std::move(items_[k]));
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
                --end;
            }
        }
    }

private:
    size_t Index(int32_t i) const {
        if (i < 1 || i > Count()) throw GameFailure("collection index out of range: " + std::to_string(i));
        return static_cast<size_t>(i - 1);
    }
    void Release(Ptr p) {
        if (p && p.use_count() == 1) free_.push_back(std::move(p));
    }

    std::vector<Ptr> items_;
    std::vector<Ptr> free_;
};

}  // namespace kelvo
