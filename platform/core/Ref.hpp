// Handles to engine objects that read as empty once their target is destroyed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform {

class Object;

// Thrown when code dereferences a handle whose target is gone (or was never set).
class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Shared by an object and every handle to it; cleared when the object is freed.
struct LifeBlock {
    Object* object = nullptr;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target);  // defined in Object.hpp once Object is complete
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), ptr_(other.ptr_) {}

    // Null when unset or destroyed.
    T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Same target, whatever the handle types: related types compare after the implicit
    // conversion to their common type (a base part may sit at an offset); unrelated ones by
    // their complete objects.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        const T* a = Get();
        const U* b = other.Get();
        if constexpr (requires { a == b; })
            return a == b;
        else
            return dynamic_cast<const void*>(a) == dynamic_cast<const void*>(b);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        T* p = Get();
        if (!p)
            throw MissingReferenceError(ptr_ ? "the object behind this handle has been destroyed"
                                             : "the handle was never set");
        return *p;
    }

    std::shared_ptr<LifeBlock> life_;
    T* ptr_ = nullptr;
};

// Dynamic cast of a handle; empty when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace platform
