/*
 * Turns a clip's events into marks in seconds, sorted by time so that ForEachCrossed can end a lap
 * at the first mark past its range.
 */
#include "platform/anim/ClipTimeline.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Log.hpp"

namespace platform {

ClipTimeline::ClipTimeline(const AnimationClip& clip, std::string_view owner)
    : clip_(&clip), loop_(clip.loop) {
    // Otherwise length_ keeps kEmptyLength, so ForEachCrossed never divides by zero.
    if (clip.length > 0.f && std::isfinite(clip.length)) length_ = clip.length;
    marks_.reserve(clip.events.size());
    for (const AnimationEvent& e : clip.events) {
        // A normalized 0.25 in a 2 s clip gives 0.5 s.
        double t = e.normalized ? static_cast<double>(e.time) * length_ : e.time;
        if (!std::isfinite(t) || t < 0.0 || t > length_) {
            const double clamped = std::isfinite(t) ? std::clamp(t, 0.0, length_) : 0.0;
            Log::Warning(std::string(owner) + ": event " + e.functionName + " of clip '" +
                         clip.name + "' lies outside the clip; it fires at " +
                         std::to_string(clamped) + " s.");
            t = clamped;
        }
        // Points into clip.events, so that vector must not change while the timeline is in use.
        marks_.push_back({t, &e});
    }
    // Same-time events keep the order they were listed in.
    std::stable_sort(marks_.begin(), marks_.end(),
                     [](const Mark& a, const Mark& b) { return a.time < b.time; });
}

}  // namespace platform
