// Base of everything a handle can point to: game objects and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Ref.hpp"

namespace platform {

class World;

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t id() const { return id_; }
    // True once Destroy was called; the object stays usable until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

  private:
    template <class T>
    friend class Ref;
    friend class World;

    std::shared_ptr<LifeBlock> life_;
    uint64_t id_;
    bool destroyPending_ = false;
};

template <class T>
Ref<T>::Ref(T& target) : life_(static_cast<const Object&>(target).life_), ptr_(&target) {}

}  // namespace platform
