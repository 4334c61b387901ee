// Requests a stand-in service answers after a latency: kept in request order, handed out once due.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// T carries the time it is due in a field `due`.
template <class T>
class DueQueue {
  public:
    void Push(T item) { pending_.push_back(std::move(item)); }
    size_t size() const { return pending_.size(); }

    // Hands every item due by `now` to f, in request order; f may push new ones.
    template <class F>
    void TakeDue(float now, F&& f) {
        if (pending_.empty()) return;
        size_t kept = 0;
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].due <= now)
                due_.push_back(std::move(pending_[i]));
            else if (kept++ != i)
                pending_[kept - 1] = std::move(pending_[i]);
        }
        pending_.resize(kept);
        for (T& item : due_) f(item);
        due_.clear();
    }

  private:
    std::vector<T> pending_;
    std::vector<T> due_;  // reused, so a steady stream allocates nothing
};

}  // namespace platform
