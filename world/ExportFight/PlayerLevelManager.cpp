#include "world/ExportFight/PlayerLevelManager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/SaveKit.hpp"
#include "run/UIManager.hpp"

namespace game {

void PlayerLevelManager::Messages(platform::MessageTable& t) {
    t.Add("AddExperience", &PlayerLevelManager::AddExperience);
    t.Add("LevelUp", &PlayerLevelManager::LevelUp);
    t.Add("LoadGameData", &PlayerLevelManager::LoadGameData);
    t.Add("SaveGameData", &PlayerLevelManager::SaveGameData);
    t.Add("UpdateText", &PlayerLevelManager::UpdateText);
    t.Add("UpdateBar", &PlayerLevelManager::UpdateBar);
}

void PlayerLevelManager::OnStart() {
    LoadGameData();
    UpdateText();
    // The bar was drawn at enable, before the stored points came in.
    UpdateBar();
}

void PlayerLevelManager::OnEnable() {
    UpdateBar();
}

void PlayerLevelManager::OnUpdate() {
    // Each switch is cleared before it acts, so setting it once gives one action rather than one
    // per frame.
    if (isTestLevelUp) {
        isTestLevelUp = false;
        LevelUp();
    }
    if (ResetTestLevelUp) {
        ResetTestLevelUp = false;
        playerLevel = 0;
        SaveGameData();
    }
}

void PlayerLevelManager::AddExperience(int32_t amount) {
    // Held in range: a huge award must not wrap round below the threshold.
    const int64_t sum = int64_t{experiencePoints} + amount;
    // For example, 2,000,000,000 plus 1,000,000,000 does not fit in 32 bits; the 64-bit sum is cut
    // to 2,147,483,647 and still counts as reaching the threshold.
    experiencePoints = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // With the default 2500 and awards of 1000, the points go 1000, 2000, 3000; the third raises
    // the level and the extra 500 are dropped. One award raises the level by one at most, however
    // large it is.
    if (experiencePoints >= experiencePointsPerLevelUp)
        LevelUp();  // points over the threshold are not carried over
    else
        SaveGameData();  // kept across the scene rebuild that follows every run
    // Drawn after both branches, because LevelUp sets the points to zero without touching the bar.
    UpdateBar();
}

void PlayerLevelManager::LevelUp() {
    if (playerLevel < std::numeric_limits<int32_t>::max()) ++playerLevel;
    experiencePoints = 0;
    // Saved before the screen is touched, so the new level is stored even in a scene without a
    // UIManager.
    SaveGameData();
    UpdateText();
    // The level is already raised here, so the item note goes with new values up to 9; from 10 on
    // only a blank follows.
    if (UIManager* hud = UIManager::instance.Get())
        hud->PopupMessage(std::string("Level Up!") +
                          (playerLevel <= 9 ? "New Item Unlock Check Progress" : " "));
    else
        platform::Log::Warning("PlayerLevelManager: the scene has no UIManager; no pop-up.");
    platform::Log::Info("Level Up! Current Level: " + std::to_string(playerLevel));
}

void PlayerLevelManager::LoadGameData() {
    // A stored number below zero is no level or progress this game writes: kept as it is.
    auto load = [](const char* key, int32_t& field) {
        // A missing key leaves the field at its current value, which on a first run is the
        // default. Each key is judged alone, so a rejected level does not stop the points from
        // loading.
        if (!platform::SaveKit::KeyExists(key)) return;
        const int stored = platform::SaveKit::LoadInt(key, field);
        if (stored < 0) {
            platform::Log::Warning("PlayerLevelManager: stored " + std::string(key) + " " +
                                   std::to_string(stored) + " is below zero; keeping " +
                                   std::to_string(field) + ".");
            return;
        }
        field = stored;
    };
    load(kLevelKey, playerLevel);
    load(kExperienceKey, experiencePoints);
}

void PlayerLevelManager::SaveGameData() {
    platform::SaveKit::SaveInt(kLevelKey, playerLevel);
    platform::SaveKit::SaveInt(kExperienceKey, experiencePoints);
}

void PlayerLevelManager::UpdateText() {
    if (platform::Text* label = textlvl.Get())
        label->text = std::to_string(ShownLevel(playerLevel));
}

void PlayerLevelManager::UpdateBar() {
    platform::Image* bar = experienceBar.Get();
    if (!bar) return;
    // 1000 of 2500 points fills 0.4 of the bar. A threshold of zero or less shows it empty instead
    // of dividing by it.
    bar->SetFillAmount(experiencePointsPerLevelUp > 0
                           ? static_cast<float>(experiencePoints) /
                                 static_cast<float>(experiencePointsPerLevelUp)
                           : 0.f);
}

}  // namespace game
