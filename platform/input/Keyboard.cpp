/*
 * Answers key queries through the InputModule that TouchInput::Active finds, looked up afresh on
 * each call, and turns a missing module into false.
 */
#include "platform/input/Keyboard.hpp"

#include "platform/input/InputModule.hpp"
#include "platform/input/TouchInput.hpp"

namespace platform {

bool Keyboard::IsHeld(Key key) {
    const InputModule* m = TouchInput::Active();
    return m && m->KeyHeld(key);
}

bool Keyboard::WentDown(Key key) {
    const InputModule* m = TouchInput::Active();
    return m && m->KeyDown(key);
}

bool Keyboard::WentUp(Key key) {
    const InputModule* m = TouchInput::Active();
    return m && m->KeyUp(key);
}

}  // namespace platform
