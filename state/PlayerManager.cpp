#include "state/PlayerManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/ChangeLightColor.hpp"

namespace game {
namespace {
void Upgrade(int32_t& level, int32_t cap, const std::string& key) {
    if (level >= cap) return;
    ++level;
    platform::Prefs::SetInt(key, level);
}
}  // namespace

void PlayerManager::OnCreate() {
    instance = *this;
    health = platform::Prefs::GetInt(healthkey, 0);
    biteForce = platform::Prefs::GetInt(biteForcekey, 0);
    runspeed = platform::Prefs::GetInt(runspeedkey, 0);
    radartiming = platform::Prefs::GetInt(radartimingkey, 0);
    boastTime = platform::Prefs::GetInt(boastTimekey, 0);
}

void PlayerManager::SetPlayerLevel(int32_t playerl) {
    playerLevel = playerl;
    ChangeLightColor* light = ChangeLightColor::instance.Get();
    if (!light) {
        platform::Log::Error(
            "PlayerManager: the scene has no ChangeLightColor; the ambient light is unchanged.");
        return;
    }
    if (playerl == 5)
        light->changeLightTOdark();
    else
        light->changeLightTOOrignal();
}

void PlayerManager::Upgradehealth() {
    Upgrade(health, maxhealth, healthkey);
}
void PlayerManager::UpgradebiteForce() {
    Upgrade(biteForce, maxbiteForce, biteForcekey);
}
void PlayerManager::UpgradeRunSpeed() {
    Upgrade(runspeed, maxrunspeed, runspeedkey);
}
void PlayerManager::UpgradeRadarTiming() {
    Upgrade(radartiming, maxradartiming, radartimingkey);
}
void PlayerManager::UpgradeBoastTime() {
    Upgrade(boastTime, maxboastTime, boastTimekey);
}

}  // namespace game
