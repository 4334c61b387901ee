/*
 * Decides whether input reaches a widget, testing its own state first and then each canvas group
 * from its own object up to the root.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace platform {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parentObject())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && g->enabled() && !g->interactable)
                return false;
    return true;
}

}  // namespace platform
