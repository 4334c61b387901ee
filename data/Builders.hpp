// Small pieces the scene builders share: child objects, animator states and cross-fades.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/services/AimIK.hpp"
#include "player/AimController.hpp"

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

// A head aim on `root` turning `head`: an aim solver on its own object with a pin 2 m ahead.
inline AimController& AddHeadAim(platform::GameObject& root, platform::GameObject& head) {
    platform::GameObject& aimObject = Child(root, "HeadAim");
    aimObject.transform().SetLocalPosition(head.transform().localPosition());
    auto& solver = aimObject.AddComponent<platform::AimIK>();
    solver.aimTransform = head.transform();
    platform::GameObject& pin = Child(aimObject, "AimPin");
    pin.transform().SetLocalPosition({0.f, 0.f, 2.f});
    auto& aim = aimObject.AddComponent<AimController>();
    aim.aimIK = solver;
    aim.pin = pin.transform();
    return aim;
}

}  // namespace game::data
