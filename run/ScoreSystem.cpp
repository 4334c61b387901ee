/*
 * Adds up the run's score, shows it, and asks for the score achievement as points come in. The
 * best score is read from storage at the start and compared with the run's score only when
 * CheckForHighScore is called, which UIManager does when it fills the results.
 */
#include "run/ScoreSystem.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/services/GamesService.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/AchievementIds.hpp"
#include "run/AchivementManger.hpp"
#include "state/HashedStorageKey.hpp"
#include "state/PlayerManager.hpp"

namespace game {

ScoreSystem::ScoreSystem()
    : HighKey(HashedStorageKey("HighKey")), PlayerAchivementKey(AchievementIds::PointPinnacle) {}

void ScoreSystem::OnStart() {
    instance = *this;
    HighScore = platform::Prefs::GetInt(HighKey, 0);
}

void ScoreSystem::AddScore(int32_t s) {
    // Widened to 64 bits so that the clamp sees the true sum before it is narrowed.
    const int64_t sum = static_cast<int64_t>(Score) + s;
    Score = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
    if (ScoreText) ScoreText->text = std::to_string(Score);

    PlayerManager* players = PlayerManager::instance.Get();
    if (!players) {
        platform::Log::Error("ScoreSystem: no PlayerManager in the scene; no score achievement.");
        return;
    }
    // The achievement is open to dinosaur index 0 alone, from 1000 points on: 999 returns here,
    // 1000 goes on to the check.
    if (players->playerLevel != 0 || Score < 1000) return;
    AchivementManger* achievements = AchivementManger::instance.Get();
    if (!achievements) {
        platform::Log::Error(
            "ScoreSystem: no AchivementManger in the scene; no score achievement.");
        return;
    }
    // Asked again at every later addition until the service has answered.
    if (achievements->EliglbilityCheck(PlayerAchivementKey)) {
        achievements->UnlockAchievement(PlayerAchivementKey);
        platform::Log::Info("Achivement unlock");
    } else {
        platform::Log::Info("Achivement already achived");
    }
}

// A score equal to the stored best is neither written nor reported. HighScore keeps its value from
// the start of the run, even after a better one is stored.
void ScoreSystem::CheckForHighScore() {
    if (Score <= HighScore) return;
    platform::Prefs::SetInt(HighKey, Score);
    platform::Prefs::Save();
    platform::GamesService::Get().ReportScore(AchivementManger::leaderboardId, Score, nullptr);
}

}  // namespace game
