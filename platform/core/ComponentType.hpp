// Per-class facts about a component type: its name, which callbacks it overrides, its messages.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Messages.hpp"

namespace platform {

class Component;

enum CallbackBits : uint32_t {
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    kPlatformLateUpdate = 1u << 3,
};

struct ComponentType {
    std::string name;
    uint32_t callbacks = 0;
    MessageTable messages;
};

std::string ReadableTypeName(const char* mangled);

// Components list their by-name operations in `static void Messages(MessageTable&)`.
template <class T>
concept HasMessages = requires(MessageTable& t) {
    T::Messages(t);
};

template <class T>
const ComponentType& TypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = ReadableTypeName(typeid(T).name());
        // A callback counts as used when the class (or a base below Component) declares it;
        // the world only dispatches to those, so idle components cost nothing per frame.
        if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) t.callbacks |= kUpdate;
        if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>)
            t.callbacks |= kFixedUpdate;
        if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
            t.callbacks |= kLateUpdate;
        if (!std::is_same_v<decltype(&T::OnPlatformLateUpdate), void (Component::*)()>)
            t.callbacks |= kPlatformLateUpdate;
        if constexpr (HasMessages<T>) {
            T::Messages(t.messages);
            ListOperationNames(t.messages);
        }
        return t;
    }();
    return type;
}

namespace detail {
// Named by AddComponent<T>: every type a program can add is described at start-up, so its
// operation names are known before its first component exists.
template <class T>
inline const ComponentType& kTypeAtStartup = TypeOf<T>();
}  // namespace detail

}  // namespace platform
