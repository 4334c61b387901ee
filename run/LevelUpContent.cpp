#include "run/LevelUpContent.hpp"

namespace game {

void LevelUpContent::OnUpdate() {
    time -= platform::World::Current().deltaTime();
    if (time < 0.f) {
        // Every later showing lasts 2 s; only the first takes the scene's period.
        time = 2.f;
        gameObject().SetActive(false);
    }
}

}  // namespace game
