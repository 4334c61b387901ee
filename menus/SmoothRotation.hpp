// A turntable that turns its object in 90-degree steps from two buttons.
#pragma once

#include <cstdint>

#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Quaternion.hpp"

namespace game {

class SmoothRotation : public platform::Component {
  public:
    float smoothRotationSpeed = 5.f;  // degrees per second of the drift under the routine
    float rotationAmount = 90.f;      // degrees per step
    bool isRotating = false;
    int32_t rotationDirection = 1;
    platform::Ref<platform::GameObject> NextButton;
    platform::Ref<platform::GameObject> prevButton;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    void NextRotation();
    void PrevRotation();
    void SmoothRotateToTargetRotation(platform::Quaternion targetRotation, float duration);

    static void Messages(platform::MessageTable& t);

  private:
    platform::Routine PerformRotation();
    platform::Routine PerformSmoothRotation(platform::Quaternion targetRotation, float duration);
    void SetButtons(bool enabled);

    platform::Quaternion turnTarget_;  // where the running turn ends
    bool cutOff_ = false;              // a turn was ended by switching the object off
};

}  // namespace game
