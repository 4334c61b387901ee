// Keyboard keys the game can ask about; front ends map their own key codes onto these.
#pragma once

#include <cstddef>

namespace platform {

enum class Key {
    LeftControl,
    RightControl,
    LeftShift,
    RightShift,
    LeftAlt,
    RightAlt,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count  // not a key: the number of keys
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Index of a key in per-key tables; out-of-range values (a bad cast) give kKeyCount.
constexpr size_t KeyIndex(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyCount ? i : kKeyCount;
}

}  // namespace platform
