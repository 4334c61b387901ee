// The headless main job claims the daily reward as a player does: day 1 on the first menu of a
// fresh store, nothing more on the next run the same day, and day 2 (twice over through the
// rewarded ad) when it is started again a day later over the same data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include <unistd.h>

#include "app/AutoPlayDaily.hpp"
#include "app/Runner.hpp"
#include "platform/services/DailyRewards.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/storage/Prefs.hpp"

namespace {

using platform::LocalDateTime;

// Every world the runner makes reads this clock; the system's again afterwards.
class ProcessClock {
  public:
    void Set(LocalDateTime at) {
        platform::LocalClock::SetProcessSource([at] { return at; });
    }
    ~ProcessClock() { platform::LocalClock::SetProcessSource({}); }
};

class DailyRewardRunTest : public ::testing::Test {
  protected:
    DailyRewardRunTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("dinogame-daily-run-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)))) {
        std::filesystem::remove_all(dir_);
    }
    ~DailyRewardRunTest() override { std::filesystem::remove_all(dir_); }

    std::string Play(float frameTime = 1.f / 16.f, int runs = 2) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir_;
        o.runs = runs;
        o.frameTime = frameTime;
        o.huntSeconds = 0;  // short runs: the meter runs out
        std::ostringstream out;
        EXPECT_EQ(app::Run(o, out), 0) << out.str();
        return out.str();
    }
    // The claim the store holds: day and time.
    std::pair<int, std::string> Stored() {
        platform::Prefs::Open(dir_ / platform::Prefs::kFileName);
        std::pair<int, std::string> r{
            platform::Prefs::GetInt(platform::DailyRewards::LastRewardKey),
            platform::Prefs::GetString(platform::DailyRewards::LastRewardTimeKey)};
        platform::Prefs::Close();
        return r;
    }

    std::filesystem::path dir_;
};

TEST_F(DailyRewardRunTest, ClaimsDayOneThenDayTwoADayLater) {
    ProcessClock clock;
    const LocalDateTime morning =
        LocalDateTime::FromLocal(2031, 5, 10, 9, 0, 0, std::chrono::minutes{120});
    clock.Set(morning);
    std::string text = Play();
    EXPECT_NE(text.find("dinogame: 2 of 2 runs played"), std::string::npos) << text;
    // One claim in two runs: the second run's menu shows the countdown, not the notice.
    ASSERT_EQ(app::DailyClaims().size(), 1u) << text;
    EXPECT_EQ(app::DailyClaims()[0].day, 1);
    EXPECT_EQ(app::DailyClaims()[0].paid, 100);
    EXPECT_FALSE(app::DailyClaims()[0].gems);
    EXPECT_FALSE(app::DailyClaims()[0].doubled);
    auto [day, time] = Stored();
    EXPECT_EQ(day, 1);
    // Claimed on the device's day, by the kit's clock: minutes into the job.
    EXPECT_EQ(time.rfind("2031-05-10T09:", 0), 0u) << time;
    // The summary says so.
    EXPECT_NE(text.find("\ndaily reward: day 1 claimed, 100 coins\n"), std::string::npos) << text;

    // A day on: day 2, an even day, paid twice through the rewarded ad.
    clock.Set(morning + std::chrono::hours{25});
    text = Play();
    ASSERT_EQ(app::DailyClaims().size(), 1u) << text;
    EXPECT_EQ(app::DailyClaims()[0].day, 2);
    EXPECT_EQ(app::DailyClaims()[0].paid, 300);
    EXPECT_TRUE(app::DailyClaims()[0].doubled);
    std::tie(day, time) = Stored();
    EXPECT_EQ(day, 2);
    EXPECT_EQ(time.rfind("2031-05-11T10:", 0), 0u) << time;
    EXPECT_NE(text.find("\ndaily reward: day 2 claimed, 300 coins (doubled by the rewarded ad)\n"),
              std::string::npos)
        << text;

    // The same day again: nothing to claim.
    text = Play();
    EXPECT_TRUE(app::DailyClaims().empty()) << text;
    EXPECT_NE(text.find("\ndaily reward: nothing claimed\n"), std::string::npos) << text;
    EXPECT_EQ(Stored().first, 2);
}

// With the longest frames the menu's thumb and the daily step would tap in the same first
// frame of the menu: the garage took the screen and the prize was left.
TEST_F(DailyRewardRunTest, ClaimsDayOneAtTheLongestFrameTime) {
    ProcessClock clock;
    clock.Set(LocalDateTime::FromLocal(2031, 5, 10, 9, 0, 0, std::chrono::minutes{120}));
    const std::string text = Play(app::kMaxFrameTime, 1);
    EXPECT_NE(text.find("dinogame: 1 of 1 runs played"), std::string::npos) << text;
    ASSERT_EQ(app::DailyClaims().size(), 1u) << text;
    EXPECT_EQ(app::DailyClaims()[0].day, 1);
    EXPECT_EQ(Stored().first, 1);
}

}  // namespace
