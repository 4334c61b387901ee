#include "menus/Loading.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/StringKeys.hpp"

namespace game {

void Loading::OnCreate() {
    instance = *this;
    // The loader counts scaled time: a pause carried in from a run (one that ended paused) would
    // stretch its wait a thousandfold.
    platform::World::Current().SetTimeScale(1.f);
    Level = platform::Prefs::GetInt(StringKeys::Key_Loading, 1);
    if (Level > 1) {
        platform::Prefs::SetInt(StringKeys::Key_Loading, 1);
        loadindtime = 3.f;
    }
    // The loader itself, or an index past the game's scenes, would keep the player here for good.
    if (Level < 1 || Level >= platform::World::Current().sceneCount()) {
        platform::Log::Warning("Loading: the stored scene " + std::to_string(Level) +
                               " is not a scene to load; loading the main scene.");
        Level = 1;
        platform::Prefs::SetInt(StringKeys::Key_Loading, 1);
    }
}

void Loading::OnUpdate() {
    loadindtime -= platform::World::Current().deltaTime();
    if (loadindtime > 0.f) return;
    platform::World::Current().LoadScene(Level);
    loadindtime = 5.f;
    // Inactive, it gets no further updates, so the load is asked for once.
    gameObject().SetActive(false);
}

}  // namespace game
