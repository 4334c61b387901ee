// A clip prepared for playback: its usable length and its events in time order, in seconds.
#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.hpp"

namespace platform {

class ClipTimeline {
  public:
    // A single update never fires more loops' worth of events than this (a tiny looping clip
    // under a long frame would otherwise flood the message table).
    static constexpr int kMaxLoopsPerUpdate = 64;
    static constexpr double kEmptyLength = 1.0;

    ClipTimeline() = default;
    // The clip must outlive the timeline. `owner` names the clip's user in log lines.
    ClipTimeline(const AnimationClip& clip, std::string_view owner);

    double length() const { return length_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    const AnimationClip* clip() const { return clip_; }

    // Calls fire(event) for each event whose time the playback time passed going from `from` to
    // `to` (unwrapped seconds since the start): times in (from, to], or [from, to] when
    // `includeStart`. A looping clip fires its events again on every lap. Stops when fire
    // returns false; returns false then.
    template <class F>
    bool ForEachCrossed(double from, double to, bool includeStart, F&& fire) const {
        if (marks_.empty() || to < from) return true;
        long first = 0, last = 0;
        if (loop_) {
            first = static_cast<long>(std::floor(from / length_));
            last = static_cast<long>(std::floor(to / length_));
            if (last - first >= kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate + 1;
        }
        for (long lap = first; lap <= last; ++lap) {
            const double base = static_cast<double>(lap) * length_;
            for (const Mark& m : marks_) {
                const double at = base + m.time;
                if (at > to) break;
                if (at > from || (includeStart && at >= from))
                    if (!fire(*m.event)) return false;
            }
        }
        return true;
    }

  private:
    struct Mark {
        double time;
        const AnimationEvent* event;
    };
    const AnimationClip* clip_ = nullptr;
    double length_ = kEmptyLength;
    bool loop_ = false;
    std::vector<Mark> marks_;
};

}  // namespace platform
