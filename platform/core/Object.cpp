/*
 * Numbers objects from 1 and clears the shared LifeBlock on destruction, which empties their
 * handles.
 */
#include "platform/core/Object.hpp"

namespace platform {
namespace {
uint64_t gNextObjectId = 1;
}

Object::Object() : life_(std::make_shared<LifeBlock>()), id_(gNextObjectId++) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

}  // namespace platform
