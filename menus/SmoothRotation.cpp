#include "menus/SmoothRotation.hpp"

#include "platform/core/Time.hpp"
#include "platform/ui/Button.hpp"

namespace game {

void SmoothRotation::Messages(platform::MessageTable& t) {
    t.Add("NextRotation", &SmoothRotation::NextRotation);
    t.Add("PrevRotation", &SmoothRotation::PrevRotation);
}

void SmoothRotation::OnEnable() {
    if (!cutOff_) return;
    cutOff_ = false;
    SetButtons(true);
}

// Switching the object off ends its routine (disabling only the component does not): finish the
// step so the table neither stays locked nor drifts. The buttons come back when it is on again,
// not while it is being torn down.
void SmoothRotation::OnDisable() {
    if (!isRotating || gameObject().activeInHierarchy()) return;
    transform().SetRotation(turnTarget_);
    isRotating = false;
    cutOff_ = true;
}

void SmoothRotation::OnUpdate() {
    // A drift the routine overwrites later in the same frame.
    if (isRotating)
        transform().Rotate({0.f,
                            smoothRotationSpeed * static_cast<float>(rotationDirection) *
                                platform::Time::deltaTime(),
                            0.f});
}

void SmoothRotation::NextRotation() {
    if (isRotating) return;
    rotationDirection = -1;
    StartRoutine(PerformRotation());
}

void SmoothRotation::PrevRotation() {
    if (isRotating) return;
    rotationDirection = 1;
    StartRoutine(PerformRotation());
}

void SmoothRotation::SmoothRotateToTargetRotation(platform::Quaternion targetRotation,
                                                  float duration) {
    if (isRotating) return;
    StartRoutine(PerformSmoothRotation(targetRotation, duration));
}

void SmoothRotation::SetButtons(bool enabled) {
    for (const auto& button : {NextButton, prevButton})
        if (platform::GameObject* o = button.Get())
            if (auto* b = o->GetComponent<platform::Button>()) b->SetEnabled(enabled);
}

platform::Routine SmoothRotation::PerformRotation() {
    const platform::Quaternion start = transform().rotation();
    const platform::Quaternion target =
        start * platform::AngleAxis(rotationAmount * static_cast<float>(rotationDirection),
                                    platform::Vec::up);
    return PerformSmoothRotation(target, 1.f);
}

platform::Routine SmoothRotation::PerformSmoothRotation(platform::Quaternion targetRotation,
                                                        float duration) {
    isRotating = true;
    SetButtons(false);
    const platform::Quaternion start = transform().rotation();
    turnTarget_ = targetRotation;
    float elapsed = 0.f;
    while (elapsed < duration) {
        transform().SetRotation(platform::Slerp(start, targetRotation, elapsed / duration));
        elapsed += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }
    transform().SetRotation(targetRotation);
    isRotating = false;
    SetButtons(true);
}

}  // namespace game
