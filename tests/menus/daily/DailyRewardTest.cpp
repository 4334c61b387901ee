#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferencesStore.hpp"
#include "tests/menus/daily/DailyScene.hpp"

using platform::Prefs;

namespace daily_test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// One launch of the game: the device clock `hoursOn` after the last accepted claim.
struct LaunchCase {
    const char* what;
    double hoursOn;
    int claimable;  // 0: nothing to claim
    bool doubled = false;
    const char* message = "";  // the prize message after the claim
    int coins = 0;
    int gems = 0;
    const char* storedTime = nullptr;  // replaces the stored claim time before the launch
};

class DailyRewardTest : public DailySceneTest {
  protected:
    std::optional<LocalDateTime> StoredClaimTime() {
        return LocalDateTime::ParseIso8601(
            Prefs::GetString(platform::DailyRewards::LastRewardTimeKey, ""));
    }
    // Switched on, whether or not its panel is open.
    bool Shown(const platform::Ref<GameObject>& o) { return o && o->activeSelf(); }
    bool ClaimShown() { return Shown(handler().btnClaim->gameObject()); }
    std::string TimeDue() { return handler().txtTimeDue->text; }
    std::string MenuTime() { return handler().TextMenu->text; }
    // Claims through the panel: the menu's button opens it, then the claim button.
    void ClaimOnPanel() {
        Click(ChildOf(MainPanel(), "DailyRewardButton"));
        Click(ChildOf(Panel(), "ClaimButton"));
    }
};

TEST_F(DailyRewardTest, AStreakOverClockSettingsWithDoubledClaims) {
    // The scene's list: 100, 150, 200, 300, 2 gems, 500, 5 gems.
    const LaunchCase launches[] = {
        {"first launch", 0, 1, false, "You got 100 coins!", 100, 0},
        {"same day", 3, 0},
        {"next day, doubled", 26, 2, true, "You got 300 coins!", 300, 0},
        {"a gap of two days", 50, 1, false, "You got 100 coins!", 100, 0},
        {"next day", 24, 2, false, "You got 150 coins!", 150, 0},
        {"next day", 47.9, 3, false, "You got 200 coins!", 200, 0},
        {"next day, doubled", 30, 4, true, "You got 600 coins!", 600, 0},
        {"gem day, doubled", 25, 5, true, "You got 4 Gems!", 0, 4},
        {"next day", 25, 6, false, "You got 500 coins!", 500, 0},
        {"last day, gems", 25, 7, false, "You got 5 Gems!", 0, 5},
        {"the last day wraps to day 1", 25, 1, false, "You got 100 coins!", 100, 0},
        // A clock set back opens nothing and costs nothing: the streak goes on once it is right.
        {"clock set back 30 h", -30, 0},
        {"clock set back 1 h", -1, 0},
        {"clock right again, next day", 25, 2, false, "You got 150 coins!", 150, 0},
        // An unreadable claim time counts as no claim at all.
        {"corrupt stored date", 25, 1, false, "You got 100 coins!", 100, 0, "01/12/2026 9:30"},
    };
    LocalDateTime lastClaim = kT0;
    int coins = 0, gems = 0;
    for (const LaunchCase& l : launches) {
        SCOPED_TRACE(l.what);
        if (l.storedTime) StoreText(platform::DailyRewards::LastRewardTimeKey, l.storedTime);
        platform::LogCapture log;
        Launch(HoursAfter(lastClaim, l.hoursOn));
        if (l.storedTime) {
            EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                                     std::string("DailyRewards: the stored last claim time \"") +
                                         l.storedTime + "\" is not a date; counted as no claim."));
        }
        EXPECT_EQ(kit().availableReward, l.claimable);
        EXPECT_EQ(ClaimShown(), l.claimable != 0);
        EXPECT_EQ(Shown(handler().Messageindicator), l.claimable != 0);
        EXPECT_EQ(Shown(handler().TextMenu->gameObject()), l.claimable == 0);
        EXPECT_EQ(wallet().coins, coins);
        EXPECT_EQ(wallet().gems, gems);
        if (l.claimable == 0) continue;

        Click(ChildOf(MainPanel(), "DailyRewardButton"));
        if (l.doubled) {
            // What the rewarded ad's reward type 0 does once the ad has paid out.
            handler().isDouble = true;
            handler().OnClaimClick();
        } else {
            Click(ChildOf(Panel(), "ClaimButton"));
        }
        coins += l.coins;
        gems += l.gems;
        EXPECT_EQ(handler().txtReward->text, l.message);
        EXPECT_EQ(wallet().coins, coins);
        EXPECT_EQ(wallet().gems, gems);
        EXPECT_FALSE(handler().isDouble);
        EXPECT_EQ(Prefs::GetInt(platform::DailyRewards::LastRewardKey), l.claimable);
        const std::optional<LocalDateTime> stored = StoredClaimTime();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, kit().clock());
        EXPECT_FALSE(ClaimShown());
        lastClaim = *stored;
    }
}

TEST_F(DailyRewardTest, ADoubledClaimWithNothingToClaimDoesNotDoubleTheNextOne) {
    Launch(kT0);
    ClaimOnPanel();
    ASSERT_EQ(wallet().coins, 100);
    // Reward type 0 while nothing is claimable: the claim fails as the ad's dispatch expects...
    handler().isDouble = true;
    {
        platform::LogCapture log;
        EXPECT_THROW(handler().OnClaimClick(), std::out_of_range);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                                 "DailyRewardHandler: nothing to claim now; the doubled prize "
                                 "lapses."));
    }
    // ...pays and stores nothing, and leaves no doubled prize behind.
    EXPECT_FALSE(handler().isDouble);
    EXPECT_EQ(wallet().coins, 100);
    EXPECT_EQ(Prefs::GetInt(platform::DailyRewards::LastRewardKey), 1);
    handler().OnAdvanceDayClick();
    Click(ChildOf(Panel(), "ClaimButton"));
    EXPECT_EQ(wallet().coins, 100 + 150);
    EXPECT_EQ(handler().txtReward->text, "You got 150 coins!");
}

// A claim with no prize behind it (nothing claimable, or a day past a shortened list) fails with
// the prize panel shown and before anything is paid; nothing is stored and no check runs.
TEST_F(DailyRewardTest, AClaimWithNoPrizeFailsWithThePanelShownAndNothingPaid) {
    struct Case {
        const char* what;
        bool doubled;
        int shortenTo;  // -1: the scene's list
    };
    for (const Case c :
         {Case{"nothing claimable", false, -1}, Case{"nothing claimable, doubled", true, -1},
          Case{"a day past the list", false, 1}, Case{"a day past the list, doubled", true, 1}}) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        StoreClaim(1, kT0);
        Launch(HoursAfter(kT0, c.shortenTo < 0 ? 2 : 26));
        if (c.shortenTo >= 0) kit().rewards.resize(static_cast<size_t>(c.shortenTo));
        ASSERT_EQ(kit().availableReward, c.shortenTo < 0 ? 0 : 2);
        Panel().SetActive(false);
        handler().txtReward->text = "before";
        handler().isDouble = c.doubled;
        EXPECT_THROW(handler().OnClaimClick(), std::out_of_range);
        EXPECT_TRUE(Panel().activeSelf());
        EXPECT_EQ(handler().txtReward->text, "before");
        EXPECT_FALSE(handler().isDouble);
        EXPECT_EQ(wallet().coins, 0);
        EXPECT_EQ(wallet().gems, 0);
        EXPECT_EQ(Prefs::GetInt(platform::DailyRewards::LastRewardKey), 1);
        EXPECT_EQ(Prefs::GetString(platform::DailyRewards::LastRewardTimeKey), kT0.ToIso8601());
        // No check ran after the failure: the kit still offers what it offered.
        EXPECT_EQ(kit().availableReward, c.shortenTo < 0 ? 0 : 2);
    }
}

// The claim is on disk the moment it is paid, together with the prize: a second reader of the
// file (what a killed process leaves) finds both.
TEST_F(DailyRewardTest, AClaimIsCommittedAtOnceWithItsPrize) {
    Launch(kT0);
    handler().OnClaimClick();  // no frame ends before the file is read
    platform::PreferencesStore onDisk(file());
    EXPECT_EQ(onDisk.GetInt(platform::DailyRewards::LastRewardKey, -1), 1);
    EXPECT_EQ(onDisk.GetString(platform::DailyRewards::LastRewardTimeKey),
              kit().clock().ToIso8601());
    EXPECT_EQ(game::FinancialManager::Decrypt(onDisk.GetString(game::FinancialManager::CoinsKey),
                                              game::FinancialManager::EncryptionKey()),
              "100");
}

// With no balance display in the scene the prize is still paid and the claim stored; the
// missing display is said once per claim.
TEST_F(DailyRewardTest, AClaimWithoutABalanceDisplayIsPaidAndStored) {
    Launch(kT0);
    tw().world().Destroy(*game::CashShow::instance);
    tw().Frame();
    ASSERT_FALSE(game::CashShow::instance);
    platform::LogCapture log;
    handler().OnClaimClick();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "DailyRewardHandler: no balance display to refresh."),
              1u);
    EXPECT_EQ(wallet().coins, 100);
    EXPECT_EQ(handler().txtReward->text, "You got 100 coins!");
    EXPECT_EQ(platform::PreferencesStore(file()).GetInt(platform::DailyRewards::LastRewardKey, -1),
              1);
    EXPECT_EQ(kit().availableReward, 0);
}

// The panel has fewer tiles than the list has days: the days without a tile are skipped (said
// once), the others show as usual and the claim button still follows the claimable day.
TEST_F(DailyRewardTest, FewerTilesThanPrizesSkipsTheMissingDays) {
    StoreClaim(5, kT0);
    Launch(HoursAfter(kT0, 30));
    ASSERT_EQ(kit().availableReward, 6);
    handler().dailyRewards.resize(4);
    platform::LogCapture log;
    handler().UpdateUI();
    handler().UpdateUI();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "DailyRewardHandler: day 5 has no tile; the panel shows fewer days than "
                        "it pays."),
              1u);
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
    for (int day = 1; day <= 4; ++day) EXPECT_TRUE(Mark(day).activeSelf()) << day;
    EXPECT_TRUE(ClaimShown());  // day 6 has no tile but is claimable
    handler().OnClaimClick();
    EXPECT_EQ(wallet().coins, 500);
    EXPECT_EQ(Prefs::GetInt(platform::DailyRewards::LastRewardKey), 6);
}

TEST_F(DailyRewardTest, TheCountdownAfterAClaim) {
    Launch(kT0);
    Click(ChildOf(MainPanel(), "DailyRewardButton"));
    handler().OnClaimClick();  // between frames: the clock has not moved since the claim
    handler().OnUpdate();
    EXPECT_EQ(TimeDue(), "Return in 00:00:00 to claim your reward");
    kit().AdvanceClock(seconds{1});
    handler().OnUpdate();
    EXPECT_EQ(TimeDue(), "Return in 23:59:59 to claim your reward");
    kit().AdvanceClock(hours{5} + std::chrono::minutes{7} + seconds{8});
    handler().OnUpdate();
    EXPECT_EQ(TimeDue(), "Return in 18:52:51 to claim your reward");

    // Two seconds on, the panel has closed and the menu shows the time alone.
    tw().Seconds(2.25f);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_TRUE(MainPanel().activeSelf());
    const std::string menu = MenuTime();
    EXPECT_EQ(menu.substr(0, 6), "18:52:") << menu;
    EXPECT_EQ(menu.size(), 8u);

    // When it runs out, the next day is claimable.
    kit().AdvanceClock(hours{19});
    tw().Frame();
    EXPECT_EQ(kit().availableReward, 2);
    EXPECT_TRUE(Shown(handler().Messageindicator));
    EXPECT_FALSE(Shown(handler().TextMenu->gameObject()));
}

TEST_F(DailyRewardTest, DebugButtonsMoveTheClockAndReset) {
    Launch(kT0);
    ClaimOnPanel();
    tw().Seconds(2.25f);
    Click(ChildOf(MainPanel(), "DailyRewardButton"));
    GameObject& debug = ChildOf(Panel(), "DebugButtons");
    debug.SetActive(true);
    for (int i = 0; i < 23; ++i) Click(ChildOf(debug, "AdvanceHourButton"));
    EXPECT_EQ(kit().availableReward, 0);
    Click(ChildOf(debug, "AdvanceHourButton"));
    EXPECT_EQ(kit().availableReward, 2);
    EXPECT_TRUE(ClaimShown());

    Click(ChildOf(debug, "ResetButton"));
    EXPECT_FALSE(Prefs::HasKey(platform::DailyRewards::LastRewardKey));
    EXPECT_FALSE(Prefs::HasKey(platform::DailyRewards::LastRewardTimeKey));
    EXPECT_EQ(kit().lastRewardTime, LocalDateTime::Earliest());
    EXPECT_EQ(kit().availableReward, 1);
    Click(ChildOf(Panel(), "ClaimButton"));
    Click(ChildOf(debug, "AdvanceDayButton"));
    EXPECT_EQ(kit().availableReward, 2);
}

TEST_F(DailyRewardTest, TilesShowTheStreak) {
    StoreClaim(3, kT0);
    Launch(HoursAfter(kT0, 30));
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(Mark(day).activeSelf(), day <= 3);
        EXPECT_EQ(Tile(day).GetComponent<platform::DailyRewardTile>()->available, day == 4);
    }

    // 50 h on the streak starts again: day 1's mark goes, the others stay as they were.
    StoreClaim(3, kT0);
    Launch(HoursAfter(kT0, 50));
    Mark(2).SetActive(true);
    Mark(6).SetActive(true);
    Mark(1).SetActive(true);
    handler().UpdateUI();
    EXPECT_EQ(kit().availableReward, 1);
    EXPECT_FALSE(Mark(1).activeSelf());
    EXPECT_TRUE(Mark(2).activeSelf());
    EXPECT_TRUE(Mark(6).activeSelf());
    EXPECT_FALSE(Mark(3).activeSelf());
}

TEST_F(DailyRewardTest, ThePanelTakesTheScreenFromTheMenuAndGarage) {
    StoreClaim(1, kT0);
    Launch(HoursAfter(kT0, 2));
    GameObject& model = *game::CarGarageHandler::instance->carlist[0].Car;
    ASSERT_TRUE(model.activeSelf());
    Click(ChildOf(MainPanel(), "DailyRewardButton"));
    EXPECT_FALSE(MainPanel().activeSelf());
    EXPECT_FALSE(model.activeSelf());
    EXPECT_TRUE(Panel().activeSelf());
    // Nothing to claim: ok leads back, as the back button does.
    Click(ChildOf(Panel(), "OkButton"));
    EXPECT_TRUE(MainPanel().activeSelf());
    EXPECT_TRUE(model.activeSelf());
    EXPECT_FALSE(Panel().activeSelf());
    Click(ChildOf(MainPanel(), "DailyRewardButton"));
    Click(ChildOf(Panel(), "BackButton"));
    EXPECT_TRUE(MainPanel().activeSelf());
    EXPECT_FALSE(Panel().activeSelf());
    handler().OnMenutoDailyReward();
    handler().OnCloseRewardsClick();
    EXPECT_FALSE(Panel().activeSelf());
}

TEST_F(DailyRewardTest, WithNothingToSwitchOnTheGarageIsLeftAlone) {
    Launch(kT0);
    handler().objectToSetActiveTrue = nullptr;
    GameObject& model = *game::CarGarageHandler::instance->carlist[0].Car;
    ClaimOnPanel();
    tw().Seconds(1.75f);
    EXPECT_TRUE(Panel().activeSelf());
    tw().Seconds(0.5f);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(MainPanel().activeSelf());
    EXPECT_FALSE(model.activeSelf());
}

TEST_F(DailyRewardTest, TheKitOutlivesTheSceneAndTheHandlerDoesNot) {
    Launch(kT0);
    platform::DailyRewards* first = &kit();
    platform::Ref<game::DailyRewardHandler> oldHandler(handler());
    handler().isDouble = true;
    ClaimOnPanel();  // paid twice
    EXPECT_EQ(wallet().coins, 200);
    handler().isDouble = true;
    kit().AdvanceClock(hours{25});
    tw().world().LoadScene(1);
    tw().Frames(2);
    EXPECT_EQ(&kit(), first);
    EXPECT_FALSE(oldHandler);  // rebuilt with the scene
    ASSERT_TRUE(game::DailyRewardHandler::instance);
    EXPECT_FALSE(handler().isDouble);
    EXPECT_EQ(kit().availableReward, 2);
    // The old handler heard its last claim: only the new one pays.
    ClaimOnPanel();
    EXPECT_EQ(wallet().coins, 200 + 150);
}

TEST_F(DailyRewardTest, TheScenesPrizeListPaysGemsOnDaysFiveAndSeven) {
    Launch(kT0);
    ASSERT_EQ(kit().rewards.size(), 7u);
    ASSERT_EQ(handler().dailyRewards.size(), 7u);
    for (int day = 1; day <= 7; ++day) {
        const std::string label =
            ChildOf(Tile(day), "PrizeText").GetComponent<platform::Text>()->text;
        const bool gems = day == 5 || day == 7;
        EXPECT_EQ(label, std::to_string(kit().rewards[static_cast<size_t>(day - 1)]) +
                             (gems ? " gems" : " coins"));
    }
}

}  // namespace
}  // namespace daily_test
