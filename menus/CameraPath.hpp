// Walks a garage model (or the roar camera) between three path points and plays the stage roar.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.hpp"

namespace platform {
class Animator;
}

namespace game {

class CameraPath : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Transform>> Path;  // 0 left, 1 centre, 2 right
    int32_t Currentpoint = 1;
    platform::Ref<platform::Transform> Player;  // unused
    bool isnoPlayer = false;                    // unused
    bool iscamforVideo = false;                 // unused
    bool isStopFollow = false;                  // true: neither moves nor turns the object
    bool isabilityrex = false;                  // a special-ability dinosaur
    platform::Ref<platform::Animator> Anim;
    platform::Ref<platform::GameObject> abilityarea;  // the model's own ability effect
    float timer = 5.f;                                // seconds to the next repeated roar
    bool isAbilityEnter = false;                      // inside the roar zone

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // Sends the walker to path point `moveto` with the walk animation.
    void Moveto(int32_t moveto);
    // Path point `Pnum`; empty outside the path.
    platform::Ref<platform::Transform> ReturnPOINT(int32_t Pnum) const;
    // Aims the walker at point 0; the roar's end calls it on the roar camera.
    void Reset() { Currentpoint = 0; }
    void ActiveAbilityArea(bool v);
    void MeterPass() {}

    static void Messages(platform::MessageTable& t);

  private:
    // The garage sends a model walking in the frame it switches it on, before its start.
    platform::Animator* Animation();
};

}  // namespace game
