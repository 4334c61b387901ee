/*
 * Sends completed achievements to the games service and remembers in Prefs which ones it accepted.
 * UnlockAchievement is the guarded way in, testing identifier, sign-in and mark before it calls
 * ReportCompleted, which can also be called directly without an instance. The mark is written only
 * in the service's answer, so until then the same achievement can be reported more than once.
 */
#include "run/AchivementManger.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/GamesService.hpp"
#include "platform/storage/Prefs.hpp"
#include "run/GamesServiceAuthentication.hpp"

namespace game {

// A missing key reads as 0, so an achievement never reported is eligible, as is one holding any
// value other than kReportedMark.
bool AchivementManger::EliglbilityCheck(const std::string& achievementKey) const {
    return platform::Prefs::GetInt(achievementKey, 0) != kReportedMark;
}

void AchivementManger::UnlockAchievement(const std::string& achievementKey) {
    if (achievementKey.empty()) {
        platform::Log::Warning(
            "AchivementManger: an achievement without an identifier is not reported.");
        return;
    }
    GamesServiceAuthentication* signIn = GamesServiceAuthentication::instance.Get();
    if (!signIn) {
        platform::Log::Error("AchivementManger: no GamesServiceAuthentication in the scene.");
        return;
    }
    // Nothing is stored or queued when the player is not signed in; the achievement waits for a
    // later call.
    if (!signIn->isAutherrized) return;
    // Repeated here for callers that did not ask EliglbilityCheck first.
    if (platform::Prefs::GetInt(achievementKey, 0) == kReportedMark) return;
    ReportCompleted(achievementKey);
}

void AchivementManger::ReportCompleted(const std::string& achievementKey) {
    if (achievementKey.empty()) return;
    // The answer may come after this scene is gone: it touches the store only, no component.
    platform::GamesService::Get().ReportProgress(
        achievementKey, 100.0, [achievementKey](bool accepted) {
            // The lambda owns a copy of the key, since the caller's string may be gone when the
            // answer arrives.
            if (!accepted) {
                platform::Log::Info("Achievement " + achievementKey +
                                    " was not accepted; it is reported again later.");
                return;
            }
            // Two reports of one achievement can be under way together; the second acceptance
            // finds the mark and skips the write.
            if (platform::Prefs::GetInt(achievementKey, 0) == kReportedMark) return;
            platform::Prefs::SetInt(achievementKey, kReportedMark);
            platform::Prefs::Save();
        });
}

void AchivementManger::ShowAchivementsui() {
    platform::GamesService::Get().ShowAchievementsUI();
}

void AchivementManger::ShowLeaderBoard() {
    platform::GamesService::Get().ShowLeaderboardUI(leaderboardId);
}

}  // namespace game
