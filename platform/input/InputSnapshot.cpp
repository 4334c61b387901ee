/*
 * Stores one input sample, adding a named control on its first report and overwriting it
 * afterwards, so each name set this way has one entry. Reads of names never reported give 0 or
 * false.
 */
#include "platform/input/InputSnapshot.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void InputSnapshot::SetAxis(std::string_view name, float value) {
    // NaN needs its own test because it fails both of clamp's comparisons and would pass through.
    value = std::isnan(value) ? 0.f : std::clamp(value, -1.f, 1.f);
    for (auto& a : axes) {
        if (a.name == name) {
            a.value = value;
            return;
        }
    }
    axes.push_back({std::string(name), value});
}

void InputSnapshot::SetButton(std::string_view name, bool held) {
    for (auto& b : buttons) {
        if (b.name == name) {
            b.held = held;
            return;
        }
    }
    buttons.push_back({std::string(name), held});
}

void InputSnapshot::SetKey(Key key, bool held) {
    const size_t i = KeyIndex(key);
    // bitset::set throws on an index out of range, so such a key is ignored here.
    if (i < kKeyCount) keys.set(i, held);
}

float InputSnapshot::AxisValue(std::string_view name) const {
    for (const auto& a : axes)
        if (a.name == name) return a.value;
    return 0.f;
}

bool InputSnapshot::ButtonHeld(std::string_view name) const {
    for (const auto& b : buttons)
        if (b.name == name) return b.held;
    return false;
}

bool InputSnapshot::KeyHeld(Key key) const {
    const size_t i = KeyIndex(key);
    return i < kKeyCount && keys.test(i);
}

void InputSnapshot::Clear() {
    for (auto& a : axes) a.value = 0.f;
    for (auto& b : buttons) b.held = false;
    keys.reset();
}

}  // namespace platform
