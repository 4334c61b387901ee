// The radar's timer: on for a while, then off while its button refills; ready again when full.
#pragma once

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace game {

class RadarManger : public platform::Component {
  public:
    static inline platform::Ref<RadarManger> instance;

    float max = 0.f;         // seconds the radar stays on
    float Current = 0.f;     // seconds left while on; the refill level while off
    bool isstart = false;    // the timer runs
    bool isPressed = false;  // on and draining (true) or off and refilling
    bool isActive = false;
    bool istuturial = false;                      // freezes the timer
    platform::Ref<platform::Button> RadarButton;  // its object carries the ready sound
    platform::Ref<platform::Image> DinoImage;     // the fill image
    platform::Ref<platform::GameObject> RadarCanvas;

    void OnStart() override;
    void OnUpdate() override;

    void RadarPreesed();
    void StartRadar(float value);
    void RadarTimeOver();
    void IdleState();

    static void Messages(platform::MessageTable& t);
};

}  // namespace game
