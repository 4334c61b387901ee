/*
 * Gives every listed object that still exists the same active state, also on a by-name call to
 * ToggleObjects.
 */
#include "menus/UnwantedHelper.hpp"

namespace game {

void UnwantedHelper::Messages(platform::MessageTable& t) {
    t.Add("ToggleObjects", &UnwantedHelper::ToggleObjects);
}

void UnwantedHelper::ToggleObjects(bool enable) {
    for (const platform::Ref<platform::GameObject>& o : unwantedList)
        if (platform::GameObject* g = o.Get()) g->SetActive(enable);
}

}  // namespace game
