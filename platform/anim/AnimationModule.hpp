// Advances every enabled animator and clip player in step 7 of the frame.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/EngineModule.hpp"

namespace platform {

class Animator;
class Animation;
class World;

class AnimationModule : public EngineModule {
  public:
    explicit AnimationModule(World&) {}

    // Components add themselves when enabled and leave when disabled.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& player);
    void Remove(Animation& player);

    // Scaled frame time: a paused game barely animates.
    void AnimationUpdate(float dt) override;

    size_t animatorCount() const;
    size_t playerCount() const;

  private:
    template <class T>
    struct List {
        std::vector<T*> items;  // null where one left during an update
        bool dirty = false;
    };
    template <class T>
    void AddTo(List<T>& list, T& item);
    template <class T>
    void RemoveFrom(List<T>& list, T& item);
    template <class T>
    void Compact(List<T>& list);

    List<Animator> animators_;
    List<Animation> players_;
    bool updating_ = false;
};

}  // namespace platform
