/*
 * Counts the prompt's time down each frame and tells the HUD of a miss once none is left. Enabling
 * the component starts a fresh five seconds, and ResetTime refills them while it runs.
 */
#include "player/AttackImageController.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/ui/Image.hpp"
#include "run/UIManager.hpp"

namespace game {

void AttackImageController::Messages(platform::MessageTable& t) {
    t.Add("ResetTime", &AttackImageController::ResetTime);
}

void AttackImageController::OnEnable() {
    instance = *this;
    imageTime = 5.f;
}

void AttackImageController::OnStart() {
    // Takes over `instance` again but leaves the countdown as it stands.
    instance = *this;
}

void AttackImageController::OnUpdate() {
    imageTime -= platform::Time::deltaTime();
    // Whole seconds left: full while at least one is left, empty after.
    if (auto* image = GetComponent<platform::Image>()) image->SetFillAmount(std::trunc(imageTime));
    if (imageTime <= 0.f) {
        if (UIManager* hud = UIManager::instance.Get()) hud->AttackMiss();
    }
}

}  // namespace game
