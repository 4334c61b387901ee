#include "menus/RexUpgradeManager.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "state/CashShow.hpp"
#include "state/FinancialManager.hpp"

namespace game {

namespace {
constexpr int32_t kTopLevel = 5;

// A level outside 0 to 5 (a hand-edited or corrupt store) would overflow the bars' sum and
// could never be bought up from below zero: read it as the nearest end.
int32_t StoredLevel(const std::string& key, int32_t fallback) {
    const int32_t level = platform::Prefs::GetInt(key, fallback);
    if (level >= 0 && level <= kTopLevel) return level;
    // For example, -3 becomes 0 and 9 becomes 5. Only the level in use changes here; the store
    // keeps its value until SaveUpgradeLevels next writes the key.
    const int32_t used = level < 0 ? 0 : kTopLevel;
    platform::Log::Warning("RexUpgradeManager: level " + std::to_string(level) + " under " + key +
                           " is outside 0 to 5; using " + std::to_string(used) + ".");
    return used;
}
}  // namespace

void RexUpgradeManager::LoadUpgradeLevels() {
    upgradeLevels.clear();
    for (const UpgradeAbles& u : rexUpgrades) {
        // The table's level is used only when the key is absent, and it passes through the same 0
        // to 5 limit as a stored one.
        upgradeLevels[u.BiteKey] = StoredLevel(u.BiteKey, u.Bite);
        upgradeLevels[u.SpeedKey] = StoredLevel(u.SpeedKey, u.Speed);
        upgradeLevels[u.BoostKey] = StoredLevel(u.BoostKey, u.Boost);
        upgradeLevels[u.RadarKey] = StoredLevel(u.RadarKey, u.Radar);
    }
}

// Needs a loaded map: a key missing from it reads as level 0, and that 0 would be written over the
// stored level.
void RexUpgradeManager::SaveUpgradeLevels() {
    for (const UpgradeAbles& u : rexUpgrades)
        for (const std::string* key : {&u.BiteKey, &u.SpeedKey, &u.BoostKey, &u.RadarKey})
            platform::Prefs::SetInt(*key, GetUpgradeLevel(*key));
    platform::Prefs::Save();
}

// A returned key also proves that index is within rexUpgrades. HasCost, ReturnAmount and Upgrade
// rely on this when they index the table without a check of their own.
std::optional<std::string> RexUpgradeManager::GetabilityKey(int32_t index, int32_t casefor) const {
    if (index < 0 || static_cast<size_t>(index) >= rexUpgrades.size()) return std::nullopt;
    const UpgradeAbles& u = rexUpgrades[static_cast<size_t>(index)];
    switch (casefor) {
        case 1:
            return u.BiteKey;
        case 2:
            return u.SpeedKey;
        case 3:
            return u.BoostKey;
        case 4:
            return u.RadarKey;
        default:
            return std::nullopt;
    }
}

int32_t RexUpgradeManager::GetUpgradeLevel(const std::string& abilityKey) const {
    const auto it = upgradeLevels.find(abilityKey);
    // An unknown key gives 0, which looks the same as a known ability at level 0.
    return it == upgradeLevels.end() ? 0 : it->second;
}

bool RexUpgradeManager::HasCost(int32_t index, int32_t amountfor) const {
    const std::optional<std::string> key = GetabilityKey(index, amountfor);
    if (!key) return false;
    const int32_t level = GetUpgradeLevel(*key);
    const auto& costs = rexUpgrades[static_cast<size_t>(index)].upgradeCostsInCoins;
    // With three prices, levels 0 to 2 have one and level 3 has none, even though the top level is
    // 5.
    return level >= 0 && static_cast<size_t>(level) < costs.size();
}

int32_t RexUpgradeManager::ReturnAmount(int32_t index, int32_t amountfor) const {
    const std::optional<std::string> key = GetabilityKey(index, amountfor);
    if (!key) return 0;
    const int32_t level = GetUpgradeLevel(*key);
    // At level 5 there is nothing left to buy, so this 0 comes without a warning. A 0 can also
    // mean a bad index or code, or a missing price.
    if (level > kTopLevel - 1) return 0;
    if (!HasCost(index, amountfor)) {
        platform::Log::Warning("RexUpgradeManager: dinosaur " + std::to_string(index) +
                               " has no price for level " + std::to_string(level) +
                               "; that level cannot be bought.");
        return 0;
    }
    return rexUpgrades[static_cast<size_t>(index)].upgradeCostsInCoins[static_cast<size_t>(level)];
}

// Reads the default level from the table entry, not the level reached so far, which is kept in
// upgradeLevels.
int32_t RexUpgradeManager::GetupgrablesLevel(int32_t index, int32_t amountfor) const {
    if (index < 0 || static_cast<size_t>(index) >= rexUpgrades.size()) return 0;
    const UpgradeAbles& u = rexUpgrades[static_cast<size_t>(index)];
    switch (amountfor) {
        case 1:
            return u.Bite;
        case 2:
            return u.Speed;
        case 3:
            return u.Boost;
        case 4:
            return u.Radar;
        default:
            return 0;
    }
}

bool RexUpgradeManager::Upgrade(int32_t index, int32_t casefor, bool forCoins) {
    const std::optional<std::string> key = GetabilityKey(index, casefor);
    if (!key) return false;
    const auto it = upgradeLevels.find(*key);
    if (it == upgradeLevels.end()) return false;
    const int32_t level = it->second;
    platform::Log::Info(std::to_string(level) + " current is");
    platform::Log::Info(std::to_string(index) + " index is");
    if (level > kTopLevel - 1) return false;
    if (forCoins) {
        if (!HasCost(index, casefor)) {
            platform::Log::Warning("RexUpgradeManager: dinosaur " + std::to_string(index) +
                                   " has no price for level " + std::to_string(level) +
                                   "; that level cannot be bought.");
            return false;
        }
        const int32_t cost =
            rexUpgrades[static_cast<size_t>(index)].upgradeCostsInCoins[static_cast<size_t>(level)];
        FinancialManager* wallet = FinancialManager::instance.Get();
        if (!wallet) {
            platform::Log::Warning("RexUpgradeManager: no wallet; nothing bought.");
            return false;
        }
        if (wallet->coins < cost) return false;
        {
            // The cost and the level it buys are committed together.
            platform::OneCommit purchase;
            wallet->AddCoins(-cost);
            it->second = level + 1;
            SaveUpgradeLevels();
        }
        if (CashShow* cash = CashShow::instance.Get()) cash->UpdateText();
        return true;
    }
    it->second = level + 1;
    SaveUpgradeLevels();
    return true;
}

bool RexUpgradeManager::UpgradeAbilityForCoins(int32_t index, int32_t casefor) {
    return Upgrade(index, casefor, true);
}

bool RexUpgradeManager::UpgradeAbilityForFree(int32_t index, int32_t casefor) {
    return Upgrade(index, casefor, false);
}

}  // namespace game
