#include "menus/LoadingScreenManager.hpp"

#include <cstdio>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "run/ScoreSystem.hpp"
#include "run/SurvialTimer.hpp"

namespace game {

void LoadingScreenManager::Selector() {
    const int n = static_cast<int>(objectsToActivate.size());
    if (n > 0) {
        const int pick = platform::Random::Range(0, n);
        for (int i = 0; i < n; ++i)
            if (platform::GameObject* o = objectsToActivate[static_cast<size_t>(i)].Get())
                o->SetActive(i == pick);
    } else {
        platform::Log::Warning("No objects to activate.");
    }
    UpdateTextFields();
}

void LoadingScreenManager::UpdateTextFields() {
    const ScoreSystem* score = ScoreSystem::instance.Get();
    const SurvialTimer* timer = SurvialTimer::instance.Get();
    if (!score || !timer) return;
    if (platform::Text* t = highScoreText.Get()) t->text = std::to_string(score->HighScore);
    if (platform::Text* t = survivalTimeText.Get()) {
        // snprintf in the C locale: always a point as the decimal separator.
        char text[48];
        std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(timer->max));
        t->text = text;
    }
}

}  // namespace game
