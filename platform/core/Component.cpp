#include "platform/core/Component.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/World.hpp"

namespace platform {

// "platform::Transform" becomes "Transform". A name with '<' keeps its qualifiers, since its last
// "::" may lie inside a template argument.
std::string ReadableTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Log lines name the class alone.
    if (auto pos = name.rfind("::");
        pos != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(pos + 2);
    return name;
}

uint32_t detail::NextAskedTypeNumber() {
    static uint32_t next = 0;
    return next++;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the world is told, so callbacks it runs read the new value.
    enabled_ = value;
    World& w = gameObject_->world();
    if (value)
        w.EnableComponent(*this);
    else
        w.DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    // Differs from enabled_, which is already true on a new component while this is still false.
    return enabledState_;
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    gameObject_->world().AddTimer(*this, operation, delaySeconds, 0.f);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float rateSeconds) {
    gameObject_->world().AddTimer(*this, operation, delaySeconds, rateSeconds);
}

void Component::CancelInvoke(std::string_view operation) {
    gameObject_->world().CancelTimers(*this, operation, false);
}

void Component::CancelInvoke() {
    gameObject_->world().CancelTimers(*this, {}, true);
}

bool Component::IsInvoking(std::string_view operation) const {
    return gameObject_->world().HasTimer(*this, operation);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    for (RoutineState* r : routines_) {
        if (r->id == handle.id()) {
            gameObject_->world().StopRoutine(*r);
            // Leaves the loop at once, because stopping may change routines_ and invalidate its
            // iterators.
            return;
        }
    }
}

void Component::StopAllRoutines() {
    gameObject_->world().StopRoutinesOf(*this);
}

}  // namespace platform
