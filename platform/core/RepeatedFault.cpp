/*
 * Keeps one entry per source and decides at each report whether to log the text or only count it.
 * Sweep and Flush log the counts still held and drop their entries, so the next report from that
 * source is logged in full again. Report and Sweep must be given the same clock, as their times
 * are compared.
 */
#include "platform/core/RepeatedFault.hpp"

#include <cstdio>

namespace platform {

void RepeatedFault::Report(uint64_t object, std::string_view where, LogLevel level,
                           std::string_view text, double now) {
    key_.assign(where);
    key_.push_back('#');
    key_.append(std::to_string(object));
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        Log::Write(level, text);
        entries_.emplace(key_, Entry{level, std::string(text), now, now, 0});
        return;
    }
    Entry& e = it->second;
    ++e.repeats;
    e.lastSeen = now;
    // Reports at 0.0, 0.5 and 1.0 log the text, count one, then log "repeated 2 times in 1.0 s".
    if (now - e.since >= kSummaryInterval) {
        Summarise(e, now - e.since);
        e.since = now;
        e.repeats = 0;
    }
}

void RepeatedFault::Sweep(double now) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (now - e.lastSeen >= kSummaryInterval) {
            // Measured to the last report, so the quiet time is left out.
            if (e.repeats > 0) Summarise(e, e.lastSeen - e.since);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void RepeatedFault::Flush() {
    for (auto& [key, e] : entries_)
        if (e.repeats > 0) Summarise(e, e.lastSeen - e.since);
    entries_.clear();
}

void RepeatedFault::Summarise(const Entry& e, double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (repeated %llu times in %.1f s)",
                  static_cast<unsigned long long>(e.repeats), seconds);
    Log::Write(e.level, e.text + buf);
}

}  // namespace platform
