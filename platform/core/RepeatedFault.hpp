// Throttles a fault that repeats every step: the first line is logged, then one summary line a
// second while it goes on (and one when it stops), instead of fifty lines a second.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Log.hpp"

namespace platform {

class RepeatedFault {
  public:
    static constexpr double kSummaryInterval = 1.0;  // seconds of the clock passed in

    // `key` names the source (object and callback); `now` is a clock that only moves forwards.
    void Report(uint64_t object, std::string_view where, LogLevel level, std::string_view text,
                double now);
    // Closes repeats not seen for a summary interval, logging their count. Call once a frame.
    void Sweep(double now);
    // Logs every pending count (shutdown).
    void Flush();

    size_t pending() const { return entries_.size(); }

  private:
    struct Entry {
        LogLevel level;
        std::string text;
        double since = 0;      // start of the current summary window
        double lastSeen = 0;   // last report
        uint64_t repeats = 0;  // reports since the last line
    };
    static void Summarise(const Entry& e, double seconds);

    std::unordered_map<std::string, Entry> entries_;
    std::string key_;  // reused so a repeat allocates nothing
};

}  // namespace platform
