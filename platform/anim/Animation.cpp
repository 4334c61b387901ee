/*
 * Plays one named clip at a time on a game object and sends the clip's events as messages while
 * time passes. Play selects a clip and rewinds it, Advance moves the time and reports the events
 * it crosses, and Stop clears the selection. clips_ and timelines_ run in parallel, so one index
 * serves both. Playing, stopping and adding clips raise changes_, which is how Advance notices
 * that an event handler did one of these.
 */
#include "platform/anim/Animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationModule.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {

Animation::Animation(std::vector<AnimationClip> clips) : clips_(std::move(clips)) {
    RebuildTimelines();
}

std::string Animation::Who() const {
    return created_ ? "Animation of '" + gameObject().name() + "'" : std::string("Animation");
}

void Animation::RebuildTimelines() {
    // Timelines point into clips_, which may just have moved.
    timelines_.clear();
    timelines_.reserve(clips_.size());
    for (const AnimationClip& c : clips_) timelines_.emplace_back(c, "Animation clip list");
    ++changes_;
}

void Animation::AddClip(AnimationClip clip) {
    clips_.push_back(std::move(clip));
    RebuildTimelines();
}

// With two clips of the same name the first is found; the second can then be reached by index
// only.
int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string_view Animation::clipName(int index) const {
    if (index < 0 || index >= clipCount()) return {};
    return clips_[static_cast<size_t>(index)].name;
}

void Animation::SetLoop(int index, bool loop) {
    if (index < 0 || index >= clipCount()) {
        Log::Warning(Who() + ": clip index " + std::to_string(index) + " does not exist.");
        return;
    }
    clips_[static_cast<size_t>(index)].loop = loop;
    // The timeline has a loop flag of its own, which Advance reads, while IsLooping reads the
    // clip's, so both must change together.
    timelines_[static_cast<size_t>(index)].SetLoop(loop);
}

void Animation::SetLoop(std::string_view name, bool loop) {
    const int i = Find(name);
    if (i < 0) {
        Log::Warning(Who() + ": clip '" + std::string(name) + "' does not exist.");
        return;
    }
    SetLoop(i, loop);
}

bool Animation::IsLooping(std::string_view name) const {
    const int i = Find(name);
    return i >= 0 && clips_[static_cast<size_t>(i)].loop;
}

bool Animation::Play(std::string_view name) {
    const int i = Find(name);
    if (i < 0) {
        // An unknown name is logged once per player, so a caller that asks every frame does not
        // flood the log.
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.emplace_back(name);
            Log::Warning(Who() + ": clip '" + std::string(name) + "' does not exist.");
        }
        return false;
    }
    playing_ = i;
    time_ = 0;
    entering_ = true;
    ++changes_;
    return true;
}

bool Animation::Play() {
    if (clips_.empty()) return false;
    return defaultClip.empty() ? Play(clips_.front().name) : Play(defaultClip);
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0;
    entering_ = false;
    ++changes_;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

std::string_view Animation::playingClipName() const {
    return playing_ >= 0 ? std::string_view(clips_[static_cast<size_t>(playing_)].name)
                         : std::string_view();
}

void Animation::Advance(float frameDt) {
    if (playing_ < 0) return;
    // A negative, NaN or infinite speed gives rate 0: the time stands still.
    const double rate = (speed > 0.f && std::isfinite(speed)) ? speed : 0.0;
    const double dt = (frameDt > 0.f && std::isfinite(frameDt)) ? frameDt * rate : 0.0;
    const ClipTimeline& timeline = timelines_[static_cast<size_t>(playing_)];
    const double from = time_;
    // Only a clip that does not loop is cut at its end. From 0.9 s with a step of 0.3 s, a 1 s
    // clip goes to 1.0, a looping one to 1.2, which is wrapped to 0.2 below.
    const double to = timeline.loop() ? from + dt : std::min(from + dt, timeline.length());
    const bool includeStart = entering_;
    // Written before the events go out, so that a handler's Play or Stop is not overwritten.
    time_ = to;
    entering_ = false;
    const unsigned changes = changes_;
    GameObject& target = gameObject();
    World& world = target.world();
    const bool intact =
        timeline.ForEachCrossed(from, to, includeStart, [&](const AnimationEvent& e) {
            world.SendMessage(target, e.functionName, e.arg);
            return changes_ == changes && isActiveAndEnabled();
        });
    if (!intact) return;  // an event played, stopped or changed the clips
    if (timeline.loop()) {
        // Keep the time within one lap; the event window above already used the unwrapped one.
        time_ = std::fmod(time_, timeline.length());
    } else if (time_ >= timeline.length()) {
        Stop();
    }
}

void Animation::OnEnable() {
    gameObject().world().Module<AnimationModule>().Add(*this);
    // A player disabled in mid-clip keeps its place and goes on from there.
    if (playAutomatically && playing_ < 0) Play();
}

void Animation::OnDisable() {
    if (auto* m = gameObject().world().FindModule<AnimationModule>()) m->Remove(*this);
}

}  // namespace platform
