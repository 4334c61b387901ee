#include "menus/LoadingScreenManager.hpp"

#include <cmath>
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
        // A broken stored record (not a number, endless, below zero) shows as none, as the
        // run's clock shows it.
        const float best = timer->max;
        const double seconds = std::isfinite(best) && best > 0.f ? static_cast<double>(best) : 0.0;
        if (!(std::isfinite(best) && best >= 0.f))
            platform::Log::Warning(
                "LoadingScreenManager: the stored best survival time is not a "
                "time; it shows as 0.00s.");
        // snprintf in the C locale: always a point as the decimal separator.
        char text[64];
        std::snprintf(text, sizeof text, "%.2fs", seconds);
        t->text = text;
    }
}

}  // namespace game
