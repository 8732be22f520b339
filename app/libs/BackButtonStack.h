#pragma once
// The stack of back-key handlers, the newest on top. Each entry belongs to the
// one who pushed it: the handle that push() returns takes the entry off again
// when it is dropped, wherever it lies, so a screen destroyed without its back
// step (a re-initialisation removes every cached screen) leaves nothing of itself
// behind. Taking the entry off first (the back step pops it) makes the drop a no-op.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"

namespace valdoria {

class BackButtonStack {
public:
    using Handler = std::function<void()>;

    // Puts each handler on top, in order; nothing at all when the first is empty.
    // The handle removes them again when dropped (detach() to keep them for good).
    [[nodiscard]] platform::Handle push(std::vector<Handler> handlers);
    [[nodiscard]] platform::Handle push(Handler handler) { return push(std::vector<Handler>{std::move(handler)}); }
    // Takes off up to n handlers and returns them, the top one first.
    std::vector<Handler> pop(size_t n = 1);
    // The top handler, or nothing on an empty stack.
    std::optional<Handler> getCurrent() const;

    size_t size() const { return entries_->size(); }
    bool empty() const { return entries_->empty(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    std::uint64_t nextId_ = 1;
};

}  // namespace valdoria
