#include "platform/services/DailyRewards.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "tests/support/TestWorld.hpp"

using platform::DailyRewards;
using platform::LocalDateTime;
using platform::Prefs;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// The usual moment of the stored claim, 11:00 UTC. The tests place the kit's clock relative to it.
const LocalDateTime kNoon = LocalDateTime::FromLocal(2026, 12, 27, 12, 0, 0, minutes{60});

class DailyRewardsTest : public testing::Test {
  protected:
    // The body runs after the members are built, so tw can already name its data directory here
    // although it is declared last.
    DailyRewardsTest() { Prefs::Open(tw.dataDir() / Prefs::kFileName); }

    // A kit on its own object with a seven-day list, its clock at `now`.
    DailyRewards& Make(LocalDateTime now = kNoon) {
        // Setting the clock here also starts it, so the first CheckRewards works from `now`
        // instead of taking the device's time.
        auto& kit = testing_support::MakeObject("DailyRewards").AddComponent<DailyRewards>();
        kit.rewards = {100, 150, 200, 300, 2, 500, 5};
        kit.SetClock(now);
        return kit;
    }
    // Writes the same two keys as a claim, without paying anyone or touching a kit. A kit notices
    // them at its next CheckRewards.
    static void Store(int day, const LocalDateTime& at) {
        Prefs::SetInt(DailyRewards::LastRewardKey, day);
        Prefs::SetString(DailyRewards::LastRewardTimeKey, at.ToIso8601());
    }

  private:
    // Declared ahead of tw and so destroyed after it: the world and its objects go while Prefs is
    // still open. Swapping the two members would close Prefs first.
    struct Closer {
        ~Closer() { Prefs::Close(); }
    } closer_;

  protected:
    testing_support::TestWorld tw{0.25f};
};

TEST_F(DailyRewardsTest, FirstClaimStoresTheDayAndTheClockThenNothingIsClaimable) {
    DailyRewards& kit = Make();
    std::vector<int> paid;
    // Paying comes before storing, so a payer that fails leaves the day open instead of losing it.
    kit.onClaimPrize.AddListener([&](int32_t day) {
        // Paid before the claim is stored.
        EXPECT_FALSE(Prefs::HasKey(DailyRewards::LastRewardKey));
        paid.push_back(day);
    });
    kit.CheckRewards();
    EXPECT_EQ(kit.availableReward, 1);
    EXPECT_EQ(kit.lastReward, 0);

    kit.ClaimPrize(1);
    EXPECT_EQ(paid, std::vector<int>{1});
    EXPECT_EQ(Prefs::GetInt(DailyRewards::LastRewardKey), 1);
    EXPECT_EQ(Prefs::GetString(DailyRewards::LastRewardTimeKey),
              "2026-12-27T12:00:00.0000000+01:00");
    // No CheckRewards stands between the claim and this line; the claim itself brings the kit's
    // fields up to date.
    EXPECT_EQ(kit.availableReward, 0);
    EXPECT_EQ(kit.lastReward, 1);
    EXPECT_EQ(kit.lastRewardTime, kNoon);
}

// What a check finds, the clock `hoursLater` after the stored claim of `day`.
struct CheckCase {
    const char* name;
    std::optional<int> storedDay;  // none: no claim stored
    double hoursLater;
    const char* storedText;  // in place of the claim time when set
    // The day that can be claimed after the check, 0 for none.
    int available;
    // The kit's lastReward after the check: 0 when the run starts again, but still the stored day
    // when only the claim time is unreadable.
    int last;
};

// The rule behind the table: under 24 h since the claim nothing opens, from 24 h up to 48 h the
// next day opens, and from 48 h the run starts again at day 1. So day 3 gives day 4 after 30 h but
// day 1 after 48 h. Day 7 ends the list, so 25 h later day 1 opens. An invalid stored day does not
// shorten the wait: day 1000 after 3 h still opens nothing. With INT32_MAX stored, adding one to
// find the next day would overflow, so the day has to be tested against the list first.
TEST_F(DailyRewardsTest, ChecksOverClockSettings) {
    const CheckCase cases[] = {
        {"first launch", std::nullopt, 0, nullptr, 1, 0},
        {"same day, just claimed", 2, 0, nullptr, 0, 2},
        {"same day, 23 h 59 min on", 2, 23.0 + 59.0 / 60, nullptr, 0, 2},
        {"next day, exactly 24 h on", 2, 24, nullptr, 3, 2},
        {"next day, 30 h after day 3", 3, 30, nullptr, 4, 3},
        {"a day missed, 48 h on", 3, 48, nullptr, 1, 0},
        {"two days gap, 50 h on", 3, 50, nullptr, 1, 0},
        {"last day wraps to day 1", 7, 25, nullptr, 1, 0},
        {"last day, same day", 7, 3, nullptr, 0, 7},
        // A clock set back opens no day, however far back.
        {"clock 1 h behind the claim", 4, -1, nullptr, 0, 4},
        {"clock 30 h behind the claim", 4, -30, nullptr, 0, 4},
        {"clock 50 h behind the claim", 4, -50, nullptr, 0, 4},
        // A stored time that is not a date counts as no claim.
        {"corrupt claim time", 4, 0, "27.12.2026 12:00", 1, 4},
        {"empty claim time", 4, 0, "", 1, 4},
        // A stored day that is no day of the list starts the run again.
        {"stored day beyond the list, next day", 9, 25, nullptr, 1, 0},
        {"stored day beyond the list, same day", 1000, 3, nullptr, 0, 0},
        {"largest stored day, next day", INT32_MAX, 25, nullptr, 1, 0},
        {"negative stored day, next day", -3, 25, nullptr, 1, 0},
        {"stored day -1, next day", -1, 25, nullptr, 1, 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        if (c.storedDay) Store(*c.storedDay, kNoon);
        // Replaces the time Store has just written, so it must come after that call.
        if (c.storedText) Prefs::SetString(DailyRewards::LastRewardTimeKey, c.storedText);
        DailyRewards& kit = Make();
        // Turns fractional hours into whole ticks of 100 ns. 24 h becomes exactly 864,000,000,000
        // ticks, so the cases on the edge of a day are not blurred by rounding.
        kit.SetClock(kNoon + std::chrono::duration_cast<platform::Ticks>(
                                 std::chrono::duration<double, std::ratio<3600>>(c.hoursLater)));
        kit.CheckRewards();
        EXPECT_EQ(kit.availableReward, c.available);
        EXPECT_EQ(kit.lastReward, c.last);
        // Only one kit is kept at a time, so this one has to be gone before the next case makes
        // its own. The frame gives the world its turn to finish the removal.
        platform::World::Current().Destroy(kit.gameObject());
        tw.Frame();
    }
}

TEST_F(DailyRewardsTest, ABadStoredTimeIsLoggedOnceAndReplacedByTheNextClaim) {
    Store(3, kNoon);
    Prefs::SetString(DailyRewards::LastRewardTimeKey, "not a date");
    DailyRewards& kit = Make();
    // Made before the first check, so a message from either check is caught and a repeated one
    // would raise the count to 2.
    platform::LogCapture log;
    kit.CheckRewards();
    kit.CheckRewards();  // the countdown may check every frame
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "DailyRewards: the stored last claim time \"not a date\" is not a date; "
                        "counted as no claim."),
              1u);
    // The claim writes a fresh time from the kit's clock over the bad text, which is what ends the
    // state of no claim.
    kit.ClaimPrize(1);
    EXPECT_EQ(Prefs::GetString(DailyRewards::LastRewardTimeKey), kNoon.ToIso8601());
    EXPECT_EQ(kit.availableReward, 0);
}

TEST_F(DailyRewardsTest, AStoredDayOffTheListIsLoggedOnce) {
    Store(-3, kNoon);
    // 25 h on, so the waiting time is over and only the bad day decides the outcome.
    DailyRewards& kit = Make(kNoon + hours{25});
    platform::LogCapture log;
    kit.CheckRewards();
    kit.CheckRewards();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "DailyRewards: the stored last claimed day -3 is not a day of the 7-day "
                        "list; the run of days starts again."),
              1u);
    kit.ClaimPrize(1);
    EXPECT_EQ(Prefs::GetInt(DailyRewards::LastRewardKey), 1);
}

// Two days' claims from a clock whose text is hard to write: what is stored reads back, so a
// claim is never taken for no claim (and paid again).
TEST_F(DailyRewardsTest, AClaimIsStoredInATextThatReadsBack) {
    // The first two offsets lie outside the 14 hours either way that the text form allows. The
    // third case reaches the year 10000 after one day, which a four-digit year can not hold.
    const struct {
        const char* name;
        LocalDateTime at;
    } cases[] = {
        {"offset +15:00", LocalDateTime::FromLocal(2026, 12, 27, 12, 0, 0, minutes{15 * 60})},
        {"offset -14:30", LocalDateTime::FromLocal(2026, 12, 27, 12, 0, 0, minutes{-14 * 60 - 30})},
        {"the last day of 9999", LocalDateTime::FromLocal(9999, 12, 31, 12, 0, 0, minutes{-60})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        DailyRewards& kit = Make(c.at);
        kit.CheckRewards();
        for (int day = 0; day < 2; ++day) {
            // The second round claims only if a day has opened; with a clock past the last
            // storable time that is not required, only that nothing is left to claim afterwards.
            if (kit.availableReward != 0) kit.ClaimPrize(kit.availableReward);
            EXPECT_TRUE(
                LocalDateTime::ParseIso8601(Prefs::GetString(DailyRewards::LastRewardTimeKey))
                    .has_value())
                << Prefs::GetString(DailyRewards::LastRewardTimeKey);
            EXPECT_EQ(kit.availableReward, 0);
            kit.AdvanceClock(hours{24});
            kit.CheckRewards();
        }
        platform::World::Current().Destroy(kit.gameObject());
        tw.Frame();
    }
}

TEST_F(DailyRewardsTest, StoredValuesOfAnotherKindAreLoggedAndReadAsNoClaim) {
    for (const bool dayIsText : {true, false}) {
        SCOPED_TRACE(dayIsText ? "day stored as a text" : "time stored as a number");
        Prefs::DeleteAll();
        Store(3, kNoon);
        if (dayIsText)
            Prefs::SetString(DailyRewards::LastRewardKey, "third");  // "3" would read as 3
        else
            Prefs::SetInt(DailyRewards::LastRewardTimeKey, 20261227);
        DailyRewards& kit = Make(kNoon + hours{25});
        platform::LogCapture log;
        kit.CheckRewards();
        kit.CheckRewards();
        EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                            dayIsText ? "DailyRewards: the stored last claimed day is not a "
                                        "number; the run of days starts again."
                                      : "DailyRewards: the stored last claim time is not a text; "
                                        "counted as no claim."),
                  1u);
        EXPECT_EQ(kit.availableReward, 1);
        platform::World::Current().Destroy(kit.gameObject());
        tw.Frame();
    }
}

TEST_F(DailyRewardsTest, AClockSetBackSaysSoOnce) {
    Store(2, kNoon);
    DailyRewards& kit = Make(kNoon + hours{-30});
    platform::LogCapture log;
    kit.CheckRewards();
    kit.CheckRewards();
    EXPECT_EQ(
        log.Count(platform::LogLevel::Info, "DailyRewards: the clock is behind the last claim (" +
                                                kNoon.ToIso8601() + "); no time counts as passed."),
        1u);
    // Once the clock has caught up with the claim and a day more, the next day opens.
    kit.AdvanceClock(hours{30 + 24});
    kit.CheckRewards();
    EXPECT_EQ(kit.availableReward, 3);
}

// Only the open day can be paid. An earlier day is reported through onPrizeAlreadyClaimed, a later
// one is ignored without any event, and neither changes the stored claim or the open day.
TEST_F(DailyRewardsTest, ClaimsOfOtherDays) {
    Store(3, kNoon);
    DailyRewards& kit = Make(kNoon + hours{25});
    std::vector<std::string> heard;
    kit.onClaimPrize.AddListener([&](int32_t d) { heard.push_back("paid " + std::to_string(d)); });
    kit.onPrizeAlreadyClaimed.AddListener(
        [&](int32_t d) { heard.push_back("again " + std::to_string(d)); });
    kit.CheckRewards();
    ASSERT_EQ(kit.availableReward, 4);

    kit.ClaimPrize(2);  // claimed before
    kit.ClaimPrize(3);
    kit.ClaimPrize(6);  // not yet
    EXPECT_EQ(heard, (std::vector<std::string>{"again 2", "again 3"}));
    EXPECT_EQ(Prefs::GetInt(DailyRewards::LastRewardKey), 3);
    EXPECT_EQ(Prefs::GetString(DailyRewards::LastRewardTimeKey), kNoon.ToIso8601());
    EXPECT_EQ(kit.availableReward, 4);
}

// The exception passes through ClaimPrize to the caller before anything is stored, so day 1 stays
// open and can be claimed again.
TEST_F(DailyRewardsTest, AFailingPayerStoresNothingAndSkipsTheCheck) {
    DailyRewards& kit = Make();
    kit.onClaimPrize.AddListener([](int32_t) { throw std::runtime_error("wallet gone"); });
    kit.CheckRewards();
    EXPECT_THROW(kit.ClaimPrize(1), std::runtime_error);
    EXPECT_FALSE(Prefs::HasKey(DailyRewards::LastRewardKey));
    EXPECT_FALSE(Prefs::HasKey(DailyRewards::LastRewardTimeKey));
    EXPECT_EQ(kit.availableReward, 1);
}

TEST_F(DailyRewardsTest, ResetDeletesBothKeys) {
    Store(5, kNoon);
    Prefs::SetInt("other", 9);
    DailyRewards& kit = Make();
    kit.Reset();
    EXPECT_FALSE(Prefs::HasKey(DailyRewards::LastRewardKey));
    EXPECT_FALSE(Prefs::HasKey(DailyRewards::LastRewardTimeKey));
    EXPECT_EQ(Prefs::GetInt("other"), 9);
    // Without the reset, a claim of day 5 at this same moment would leave nothing to claim; day 1
    // shows that the check found no claim.
    kit.CheckRewards();
    EXPECT_EQ(kit.availableReward, 1);
}

TEST_F(DailyRewardsTest, TheClockStartsAtTheDeviceTimeAndTicksWholeSeconds) {
    platform::LocalClock::Get().Set(kNoon);
    // Made without Make, which would set the clock and hide where the first check takes its time
    // from.
    auto& kit = testing_support::MakeObject("DailyRewards").AddComponent<DailyRewards>();
    tw.Frames(8);  // no check yet: the clock has not started
    kit.CheckRewards();
    EXPECT_EQ(kit.clock(), kNoon);
    // A later device time changes nothing: the kit keeps its own clock.
    platform::LocalClock::Get().Set(kNoon + hours{5});
    // Frames of 0.25 s: a second every fourth frame.
    tw.Frames(3);
    EXPECT_EQ(kit.clock(), kNoon);
    tw.Frame();
    EXPECT_EQ(kit.clock(), kNoon + seconds{1});
    // A second check must not fetch the device time again, or the clock would jump by the five
    // hours set above.
    kit.CheckRewards();
    EXPECT_EQ(kit.clock(), kNoon + seconds{1});
    kit.AdvanceClock(hours{1});
    EXPECT_EQ(kit.clock(), kNoon + hours{1} + seconds{1});
}

// Has a world of its own because it needs 0.75 s frames. If the half second left at 1.5 s were
// carried over, the third frame would reach 1.25 s and tick; as it is dropped, that frame stands
// at 0.75 s and the fourth one ticks.
TEST(DailyRewardsClockTest, TheSurplusOverASecondIsDropped) {
    testing_support::TestWorld tw{0.75f};
    auto& kit = testing_support::MakeObject("DailyRewards").AddComponent<DailyRewards>();
    kit.SetClock(kNoon);
    tw.Frame();  // 0.75
    EXPECT_EQ(kit.clock(), kNoon);
    tw.Frame();  // 1.5: one second, the half dropped
    EXPECT_EQ(kit.clock(), kNoon + seconds{1});
    tw.Frame();  // 0.75 again
    EXPECT_EQ(kit.clock(), kNoon + seconds{1});
    tw.Frame();
    EXPECT_EQ(kit.clock(), kNoon + seconds{2});
    // A long frame is still one second.
    tw->Frame(5.f);
    EXPECT_EQ(kit.clock(), kNoon + seconds{3});
}

// A second of frame time is a second on the clock, whatever the frame rate, paused too.
TEST(DailyRewardsClockTest, FramesMakingASecondMoveTheClockASecond) {
    const struct {
        int hz;
        float timeScale;
    } cases[] = {{30, 1.f}, {60, 1.f}, {144, 1.f}, {60, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, time scale " << c.timeScale);
        testing_support::TestWorld tw{1.f / static_cast<float>(c.hz)};
        tw->SetTimeScale(c.timeScale);
        auto& kit = testing_support::MakeObject("DailyRewards").AddComponent<DailyRewards>();
        kit.SetClock(kNoon);
        // Rounded, not cut off: 60 / 0.001f comes out slightly under 60,000 and would lose a frame
        // as a plain cast.
        const int framesPerSecond = static_cast<int>(std::lround(c.hz / c.timeScale));
        tw.Frames(framesPerSecond - 1);
        EXPECT_EQ(kit.clock(), kNoon);
        tw.Frame();
        EXPECT_EQ(kit.clock(), kNoon + seconds{1});
        // A second full round shows that no rounding error builds up from one tick to the next.
        tw.Frames(framesPerSecond);
        EXPECT_EQ(kit.clock(), kNoon + seconds{2});
    }
}

TEST_F(DailyRewardsTest, OneKitForTheGameAcrossSceneLoads) {
    // The scene builds a new kit on every load, so each reload sets a second one against the kit
    // that was kept.
    tw->RegisterScene(1, "Main", [](platform::World& w) {
        auto& kit = w.CreateObject("DailyRewards").AddComponent<DailyRewards>();
        kit.rewards = {1, 2, 3};
    });
    tw->LoadSceneNow(1);
    DailyRewards* first = DailyRewards::instance.Get();
    ASSERT_NE(first, nullptr);
    first->SetClock(kNoon);
    // Marks the first kit with a state that a newly built one would not have.
    first->AdvanceClock(hours{3});
    for (int load = 0; load < 2; ++load) {
        tw->LoadScene(1);
        tw.Frames(2);
        EXPECT_EQ(DailyRewards::instance.Get(), first);
        EXPECT_EQ(tw->FindObjectOfType<DailyRewards>(), first);  // the scene's own one is gone
    }
    // At least, not equal: the four frames of 0.25 s played by the reloads may have moved the
    // clock on by a second.
    EXPECT_GE(first->clock(), kNoon + hours{3});
}

TEST_F(DailyRewardsTest, OneIsMadeWhenNoneExistsAndKeptAcrossLoads) {
    tw->RegisterScene(1, "Empty", [](platform::World&) {});
    tw->LoadSceneNow(1);
    ASSERT_FALSE(DailyRewards::instance);
    platform::LogCapture log;
    DailyRewards& made = DailyRewards::Get();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "DailyRewards: none in the scene; one is made, with no prizes."));
    // The second call must find the kit the first one made, not make another.
    EXPECT_EQ(&DailyRewards::Get(), &made);
    tw->LoadScene(1);
    tw.Frames(2);
    EXPECT_EQ(DailyRewards::instance.Get(), &made);
    // With no prizes, a claimed day is the last one: the next day starts again at day 1.
    made.SetClock(kNoon + hours{25});
    Store(0, kNoon);
    made.CheckRewards();
    EXPECT_EQ(made.availableReward, 1);
}

// One row for the tile: its two flags, and whether the mark is active before and after Refresh.
struct TileCase {
    bool available, claimed, markBefore, markAfter;
};

// A claimed day shows the mark, whether or not it is available, and a day that is available but
// unclaimed hides it. With neither flag set, Refresh leaves the mark as it was, which is why that
// pair appears with both starting states.
TEST(DailyRewardTileTest, RefreshShowsAndHidesTheClaimedMark) {
    testing_support::TestWorld tw;
    const TileCase cases[] = {
        {true, false, true, false}, {true, true, false, true},    {false, true, false, true},
        {false, false, true, true}, {false, false, false, false},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available << c.claimed << c.markBefore);
        auto& tile = testing_support::MakeObject("Day").AddComponent<platform::DailyRewardTile>();
        platform::GameObject& mark = testing_support::MakeObject("Claimed", &tile.transform());
        mark.SetActive(c.markBefore);
        tile.claimedMark = mark;
        tile.available = c.available;
        tile.claimed = c.claimed;
        tile.Refresh();
        EXPECT_EQ(mark.activeSelf(), c.markAfter);
    }
}

// Today's mark follows the available flag at every refresh, whatever it showed before; a tile
// without one refreshes its claimed mark alone.
TEST(DailyRewardTileTest, RefreshShowsTodaysMarkExactlyWhileAvailable) {
    testing_support::TestWorld tw;
    for (const bool before : {false, true})
        for (const bool available : {false, true}) {
            SCOPED_TRACE(testing::Message() << before << available);
            auto& tile =
                testing_support::MakeObject("Day").AddComponent<platform::DailyRewardTile>();
            platform::GameObject& today = testing_support::MakeObject("Today", &tile.transform());
            today.SetActive(before);
            tile.availableMark = today;
            tile.available = available;
            tile.Refresh();
            EXPECT_EQ(today.activeSelf(), available);
        }
    auto& bare = testing_support::MakeObject("Day").AddComponent<platform::DailyRewardTile>();
    platform::GameObject& mark = testing_support::MakeObject("Claimed", &bare.transform());
    mark.SetActive(false);
    bare.claimedMark = mark;
    bare.claimed = true;
    bare.Refresh();
    EXPECT_TRUE(mark.activeSelf());
}

}  // namespace
