// Callbacks posted from any thread for the main loop. Shared with the threads that post, so it
// outlives its world: a post that comes after shutdown is refused instead of touching freed memory.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class PostQueue {
  public:
    using Callback = std::function<void()>;

    // False, and counted, once the queue is closed; the callback is then dropped unrun.
    bool Post(Callback callback);
    // Main thread: moves everything posted so far into `out`, which must be empty.
    void TakeAll(std::vector<Callback>& out);
    // Refuses every later post and hands back what was still pending.
    std::vector<Callback> Close();

    bool closed() const;
    uint64_t refused() const;  // posts refused since the queue closed

  private:
    mutable std::mutex mutex_;
    std::vector<Callback> pending_;
    bool closed_ = false;
    uint64_t refused_ = 0;
};

}  // namespace platform
