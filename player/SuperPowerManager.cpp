/*
 * Runs the cooldown and switches the ability buttons of the played dinosaur. OnUpdate lowers
 * Current while isstart is set; at zero it stops itself, calls ActiveCurrentAbility and refills
 * Current. The timer then rests until DeactiveCurrentAbility hides the buttons and sets isstart
 * again. Both steps pick buttons by comparing ActiveForPlayer with PlayerManager's playerLevel,
 * entry i of that list belonging to button i.
 */
#include "player/SuperPowerManager.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "player/ElectroRexAbilities.hpp"
#include "state/PlayerManager.hpp"
#include "world/EnemyParticleManager.hpp"

namespace game {
namespace {

constexpr int32_t kElectroRex = 6;

// The played dinosaur; none without a PlayerManager, so no button matches.
int32_t PlayedIndex(const char* step) {
    if (const PlayerManager* players = PlayerManager::instance.Get()) return players->playerLevel;
    platform::Log::Warning(std::string("SuperPowerManager: no PlayerManager; ") + step +
                           " matches no dinosaur.");
    return -1;
}

}  // namespace

void SuperPowerManager::Messages(platform::MessageTable& t) {
    t.Add("ActiveCurrentAbility", &SuperPowerManager::ActiveCurrentAbility);
    t.Add("DeactiveCurrentAbility", &SuperPowerManager::DeactiveCurrentAbility);
    t.Add("HanldleElectroRex", &SuperPowerManager::HanldleElectroRex);
}

void SuperPowerManager::OnStart() {
    instance = *this;
    isstart = true;
}

void SuperPowerManager::OnUpdate() {
    if (!isstart) return;
    // The refill comes at expiry, not at re-arming, so setting isstart is enough to begin a full
    // countdown. With max 8 and Current 0.01, a frame of 0.02 s gives -0.01, shows the buttons and
    // leaves Current at 8; the overshoot is dropped.
    Current -= platform::Time::deltaTime();
    if (Current > 0.f) return;
    isstart = false;
    ActiveCurrentAbility();
    Current = max;
}

platform::GameObject* SuperPowerManager::Button(size_t i) const {
    if (i < superPowerButtons.size()) return superPowerButtons[i].Get();
    platform::Log::Warning("SuperPowerManager: entry " + std::to_string(i) +
                           " of ActiveForPlayer has no button (" +
                           std::to_string(superPowerButtons.size()) + " buttons).");
    return nullptr;
}

void SuperPowerManager::ActiveCurrentAbility() {
    const int32_t index = PlayedIndex("the ready step");
    for (size_t i = 0; i < ActiveForPlayer.size(); ++i) {
        if (ActiveForPlayer[i] != index) continue;
        if (platform::GameObject* button = Button(i)) button->SetActive(true);
    }
    // Outside the loop, so the effect is switched even when the lists hold no entry for this
    // dinosaur.
    if (index == kElectroRex) HanldleElectroRex(true);
}

// Current is left alone: if a countdown is still running when this is called, it goes on from
// where it was.
void SuperPowerManager::DeactiveCurrentAbility() {
    const int32_t index = PlayedIndex("the roar's end");
    for (size_t i = 0; i < ActiveForPlayer.size(); ++i) {
        if (ActiveForPlayer[i] != index) continue;
        if (platform::GameObject* button = Button(i)) button->SetActive(false);
        // Re-armed for a matching entry even when its button is missing.
        isstart = true;
    }
    if (index == kElectroRex) HanldleElectroRex(false);
    if (EnemyParticleManager* effects = EnemyParticleManager::Instance.Get())
        effects->retsetMax();
    else
        platform::Log::Warning(
            "SuperPowerManager: no EnemyParticleManager; the effect count stays.");
}

void SuperPowerManager::HanldleElectroRex(bool val) {
    if (ElectroRexAbilities* electro = ElectroRexAbilities::instance.Get())
        electro->abilityFullActive(val);
    else
        platform::Log::Warning(
            "SuperPowerManager: no ElectroRexAbilities for the full-ability effect.");
}

}  // namespace game
