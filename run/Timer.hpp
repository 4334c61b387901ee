// The timed mode's count-down clock; running out starts the save-me countdown.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class Timer : public platform::Component {
  public:
    static inline platform::Ref<Timer> instance;

    float timer = 0.f;  // seconds left; the scene sets the start
    platform::Ref<platform::Text> timertext;
    bool isover = false;

    void OnCreate() override { instance = *this; }
    void OnStart() override { isover = false; }
    void OnUpdate() override;

    void AddTime(float time) { timer += time; }
};

}  // namespace game
