// By-name calls: operations, messages to every component of an object, and the warning for a
// name no component type lists.
#include "platform/core/World.hpp"

#include <string>

#include "platform/core/Log.hpp"

namespace platform {

void World::UnknownOperation(const Component* target, std::string_view operation, const char* how,
                             const GameObject* object) {
    // A name some type lists just has no receiver here, as animation events often do.
    if (IsListedOperation(operation)) return;
    const std::string_view type = target ? std::string_view(target->type().name) : "GameObject";
    operationKey_.assign(type);
    operationKey_ += '.';
    operationKey_ += operation;
    if (warnedOperations_.contains(operationKey_)) return;
    warnedOperations_.insert(operationKey_);
    if (object)
        Log::Warning(std::string(operation) + " (sent to object '" + object->name() +
                     "') is not an operation of any component type.");
    else
        Log::Warning(how + operationKey_ + " is not an operation of any component type.");
}

bool World::CallOperation(Component& target, std::string_view operation, const MessageArg& arg) {
    const MessageEntry* entry = target.type().messages.Find(operation);
    if (!entry) {
        UnknownOperation(&target, operation, "", nullptr);
        return false;
    }
    return CallEntry(target, *entry, operation, arg);
}

bool World::CallEntry(Component& target, const MessageEntry& entry, std::string_view operation,
                      const MessageArg& arg) {
    if (static_cast<int>(arg.index()) == entry.argIndex || entry.argIndex == 0) {
        Guarded(&target, operation, [&] { entry.call(target, arg); });
        return true;
    }
    if (arg.index() != 0) {
        Log::Warning(target.type().name + "." + std::string(operation) +
                     " was called with an argument of the wrong type.");
        return true;
    }
    // No argument given: the operation gets its type's zero value.
    MessageArg zero;
    switch (entry.argIndex) {
        case 1:
            zero = false;
            break;
        case 2:
            zero = 0;
            break;
        case 3:
            zero = 0.f;
            break;
        default:
            zero = std::string();
            break;
    }
    Guarded(&target, operation, [&] { entry.call(target, zero); });
    return true;
}

bool World::SendMessage(GameObject& target, std::string_view operation, const MessageArg& arg) {
    Ref<GameObject> ref(target);
    bool any = false;
    for (size_t i = 0; i < target.components_.size() && ref; ++i) {
        // Disabled components receive messages too, as animation events expect.
        Component& c = *target.components_[i];
        if (const MessageEntry* entry = c.type().messages.Find(operation))
            any = CallEntry(c, *entry, operation, arg) || any;
    }
    if (!any) UnknownOperation(nullptr, operation, "", &target);
    return any;
}

}  // namespace platform
