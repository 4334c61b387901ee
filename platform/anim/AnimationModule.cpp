/*
 * Keeps the enabled animators and clip players in two lists and advances them in each update,
 * animators first. Event handlers may add or remove components during that pass, so while
 * updating_ is set a removal only leaves a null in its slot, and Compact drops the nulls after
 * both loops.
 */
#include "platform/anim/AnimationModule.hpp"

#include <algorithm>

#include "platform/anim/Animation.hpp"
#include "platform/anim/Animator.hpp"

namespace platform {

// A component already listed is not added again, or it would advance twice per pass. One that
// leaves and returns during a pass gets a new slot at the end.
template <class T>
void AnimationModule::AddTo(List<T>& list, T& item) {
    if (std::find(list.items.begin(), list.items.end(), &item) == list.items.end())
        list.items.push_back(&item);
}

template <class T>
void AnimationModule::RemoveFrom(List<T>& list, T& item) {
    auto it = std::find(list.items.begin(), list.items.end(), &item);
    if (it == list.items.end()) return;
    if (updating_) {
        *it = nullptr;  // the update loop is walking the list
        list.dirty = true;
    } else {
        list.items.erase(it);
    }
}

template <class T>
void AnimationModule::Compact(List<T>& list) {
    if (!list.dirty) return;
    std::erase(list.items, nullptr);
    list.dirty = false;
}

void AnimationModule::Add(Animator& a) {
    AddTo(animators_, a);
}
void AnimationModule::Remove(Animator& a) {
    RemoveFrom(animators_, a);
}
void AnimationModule::Add(Animation& p) {
    AddTo(players_, p);
}
void AnimationModule::Remove(Animation& p) {
    RemoveFrom(players_, p);
}

size_t AnimationModule::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.items.begin(), animators_.items.end(), [](auto* p) { return p; }));
}

size_t AnimationModule::playerCount() const {
    return static_cast<size_t>(
        std::count_if(players_.items.begin(), players_.items.end(), [](auto* p) { return p; }));
}

void AnimationModule::AnimationUpdate(float dt) {
    updating_ = true;
    // Components enabled by an event during this pass start animating next frame.
    const size_t animators = animators_.items.size();
    for (size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_.items[i]) a->Advance(dt);
    // Counted after the animators have run, so a player enabled by an animator's event is still
    // advanced in this pass.
    const size_t players = players_.items.size();
    for (size_t i = 0; i < players; ++i)
        if (Animation* p = players_.items[i]) p->Advance(dt);
    updating_ = false;
    Compact(animators_);
    Compact(players_);
}

}  // namespace platform
