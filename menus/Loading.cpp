#include "menus/Loading.hpp"

#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

void Loading::OnCreate() {
    instance = *this;
    Level = platform::Prefs::GetInt(StringKeys::Key_Loading, 1);
    if (Level > 1) {
        platform::Prefs::SetInt(StringKeys::Key_Loading, 1);
        loadindtime = 3.f;
    }
}

void Loading::OnUpdate() {
    loadindtime -= platform::World::Current().deltaTime();
    if (loadindtime > 0.f) return;
    platform::World::Current().LoadScene(Level);
    loadindtime = 5.f;
    gameObject().SetActive(false);
}

}  // namespace game
