/*
 * Adds each walked step to the running and total distances, raises the record, logs the running
 * distance in a bounded history and stores the lot in Prefs. UpdateDistance drives this: it first
 * lets FollowPlayedDinosaur pick the achievement key and threshold, then tests the achievement,
 * then saves. OnStart must have loaded the stored values before the first step, or the save would
 * replace them with values counted from zero.
 */
#include "run/DistanceManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "state/PlayerManager.hpp"

namespace game {

namespace {

// The buffer is large enough for any float: the longest, a negative one near the type's limit,
// takes 43 characters.
std::string F2(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// The order is the dinosaur index and must match PlayerAchivementDistanceArray: index 2 pairs
// GlacialExplorer with 2000. The identifiers are copied into strings of this object, so a later
// change of settings does not reach one already built.
DistanceManager::DistanceManager()
    : PlayerAchivementKeysArray{AchievementIds::DinoDomination,    AchievementIds::FrostyRoamer,
                                AchievementIds::GlacialExplorer,   AchievementIds::RapidWanderer,
                                AchievementIds::RockboundExplorer, AchievementIds::AvianExplorer,
                                AchievementIds::CurrentExplorer,   AchievementIds::VortexTrekker,
                                AchievementIds::LethalHiker,       AchievementIds::PyroExplorer,
                                AchievementIds::StarlitExplorer,   AchievementIds::PrimeSurvivor} {
    // Twelve characters hold an entry up to "99999999.99 ", so a full history of 100 fits in 1200
    // without growing.
    distanceHistory.reserve(kHistoryEntries * 12);
}

void DistanceManager::OnStart() {
    // The first manager to start is kept across scene loads, so the running distance carries on; a
    // later one, arriving with another scene, has its object destroyed.
    if (!Instance) {
        Instance = *this;
        platform::DontDestroyOnLoad(gameObject());
    } else if (Instance.Get() != this) {
        platform::Destroy(gameObject());
    }
    Load();
    // Not fatal, because UpdateDistance looks for the dinosaur again on every step.
    if (!PlayerManager::instance) {
        platform::Log::Warning(
            "DistanceManager: no PlayerManager yet; the distance achievement waits for a run.");
        return;
    }
    FollowPlayedDinosaur();
}

void DistanceManager::FollowPlayedDinosaur() {
    // Between scenes (or before the run's scene is built) the slot stays as it is.
    PlayerManager* players = PlayerManager::instance.Get();
    if (!players) return;
    const int index = players->playerLevel;
    // The usual exit, as this runs on every step and the dinosaur seldom changes.
    if (index == dinosaur_) return;
    // Valid indexes are 0 to 11, and the test must come before the array reads below. The flag is
    // never cleared, so the error is logged once per object.
    if (index < 0 || index >= static_cast<int>(PlayerAchivementKeysArray.size())) {
        if (!warnedBadIndex_) {
            warnedBadIndex_ = true;
            platform::Log::Error("DistanceManager: dinosaur index " + std::to_string(index) +
                                 " has no distance achievement.");
        }
        return;
    }
    dinosaur_ = index;
    const auto i = static_cast<size_t>(index);
    PlayerAchivementKey = PlayerAchivementKeysArray[i];
    PlayerAchivementDistance = static_cast<float>(PlayerAchivementDistanceArray[i]);
}

void DistanceManager::Load() {
    using platform::Prefs;
    // An absent key leaves the member at its present value, so a first launch starts from zero.
    if (Prefs::HasKey(TotalDistanceKey)) totalDistance = Prefs::GetFloat(TotalDistanceKey);
    if (Prefs::HasKey(HighestDistanceKey)) highestDistance = Prefs::GetFloat(HighestDistanceKey);
    if (!Prefs::HasKey(DistanceHistoryKey)) return;
    // Keep the latest entries of what is stored (an older build kept them all), one space after
    // each, as they were written.
    const std::string stored = Prefs::GetString(DistanceHistoryKey);
    // These views point into stored, which has to outlive them and stay unchanged.
    std::vector<std::string_view> entries;
    const std::string_view all(stored);
    for (size_t pos = 0; pos < all.size();) {
        // With no further space, find gives npos and min turns it into the end of the text, so a
        // last entry without its space still counts. For "1.50 3.00 " the entries start at 0 and
        // 5, and pos then reaches 10 and ends the loop.
        const size_t space = std::min(all.find(' ', pos), all.size());
        // Skips the empty piece between two adjacent spaces.
        if (space > pos) entries.push_back(all.substr(pos, space - pos));
        pos = space + 1;
    }
    // With 130 stored entries first is 30, so entries 30 to 129 remain.
    const size_t first = entries.size() > kHistoryEntries ? entries.size() - kHistoryEntries : 0;
    distanceHistory.clear();
    distanceHistory.reserve(kHistoryEntries * 12);
    for (size_t i = first; i < entries.size(); ++i) {
        distanceHistory += entries[i];
        distanceHistory += ' ';
    }
    // AppendHistory trims by this count, so it has to match the entries in the text.
    historyEntries_ = entries.size() - first;
}

void DistanceManager::Save() const {
    using platform::Prefs;
    Prefs::SetFloat(TotalDistanceKey, totalDistance);
    Prefs::SetFloat(HighestDistanceKey, highestDistance);
    Prefs::SetString(DistanceHistoryKey, distanceHistory);
    Prefs::Save();
}

void DistanceManager::AppendHistory(float value) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.2f ", static_cast<double>(value));
    // A value that fails to format or fit is dropped whole, since a cut entry would lose the space
    // that separates it from the next.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return;
    distanceHistory.append(buf, static_cast<size_t>(n));
    ++historyEntries_;
    // Removes the oldest entry with its space from the front. The 101st entry therefore pushes out
    // the first.
    while (historyEntries_ > kHistoryEntries) {
        const size_t space = distanceHistory.find(' ');
        distanceHistory.erase(0, space == std::string::npos ? distanceHistory.size() : space + 1);
        --historyEntries_;
    }
}

void DistanceManager::UpdateDistance(float val) {
    // A broken step would poison the stored total for good.
    if (!std::isfinite(val)) {
        platform::Log::Warning("DistanceManager: a step that is not a number is ignored.");
        return;
    }
    // Comes before the achievement test, so the step is judged by the key and threshold of the
    // dinosaur now played.
    FollowPlayedDinosaur();
    currentDistance += val;
    totalDistance += val;
    AchivementManger* achievements = AchivementManger::instance.Get();
    // Stays false without a manager, which also keeps the call through achievements below from
    // using a null pointer.
    bool eligible = false;
    if (achievements)
        eligible = achievements->EliglbilityCheck(PlayerAchivementKey);
    else if (!warnedNoAchievements_) {
        warnedNoAchievements_ = true;
        platform::Log::Error("DistanceManager: no AchivementManger in the scene.");
    }
    // The threshold must be passed, not just reached: exactly 500 does not unlock at index 0. The
    // empty-key test covers the time before a dinosaur is known, when the threshold is 0. Later
    // steps try again until the reported mark is stored.
    if (currentDistance > PlayerAchivementDistance && eligible && !PlayerAchivementKey.empty())
        achievements->UnlockAchievement(PlayerAchivementKey);
    if (currentDistance > highestDistance) highestDistance = currentDistance;
    // The entry is the running distance after the step, not its length: two steps of 1.5 append
    // 1.50 and 3.00.
    AppendHistory(currentDistance);
    Save();
}

// UpdateDistance does not call this, so the text changes only when a caller asks for it.
void DistanceManager::UpdateUI() {
    if (!distanceText) return;
    distanceText->text =
        "Current Distance: " + F2(currentDistance) + "\nTotal Distance: " + F2(totalDistance) +
        "\nHighest Distance: " + F2(highestDistance) + "\nDistance History: " + distanceHistory;
}

}  // namespace game
