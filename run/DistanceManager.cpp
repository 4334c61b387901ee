#include "run/DistanceManager.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "state/PlayerManager.hpp"

namespace game {

namespace {

// The history is stored whole at every step; past this many characters its oldest entries go.
constexpr size_t kHistoryLimit = 32 * 1024;

std::string F2(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

DistanceManager::DistanceManager()
    : PlayerAchivementKeysArray{AchievementIds::DinoDomination,    AchievementIds::FrostyRoamer,
                                AchievementIds::GlacialExplorer,   AchievementIds::RapidWanderer,
                                AchievementIds::RockboundExplorer, AchievementIds::AvianExplorer,
                                AchievementIds::CurrentExplorer,   AchievementIds::VortexTrekker,
                                AchievementIds::LethalHiker,       AchievementIds::PyroExplorer,
                                AchievementIds::StarlitExplorer,   AchievementIds::PrimeSurvivor} {}

void DistanceManager::OnStart() {
    if (!Instance) {
        Instance = *this;
        platform::DontDestroyOnLoad(gameObject());
    } else if (Instance.Get() != this) {
        platform::Destroy(gameObject());
    }
    Load();
    PlayerManager* players = PlayerManager::instance.Get();
    const int index = players ? players->playerLevel : -1;
    if (index < 0 || index >= static_cast<int>(PlayerAchivementKeysArray.size())) {
        platform::Log::Error("DistanceManager: dinosaur index " + std::to_string(index) +
                             " has no distance achievement.");
        return;
    }
    const auto i = static_cast<size_t>(index);
    PlayerAchivementKey = PlayerAchivementKeysArray[i];
    PlayerAchivementDistance = static_cast<float>(PlayerAchivementDistanceArray[i]);
}

void DistanceManager::Load() {
    using platform::Prefs;
    if (Prefs::HasKey(TotalDistanceKey)) totalDistance = Prefs::GetFloat(TotalDistanceKey);
    if (Prefs::HasKey(HighestDistanceKey)) highestDistance = Prefs::GetFloat(HighestDistanceKey);
    if (Prefs::HasKey(DistanceHistoryKey)) distanceHistory = Prefs::GetString(DistanceHistoryKey);
}

void DistanceManager::Save() const {
    using platform::Prefs;
    Prefs::SetFloat(TotalDistanceKey, totalDistance);
    Prefs::SetFloat(HighestDistanceKey, highestDistance);
    Prefs::SetString(DistanceHistoryKey, distanceHistory);
    Prefs::Save();
}

void DistanceManager::UpdateDistance(float val) {
    // A broken step would poison the stored total for good.
    if (!std::isfinite(val)) {
        platform::Log::Warning("DistanceManager: a step that is not a number is ignored.");
        return;
    }
    currentDistance += val;
    totalDistance += val;
    AchivementManger* achievements = AchivementManger::instance.Get();
    bool eligible = false;
    if (achievements)
        eligible = achievements->EliglbilityCheck(PlayerAchivementKey);
    else if (!warnedNoAchievements_) {
        warnedNoAchievements_ = true;
        platform::Log::Error("DistanceManager: no AchivementManger in the scene.");
    }
    if (currentDistance > PlayerAchivementDistance && eligible && !PlayerAchivementKey.empty())
        achievements->UnlockAchievement(PlayerAchivementKey);
    if (currentDistance > highestDistance) highestDistance = currentDistance;
    distanceHistory += F2(currentDistance);
    distanceHistory += ' ';
    if (distanceHistory.size() > kHistoryLimit) {
        const size_t cut = distanceHistory.find(' ', distanceHistory.size() - kHistoryLimit);
        distanceHistory.erase(0, cut == std::string::npos ? distanceHistory.size() : cut + 1);
    }
    Save();
}

void DistanceManager::UpdateUI() {
    if (!distanceText) return;
    distanceText->text =
        "Current Distance: " + F2(currentDistance) + "\nTotal Distance: " + F2(totalDistance) +
        "\nHighest Distance: " + F2(highestDistance) + "\nDistance History: " + distanceHistory;
}

}  // namespace game
