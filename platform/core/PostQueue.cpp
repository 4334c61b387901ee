/*
 * Collects callbacks under a mutex and hands them over in bulk by swapping vectors, so none of
 * them runs while the lock is held.
 */
#include "platform/core/PostQueue.hpp"

#include <utility>

namespace platform {

bool PostQueue::Post(Callback callback) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            pending_.push_back(std::move(callback));
            return true;
        }
        ++refused_;
    }
    return false;  // the callback (and what it holds) goes here, outside the lock
}

void PostQueue::TakeAll(std::vector<Callback>& out) {
    std::lock_guard lock(mutex_);
    // Anything left in out would become pending again.
    out.swap(pending_);
}

std::vector<PostQueue::Callback> PostQueue::Close() {
    std::vector<Callback> left;
    std::lock_guard lock(mutex_);
    // Closing and emptying under one lock leaves no gap for a post to slip in between.
    closed_ = true;
    left.swap(pending_);
    return left;
}

bool PostQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

uint64_t PostQueue::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

}  // namespace platform
