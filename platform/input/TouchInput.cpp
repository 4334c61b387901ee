/*
 * Forwards each named read to the current world's InputModule. Every read goes through Active,
 * which keeps nothing between calls, so a read after a change of world reaches the new world's
 * module.
 */
#include "platform/input/TouchInput.hpp"

#include "platform/core/World.hpp"
#include "platform/input/InputModule.hpp"

namespace platform {

InputModule* TouchInput::Active() {
    World* w = World::TryCurrent();
    // Null when there is no current world; the reads here check for null before using it.
    return w ? w->FindModule<InputModule>() : nullptr;
}

float TouchInput::GetAxis(std::string_view name) {
    const InputModule* m = Active();
    return m ? m->Axis(name) : 0.f;
}

float TouchInput::GetAxisRaw(std::string_view name) {
    const InputModule* m = Active();
    return m ? m->AxisRaw(name) : 0.f;
}

bool TouchInput::GetButton(std::string_view name) {
    const InputModule* m = Active();
    return m && m->Button(name);
}

bool TouchInput::GetButtonDown(std::string_view name) {
    const InputModule* m = Active();
    return m && m->ButtonDown(name);
}

bool TouchInput::GetButtonUp(std::string_view name) {
    const InputModule* m = Active();
    return m && m->ButtonUp(name);
}

}  // namespace platform
