/*
 * Runs the radar's cycle of use and refill. RadarPreesed locks the button and shows the canvas,
 * OnUpdate drains Current to zero, RadarTimeOver hides the canvas, and OnUpdate then refills
 * Current to max before IdleState unlocks the button. isstart gates the whole cycle and isPressed
 * tells draining from refilling.
 */
#include "player/RadarManger.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "player/RadarHelper.hpp"

namespace game {

void RadarManger::Messages(platform::MessageTable& t) {
    t.Add("RadarPreesed", &RadarManger::RadarPreesed);
    t.Add("StartRadar", &RadarManger::StartRadar);
    t.Add("RadarTimeOver", &RadarManger::RadarTimeOver);
    t.Add("IdleState", &RadarManger::IdleState);
}

void RadarManger::OnStart() {
    instance = *this;
    max = 10.f;
    Current = 10.f;
    // The radar is on from the start, without a press.
    RadarPreesed();
}

void RadarManger::RadarPreesed() {
    isstart = true;
    isPressed = true;
    if (platform::Button* button = RadarButton.Get()) button->SetInteractable(false);
    if (RadarHelper* canvas = RadarHelper::instance.Get())
        canvas->EnableAllChildObjects();
    else
        platform::Log::Warning("RadarManger: the scene has no RadarHelper; no radar to show.");
}

void RadarManger::StartRadar(float value) {
    max = Current = value;
    RadarPreesed();
}

void RadarManger::OnUpdate() {
    if (istuturial || !isstart) return;
    // With max at 10, a full cycle takes about ten seconds of draining and ten of refilling;
    // IdleState comes on the frame after Current reaches max.
    if (isPressed)
        Current -= platform::Time::deltaTime();
    else if (Current < max)
        Current += platform::Time::deltaTime();
    else if (!isActive)
        IdleState();
    if (platform::Image* fill = DinoImage.Get()) fill->SetFillAmount(Current / 10.f);
    if (Current <= 0.f) RadarTimeOver();
}

void RadarManger::RadarTimeOver() {
    isPressed = false;
    if (RadarHelper* canvas = RadarHelper::instance.Get()) canvas->DisableAllChildObjects();
}

void RadarManger::IdleState() {
    // Stops OnUpdate from coming back here, so the ready sound plays once per cycle.
    isstart = false;
    if (platform::Button* button = RadarButton.Get()) {
        button->SetInteractable(true);
        if (auto* ready = button->gameObject().GetComponent<platform::AudioSource>()) ready->Play();
    }
    isActive = false;
}

}  // namespace game
