/*
 * Counts the seconds the dinosaur survives, shows them, and asks once for that dinosaur's survival
 * achievement when its time is passed. OnCreate reads the stored best time and picks the
 * achievement by the dinosaur index in PlayerManager, so that index must be set by then. OnUpdate
 * moves the clock only while UIManager exists and reports the dinosaur alive, and UpdateMax stores
 * the time at the end of the run.
 */
#include "run/SurvialTimer.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "run/UIManager.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"

namespace game {

// The order is the dinosaur index and must match PlayerAchivementSurvivalTimeArray, as OnCreate
// reads both with the same index.
SurvialTimer::SurvialTimer()
    : PlayerAchivementKeysArray{AchievementIds::SurvivalSavvy,    AchievementIds::BurningSurvivor,
                                AchievementIds::ArcticSurvivor,   AchievementIds::NimbleSurvivor,
                                AchievementIds::StalwartSurvivor, AchievementIds::SkyborneSurvivor,
                                AchievementIds::ElectroSurvivor,  AchievementIds::VortexSurvivor,
                                AchievementIds::SurvivorOfVenom,  AchievementIds::PyroSurvivor,
                                AchievementIds::RadiantSurvivor,  AchievementIds::PrimeSurvivor} {}

void SurvialTimer::OnCreate() {
    instance = *this;
    max = platform::Prefs::GetFloat(HashedStorageKey(keyforsurvival), 0.f);
    PlayerManager* players = PlayerManager::instance.Get();
    // Without a PlayerManager the index is -1, which the range check below turns away before the
    // arrays are read.
    const int index = players ? players->playerLevel : -1;
    if (index < 0 || index >= static_cast<int>(PlayerAchivementKeysArray.size())) {
        platform::Log::Error("SurvialTimer: dinosaur index " + std::to_string(index) +
                             " has no survival achievement.");
        isAchived = true;  // nothing to ask for this run
        return;
    }
    const auto i = static_cast<size_t>(index);
    PlayerAchivementKey = PlayerAchivementKeysArray[i];
    PlayerAchivementSurvivalTime = static_cast<float>(PlayerAchivementSurvivalTimeArray[i]);
}

void SurvialTimer::OnUpdate() {
    UIManager* hud = UIManager::instance.Get();
    if (!hud || hud->isDead) return;
    // AddTime changes only the float. If timer is 12 and 5 is added, it no longer equals the
    // rounded elapsed_, so the sum restarts from 17; otherwise the more exact double is kept.
    if (timer != static_cast<float>(elapsed_)) elapsed_ = timer;  // set from outside
    elapsed_ += platform::World::Current().deltaTime();
    timer = static_cast<float>(elapsed_);
    if (timertext) timertext->text = ConvertToTimeString(timer);
    if (timer > PlayerAchivementSurvivalTime && !isAchived) {
        if (AchivementManger* achievements = AchivementManger::instance.Get()) {
            if (achievements->EliglbilityCheck(PlayerAchivementKey))
                achievements->UnlockAchievement(PlayerAchivementKey);
        } else {
            platform::Log::Error("SurvialTimer: no AchivementManger in the scene.");
        }
        // Set whatever the outcome, so the service is asked at most once per run.
        isAchived = true;
    }
    // Shows the lead over the old best: with max 60 and timer 75 the text is "15".
    if (timer >= max && lessthenMax && maxText) maxText->text = ConvertToTimeString(timer - max);
}

// 42.7 s gives "42"; 75.9 s gives one minute and 15 whole seconds, so "01 15".
std::string SurvialTimer::ConvertToTimeString(float t) {
    // A clock below zero or broken reads as zero.
    const double s = std::isfinite(t) && t > 0.f ? static_cast<double>(t) : 0.0;
    const double minutesD = std::floor(s / 60.0);
    // The cap keeps the cast within long long and the text within buf.
    const long long minutes =
        minutesD > 1e15 ? 1000000000000000LL : static_cast<long long>(minutesD);
    const int seconds = static_cast<int>(std::floor(std::fmod(s, 60.0)));
    char buf[40];
    if (minutes >= 1)
        std::snprintf(buf, sizeof buf, "%02lld %02d", minutes, seconds);
    else
        std::snprintf(buf, sizeof buf, "%02d", seconds);
    return buf;
}

// A time equal to the best is written again; max itself is left as it was read at the start.
void SurvialTimer::UpdateMax() {
    if (timer < max) return;
    platform::Prefs::SetFloat(HashedStorageKey(keyforsurvival), timer);
    platform::Prefs::Save();
}

}  // namespace game
