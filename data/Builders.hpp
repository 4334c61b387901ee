// Small pieces the scene builders share: child objects, animator states and cross-fades.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace game::data {

inline platform::GameObject& Child(platform::GameObject& parent, const std::string& name,
                                   bool active = true) {
    platform::GameObject& o = parent.world().CreateObject(name, &parent.transform());
    if (!active) o.SetActive(false);
    return o;
}

// Cross-fades in seconds, whatever the source clip's length.
inline platform::AnimatorTransition To(std::string state,
                                       std::vector<platform::AnimatorCondition> conditions,
                                       float seconds = 0.1f) {
    platform::AnimatorTransition t;
    t.destination = std::move(state);
    t.conditions = std::move(conditions);
    t.duration = seconds;
    t.fixedDuration = true;
    return t;
}

// A state playing a clip of its own name.
inline platform::AnimatorState State(std::string name, float length, bool loop,
                                     std::vector<platform::AnimationEvent> events = {}) {
    platform::AnimatorState s;
    s.name = name;
    s.clip.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    return s;
}

}  // namespace game::data
