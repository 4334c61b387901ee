/*
 * Counts the timed mode down, and at zero opens the time panel through UIManager, stops the fire
 * and halts itself. It stays halted until isover is cleared, as UIManager::ResetTime does.
 */
#include "run/Timer.hpp"

#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "run/FireBotton.hpp"
#include "run/UIManager.hpp"

namespace game {

void Timer::OnUpdate() {
    if (isover) return;
    timer -= platform::World::Current().deltaTime();
    if (timertext) {
        // The cast drops the fraction, so 9.7 shows as "TIME:9"; a value the cast could not hold
        // shows as 0.
        const long long whole =
            std::isfinite(timer) && std::fabs(timer) < 1e15f ? static_cast<long long>(timer) : 0;
        timertext->text = "TIME:" + std::to_string(whole);
        if (timer < 10.f) timertext->color = platform::Color::red;
    }
    if (timer <= 0.f) {
        isover = true;
        if (UIManager* hud = UIManager::instance.Get())
            hud->ShowTimePanel();
        else
            platform::Log::Error(
                "Timer: no UIManager in the scene; the time-out starts no countdown.");
        if (FireBotton* fire = FireBotton::instance.Get()) fire->FireStop();
        timer = 10.f;
    }
}

}  // namespace game
