// Reports achievements to the games service once each and keeps the reported mark.
#pragma once

#include <string>

#include "platform/core/World.hpp"
#include "run/AchievementSettings.hpp"

namespace game {

class AchivementManger : public platform::Component {
  public:
    static inline platform::Ref<AchivementManger> instance;

    // Stored under an identifier once the service accepted its report.
    static constexpr int kReportedMark = 101;
    // Service configuration; follows AchievementSettings.
    static inline const std::string& leaderboardId = AchievementSettings::Current().leaderboardId;

    void OnStart() override { instance = *this; }

    // True while the identifier lacks the reported mark.
    bool EliglbilityCheck(const std::string& achievementKey) const;
    void UnlockAchievement(const std::string& achievementKey);
    // Reports the achievement as done, with no sign-in test; the mark is stored only if the
    // service accepts, so a refused report is made again at the next chance.
    static void ReportCompleted(const std::string& achievementKey);
    void ShowAchivementsui();
    void ShowLeaderBoard();

    static void Messages(platform::MessageTable& t) {
        t.Add("ShowAchivementsui", &AchivementManger::ShowAchivementsui);
        t.Add("ShowLeaderBoard", &AchivementManger::ShowLeaderBoard);
    }
};

}  // namespace game
