#include "world/ExportFight/PlayerLevelManager.hpp"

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
    experiencePoints += amount;
    if (experiencePoints >= experiencePointsPerLevelUp)
        LevelUp();  // points over the threshold are not carried over
    else
        SaveGameData();  // kept across the scene rebuild that follows every run
    UpdateBar();
}

void PlayerLevelManager::LevelUp() {
    ++playerLevel;
    experiencePoints = 0;
    SaveGameData();
    UpdateText();
    if (UIManager* hud = UIManager::instance.Get())
        hud->PopupMessage(std::string("Level Up!") +
                          (playerLevel <= 9 ? "New Item Unlock Check Progress" : " "));
    else
        platform::Log::Warning("PlayerLevelManager: the scene has no UIManager; no pop-up.");
    platform::Log::Info("Level Up! Current Level: " + std::to_string(playerLevel));
}

void PlayerLevelManager::LoadGameData() {
    if (platform::SaveKit::KeyExists(kLevelKey))
        playerLevel = platform::SaveKit::LoadInt(kLevelKey, playerLevel);
    if (platform::SaveKit::KeyExists(kExperienceKey))
        experiencePoints = platform::SaveKit::LoadInt(kExperienceKey, experiencePoints);
}

void PlayerLevelManager::SaveGameData() {
    platform::SaveKit::SaveInt(kLevelKey, playerLevel);
    platform::SaveKit::SaveInt(kExperienceKey, experiencePoints);
}

void PlayerLevelManager::UpdateText() {
    if (platform::Text* label = textlvl.Get()) label->text = std::to_string(playerLevel + 1);
}

void PlayerLevelManager::UpdateBar() {
    platform::Image* bar = experienceBar.Get();
    if (!bar) return;
    bar->SetFillAmount(experiencePointsPerLevelUp > 0
                           ? static_cast<float>(experiencePoints) /
                                 static_cast<float>(experiencePointsPerLevelUp)
                           : 0.f);
}

}  // namespace game
