#include "run/EatCounter.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/math/Scalar.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"

namespace game {

namespace {

using platform::Prefs;

// Asks HasKey first, so a stored 0 counts as a value and only a missing key falls back to current.
int32_t StoredInt(std::string_view key, int32_t current) {
    return Prefs::HasKey(key) ? Prefs::GetInt(key) : current;
}

// An older build kept each dinosaur's enemy count under the hash of one character of its
// identifier, shared between dinosaurs; a dinosaur with no count of its own starts from it.
std::string LegacyEnemyCountKey(const std::string& identifier, int index) {
    // The index picks a UTF-16 unit, not a byte, so the text is converted first.
    const std::u16string units = Utf8ToUtf16(identifier);
    const auto i = static_cast<size_t>(index);
    // An identifier too short for the index has no such key; the empty result tells LoadDinosaur
    // to skip the lookup.
    if (i >= units.size()) return {};
    const uint32_t c = units[i];
    // Puts the same unit in both halves of a 32-bit number. For index 0 and an identifier starting
    // with C, 67 + 67 * 65536 gives the key "4390979". The arithmetic is unsigned, so a large unit
    // wraps instead of overflowing.
    return std::to_string(static_cast<int32_t>(c + c * 65536u));
}

}  // namespace

// Both lists are in dinosaur index order and are read with the same index: 3 selects BlazeDevourer
// for prey and SupersonicVictory for predators. Moving an entry in one list alone would pair a
// dinosaur with another's achievement.
EatCounter::EatCounter()
    : PlayerAchivementPreyKeysArray{AchievementIds::BabyFeast,
                                    AchievementIds::InfernoFeeder,
                                    AchievementIds::RazorFeast,
                                    AchievementIds::BlazeDevourer,
                                    AchievementIds::MightyDevourer,
                                    AchievementIds::BlackDevourer,
                                    AchievementIds::ElectroDevourer,
                                    AchievementIds::AquaticDevourer,
                                    AchievementIds::ToxicDevourer,
                                    AchievementIds::InfernoDevourer,
                                    AchievementIds::SolarDevourer,
                                    AchievementIds::AlphaDevourer},
      PlayerAchivementPredatorKeysArray{
          AchievementIds::ZapMaster,         AchievementIds::MoltenConqueror,
          AchievementIds::RazorPredator,     AchievementIds::SupersonicVictory,
          AchievementIds::RockGuardian,      AchievementIds::GuardianStrike,
          AchievementIds::ElectroPredator,   AchievementIds::GuardianJaws,
          AchievementIds::PoisonedVictory,   AchievementIds::InfernoHunter,
          AchievementIds::LuminousConqueror, AchievementIds::DominionConqueror} {}

void EatCounter::OnStart() {
    instance = *this;
    // The stored totals have to be in place before the first eat, because Save writes these
    // members back over them.
    totalEatCount = StoredInt(TotalEatCountKey, totalEatCount);
    highestEatCount = StoredInt(HighestEatCountKey, highestEatCount);
    FollowPlayedDinosaur();
}

void EatCounter::FollowPlayedDinosaur() {
    // The dinosaur played, which on the replay road is not the one the garage shows.
    PlayerManager* players = PlayerManager::instance.Get();
    // A missing manager becomes -1, which the range test below turns away along with bad indexes.
    const int index = players ? players->playerLevel : -1;
    if (index == dinosaur_) return;
    if (index < 0 || index >= static_cast<int>(PlayerAchivementPreyKeysArray.size())) {
        // This runs on every eat, so the flag keeps the log to one error.
        if (!warnedNoDinosaur_) {
            warnedNoDinosaur_ = true;
            platform::Log::Error(
                players ? "EatCounter: dinosaur index " + std::to_string(index) +
                              " has no counters; only the all-dinosaur counts are kept."
                        : std::string("EatCounter: no PlayerManager; only the all-dinosaur counts "
                                      "are kept."));
        }
        return;
    }
    LoadDinosaur(index);
}

// Expects an index already checked by FollowPlayedDinosaur. The previous dinosaur's counts are
// replaced without being saved here; that loses nothing, as AddEat and AddEnemyEat each end with a
// Save.
void EatCounter::LoadDinosaur(int index) {
    dinosaur_ = index;
    const auto i = static_cast<size_t>(index);
    PlayerEatAchivCountKey = PlayerAchivementPreyKeysArray[i];
    PlayerEatAchivCountScore = PlayerAchivementPreyScoreArray[i];
    PlayerEnemyCountAchivKey = PlayerAchivementPredatorKeysArray[i];
    PlayerEnemyCountAchivScore = PlayerAchivementPredatorScoreArray[i];
    // The plain identifier is already the key of the reported mark, so the count goes under its
    // hash. Under one shared key a count of 101 would read as reported. Since the key follows the
    // identifier, changing an identifier also changes where its count is looked up.
    PlayerEatCountKey = HashedStorageKey(PlayerEatAchivCountKey);
    // Built from the index instead of the identifier, so this record stays with the dinosaur's
    // position in the lists.
    PlayerHighestEatKey = "player" + std::to_string(index) + HashedStorageKey("Keyforhighestcout");
    PlayerEnemyCountKey = HashedStorageKey(PlayerEnemyCountAchivKey);
    eatCountForPlayer = StoredInt(PlayerEatCountKey, 0);
    highestEatCountForPlayer = StoredInt(PlayerHighestEatKey, 0);
    // Clears the previous dinosaur's total, which would otherwise remain when neither key below is
    // stored.
    enemyTotalEatCount = 0;
    if (Prefs::HasKey(PlayerEnemyCountKey)) {
        enemyTotalEatCount = Prefs::GetInt(PlayerEnemyCountKey);
    } else {
        // Read only until this dinosaur has a count of its own; the next Save writes that under
        // PlayerEnemyCountKey, and the shared count is left as it was.
        const std::string legacy = LegacyEnemyCountKey(PlayerEnemyCountAchivKey, index);
        if (!legacy.empty()) enemyTotalEatCount = StoredInt(legacy, 0);
    }
}

void EatCounter::AddEat() {
    FollowPlayedDinosaur();
    // Held at the int's maximum: a counter stored over many runs must not overflow.
    eatCount = platform::SaturatingIncrement(eatCount);
    totalEatCount = platform::SaturatingIncrement(totalEatCount);
    if (dinosaur_ >= 0) {
        eatCountForPlayer = platform::SaturatingIncrement(eatCountForPlayer);
        highestEatCountForPlayer = std::max(highestEatCountForPlayer, eatCountForPlayer);
        if (eatCountForPlayer > PlayerEatAchivCountScore &&
            Prefs::GetInt(PlayerEatAchivCountKey, 0) != AchivementManger::kReportedMark)
            Report(PlayerEatAchivCountKey);
    }
    highestEatCount = std::max(highestEatCount, eatCount);
    Save();
}

void EatCounter::AddEnemyEat() {
    FollowPlayedDinosaur();
    enemyEatCount = platform::SaturatingIncrement(enemyEatCount);
    if (dinosaur_ >= 0) {
        enemyTotalEatCount = platform::SaturatingIncrement(enemyTotalEatCount);
        // This run's count, not the stored total.
        if (enemyEatCount > PlayerEnemyCountAchivScore &&
            Prefs::GetInt(PlayerEnemyCountAchivKey, 0) != AchivementManger::kReportedMark)
            Report(PlayerEnemyCountAchivKey);
    }
    Save();
}

void EatCounter::Report(const std::string& achievementId) const {
    // Straight to the service, signed in or not: a refusal leaves the mark unset, so a later
    // kill reports again.
    AchivementManger::ReportCompleted(achievementId);
}

void EatCounter::Save() const {
    Prefs::SetInt(TotalEatCountKey, totalEatCount);
    Prefs::SetInt(HighestEatCountKey, highestEatCount);
    // Until LoadDinosaur has run the three keys below have not been built, so writing them would
    // store counts under no dinosaur's key.
    if (dinosaur_ >= 0) {
        Prefs::SetInt(PlayerEatCountKey, eatCountForPlayer);
        Prefs::SetInt(PlayerHighestEatKey, highestEatCountForPlayer);
        Prefs::SetInt(PlayerEnemyCountKey, enemyTotalEatCount);
    }
    Prefs::Save();
}

}  // namespace game
