// The simple clip player: a list of named clips, one playing at a time, with loop flags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.hpp"
#include "platform/anim/ClipTimeline.hpp"
#include "platform/core/Component.hpp"

namespace platform {

// Advanced by the AnimationModule in step 7 while enabled. A clip that does not loop stops at
// its end; a looping one plays on. Clip events are sent like the animator's.
class Animation : public Component {
  public:
    Animation() = default;
    explicit Animation(std::vector<AnimationClip> clips);

    bool playAutomatically = true;  // on enable, play `defaultClip` if nothing plays
    std::string defaultClip;        // empty: the first clip
    float speed = 1.f;              // below 0 counts as 0

    void AddClip(AnimationClip clip);
    int clipCount() const { return static_cast<int>(clips_.size()); }
    // Empty for an index out of range.
    std::string_view clipName(int index) const;
    bool HasClip(std::string_view name) const { return Find(name) >= 0; }

    void SetLoop(std::string_view name, bool loop);
    void SetLoop(int index, bool loop);
    bool IsLooping(std::string_view name) const;

    // Starts the clip from its beginning, also when it is already playing; false (with a
    // warning) for an unknown name.
    bool Play(std::string_view name);
    bool Play();  // the default clip
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_ >= 0; }
    std::string_view playingClipName() const;
    float time() const { return static_cast<float>(time_); }  // seconds into the playing clip

    // Called by the AnimationModule.
    void Advance(float dt);

    void OnCreate() override { created_ = true; }
    void OnEnable() override;
    void OnDisable() override;

  private:
    int Find(std::string_view name) const;
    void RebuildTimelines();
    std::string Who() const;

    std::vector<AnimationClip> clips_;
    std::vector<ClipTimeline> timelines_;
    int playing_ = -1;
    double time_ = 0;
    bool entering_ = false;
    bool created_ = false;
    unsigned changes_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace platform
