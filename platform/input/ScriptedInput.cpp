/*
 * Keeps input set by code and copies it into a snapshot when sampled. Axes and holds persist
 * between samples, while pulses are used up by Sample, so several presses of one button before a
 * sample count as one.
 */
#include "platform/input/ScriptedInput.hpp"

namespace platform {

// Adds an unknown name as released. The reference points into buttons_, so a later call that adds
// a name can invalidate it.
ScriptedInput::ButtonState& ScriptedInput::Button(std::string_view name) {
    for (auto& b : buttons_)
        if (b.name == name) return b;
    buttons_.push_back({std::string(name)});
    return buttons_.back();
}

void ScriptedInput::SetAxis(std::string_view name, float value) {
    axes_.SetAxis(name, value);
}

void ScriptedInput::Press(std::string_view button) {
    Button(button).pulse = true;
}

void ScriptedInput::Hold(std::string_view button) {
    Button(button).held = true;
}

void ScriptedInput::Release(std::string_view button) {
    auto& b = Button(button);
    b.held = false;
    b.pulse = false;
}

void ScriptedInput::SetKey(Key key, bool held) {
    const size_t i = KeyIndex(key);
    if (i >= kKeyCount) return;
    keysHeld_.set(i, held);
    // Also drops a pending PressKey, which the next sample would otherwise still report.
    if (!held) keysPulsed_.reset(i);
}

void ScriptedInput::PressKey(Key key) {
    const size_t i = KeyIndex(key);
    if (i < kKeyCount) keysPulsed_.set(i);
}

void ScriptedInput::ReleaseAll() {
    axes_.Clear();
    for (auto& b : buttons_) b.held = b.pulse = false;
    keysHeld_.reset();
    keysPulsed_.reset();
}

void ScriptedInput::Sample(InputSnapshot& out) {
    for (const auto& a : axes_.axes) out.SetAxis(a.name, a.value);
    for (auto& b : buttons_) {
        out.SetButton(b.name, b.held || b.pulse);
        b.pulse = false;
    }
    out.keys |= keysHeld_ | keysPulsed_;
    keysPulsed_.reset();
}

}  // namespace platform
