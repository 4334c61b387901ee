#include "platform/ui/UiEvent.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform::detail {

void CallBinding(const Ref<Component>& target, const std::string& operation,
                 const MessageArg& arg) {
    Component* c = target.Get();
    if (!c) return;  // the bound object is gone: nothing to call
    c->gameObject().world().CallOperation(*c, operation, arg);
}

void ReportListenerFault(const char* what) {
    Log::Error(std::string("Exception in UI listener: ") + what);
}

}  // namespace platform::detail
