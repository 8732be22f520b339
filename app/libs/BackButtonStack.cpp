/*
 * Keeps the handlers in one shared vector, each under an id that is not reused, so a handle finds
 * its own entries whatever was pushed or popped since.
 */
#include "app/libs/BackButtonStack.h"

#include <algorithm>

namespace valdoria {

platform::Handle BackButtonStack::push(std::vector<Handler> handlers) {
    if (handlers.empty() || !handlers.front()) return {};
    std::vector<std::uint64_t> ids;
    for (auto& h : handlers) {
        ids.push_back(nextId_);
        entries_->push_back({nextId_++, std::move(h)});
    }
    // Held weakly, so a handle dropped after the stack itself is gone does nothing.
    std::weak_ptr<std::vector<Entry>> weak = entries_;
    return platform::Handle([weak, ids] {
        auto entries = weak.lock();
        if (!entries) return;
        std::erase_if(*entries, [&](const Entry& e) { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); });
    });
}

std::vector<BackButtonStack::Handler> BackButtonStack::pop(size_t n) {
    std::vector<Handler> out;
    while (n-- > 0 && !entries_->empty()) {
        out.push_back(std::move(entries_->back().handler));
        entries_->pop_back();
    }
    return out;
}

std::optional<BackButtonStack::Handler> BackButtonStack::getCurrent() const {
    if (entries_->empty()) return std::nullopt;
    // A copy, so the entry may be popped while the caller runs the handler.
    return entries_->back().handler;
}

}  // namespace valdoria
