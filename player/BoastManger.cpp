/*
 * Runs a meter in seconds: Current falls by the frame time while draining and rises at the same
 * rate while refilling. BoostEnter and BoostExit just flip the direction; OnUpdate does the
 * counting.
 */
#include "player/BoastManger.hpp"

#include <cmath>

#include "platform/core/Time.hpp"

namespace game {

void BoastManger::Messages(platform::MessageTable& t) {
    t.Add("StartBoast", &BoastManger::StartBoast);
    t.Add("BoostEnter", &BoastManger::BoostEnter);
    t.Add("BoostExit", &BoastManger::BoostExit);
}

void BoastManger::OnStart() {
    instance = *this;
    StartBoast(5.f);
}

// Starts full and refilling. The bar gets whole seconds, so 5.5 shows as 5 of 5.
void BoastManger::StartBoast(float seconds) {
    max = Current = seconds;
    isstart = true;
    isRelease = true;
    if (platform::Slider* bar = BoastBar.Get()) {
        const float whole = std::trunc(seconds);
        bar->SetMaxValue(whole);
        bar->SetValue(whole);
    }
}

void BoastManger::OnUpdate() {
    if (!isstart) return;
    const float dt = platform::Time::deltaTime();
    if (isRelease) {
        if (Current < max) Current += dt;
    } else if (Current > 0.f) {
        Current -= dt;
    }
    // A frame's step can overshoot either end: 4.99 plus 0.02 is brought back to 5.
    if (Current > max) Current = max;
    if (Current < 0.f) Current = 0.f;
    if (platform::Slider* bar = BoastBar.Get()) bar->SetValue(std::trunc(Current));
}

}  // namespace game
