// Per-class facts about a component type: its name, which callbacks it overrides, its messages.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Messages.hpp"

namespace platform {

class Component;

// Which per-frame callbacks a type overrides; a set of bits.
enum class CallbackBits : uint32_t {
    kNone = 0,
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
    kPlatformLateUpdate = 1u << 3,
};

constexpr CallbackBits operator|(CallbackBits a, CallbackBits b) {
    return static_cast<CallbackBits>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CallbackBits operator&(CallbackBits a, CallbackBits b) {
    return static_cast<CallbackBits>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr CallbackBits& operator|=(CallbackBits& a, CallbackBits b) {
    return a = a | b;
}
// True when every bit of `bits` is in `set`.
constexpr bool HasAll(CallbackBits set, CallbackBits bits) {
    return (set & bits) == bits;
}

// Answers of "is a component of this class a T", by the asked type's number.
enum class IsA : uint8_t { kUnknown, kNo, kYes };

struct ComponentType {
    std::string name;
    CallbackBits callbacks = CallbackBits::kNone;
    MessageTable messages;
    // Learnt from the first component asked: every component of one class answers alike, so
    // lookups by type need no cast per candidate.
    mutable std::vector<IsA> isA;
};

namespace detail {
uint32_t NextAskedTypeNumber();
// A small number per type that components are looked up by, handed out on first use.
template <class T>
uint32_t AskedTypeNumber() {
    static const uint32_t number = NextAskedTypeNumber();
    return number;
}
}  // namespace detail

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
        using Bits = CallbackBits;
        if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
            t.callbacks |= Bits::kUpdate;
        if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>)
            t.callbacks |= Bits::kFixedUpdate;
        if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
            t.callbacks |= Bits::kLateUpdate;
        if (!std::is_same_v<decltype(&T::OnPlatformLateUpdate), void (Component::*)()>)
            t.callbacks |= Bits::kPlatformLateUpdate;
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
