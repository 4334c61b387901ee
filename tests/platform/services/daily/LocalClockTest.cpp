/*
 * Checks the local date and time type, its fixed text form, and the clock that supplies the
 * current time. A time is held as a UTC moment plus an offset, and equality looks at the moment
 * alone, so tests that care about the offset compare it separately or compare the text. The clock
 * takes its time from the world's own source if one is set, then from the process-wide source,
 * then from the system. Process-wide state, meaning that source and the TZ variable, is put back
 * by the test that changes it.
 */
#include "platform/services/LocalClock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/support/TestWorld.hpp"

using platform::LocalDateTime;
using std::chrono::minutes;

namespace {

struct WrittenCase {
    const char* name;
    LocalDateTime at;
    const char* text;
};

// The seven digits of the fraction are ticks of 100 ns, padded on the left: one tick is written as
// .0000001. The sign of the offset covers hours and minutes together, so -330 minutes becomes
// -05:30.
TEST(LocalDateTimeText, WritesTheFixedFormAndReadsItBack) {
    const WrittenCase cases[] = {
        {"east of UTC", LocalDateTime::FromLocal(2026, 12, 27, 22, 5, 9, minutes{60}, 1234567),
         "2026-12-27T22:05:09.1234567+01:00"},
        {"west, half hour", LocalDateTime::FromLocal(2024, 2, 29, 0, 0, 0, minutes{-330}, 1),
         "2024-02-29T00:00:00.0000001-05:30"},
        {"UTC, end of day", LocalDateTime::FromLocal(1999, 12, 31, 23, 59, 59, minutes{0}, 9999999),
         "1999-12-31T23:59:59.9999999+00:00"},
        {"no date", LocalDateTime::Earliest(), "0001-01-01T00:00:00.0000000+00:00"},
        {"far east", LocalDateTime::FromLocal(2030, 1, 1, 3, 4, 5, minutes{14 * 60}),
         "2030-01-01T03:04:05.0000000+14:00"},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.at.ToIso8601(), c.text);
        const auto read = LocalDateTime::ParseIso8601(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->utc, c.at.utc);  // to the tick
        EXPECT_EQ(read->offset, c.at.offset);
    }
}

// 01:00 on the 28th at +02:00 and 23:00 on the 27th at UTC are the same instant, so the difference
// is zero although date, hour and offset all differ.
TEST(LocalDateTimeText, TheSameMomentAtTwoOffsetsIsOneTime) {
    const auto a = LocalDateTime::ParseIso8601("2026-12-28T01:00:00.0000000+02:00");
    const auto b = LocalDateTime::ParseIso8601("2026-12-27T23:00:00.0000000+00:00");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(*a - *b, platform::Ticks::zero());
}

// Parsing is strict and repairs nothing: 30 February does not roll over into March, hour 24 does
// not become the next day, and blanks are not trimmed. The +15:00 case is well formed but past the
// limit of 14 hours.
TEST(LocalDateTimeText, AnythingButTheFixedFormIsNoDate) {
    for (const char* text : {
             "",
             "yesterday",
             "27/12/2026 22:05:09",                 // a locale's own form
             "2026-12-27T22:05:09.1234567",         // no offset
             "2026-12-27T22:05:09.1234567Z",        // UTC letter
             "2026-12-27T22:05:09.123456+01:00",    // six digits
             "2026-12-27T22:05:09,1234567+01:00",   // decimal comma
             "2026-12-27 22:05:09.1234567+01:00",   // no T
             "2026-02-30T10:00:00.0000000+00:00",   // no such day
             "2026-13-01T10:00:00.0000000+00:00",   // no such month
             "2026-12-27T24:00:00.0000000+00:00",   // hour 24
             "2026-12-27T10:60:00.0000000+00:00",   // minute 60
             "2026-12-27T10:00:60.0000000+00:00",   // leap second
             "2026-12-27T10:00:00.0000000+15:00",   // offset out of range
             "0000-12-27T10:00:00.0000000+00:00",   // year 0
             "2026-12-27T10:00:00.000000a+00:00",   // not a digit
             " 2026-12-27T10:00:00.0000000+00:00",  // padding
             "2026-12-27T10:00:00.0000000+00:00 ",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LocalDateTime::ParseIso8601(text).has_value());
    }
}

TEST(LocalDateTimeText, TheStorableTimeReadsBack) {
    const LocalDateTime inRange = LocalDateTime::FromLocal(2024, 2, 29, 23, 0, 0, minutes{840});
    // Compared as text because equality ignores the offset and would miss a change of it. 840
    // minutes is +14:00, the last offset allowed.
    EXPECT_EQ(inRange.Storable().ToIso8601(), inRange.ToIso8601());
    // The same moment at the nearest offset the text allows.
    const LocalDateTime east = LocalDateTime::FromLocal(2026, 1, 1, 0, 30, 0, minutes{15 * 60});
    EXPECT_EQ(east.Storable(), east);
    EXPECT_EQ(east.Storable().ToIso8601(), "2025-12-31T23:30:00.0000000+14:00");
    // Past either end of the years the text holds: the end.
    const LocalDateTime pastLast =
        LocalDateTime::FromLocal(9999, 12, 31, 23, 0, 0, minutes{-60}) + std::chrono::hours{2};
    EXPECT_EQ(pastLast.Storable().ToIso8601(), "9999-12-31T23:59:59.9999999-01:00");
    const LocalDateTime beforeFirst =
        LocalDateTime::FromLocal(1, 1, 1, 0, 0, 0, minutes{-60}) + std::chrono::hours{-1};
    EXPECT_EQ(beforeFirst.Storable().ToIso8601(), "0001-01-01T00:00:00.0000000-01:00");
}

TEST(LocalClockTest, ASetClockStandsWhereTestsPutIt) {
    testing_support::TestWorld tw;
    platform::LocalClock& clock = platform::LocalClock::Get();
    const LocalDateTime at = LocalDateTime::FromLocal(2031, 7, 4, 12, 0, 0, minutes{-240});
    clock.Set(at);
    tw.Frames(3);
    EXPECT_EQ(clock.Now(), at);
    EXPECT_EQ(clock.Now().offset, at.offset);
    // Back to the system's clock: a date of this century, written and read back unchanged.
    clock.SetSource({});
    const LocalDateTime now = clock.Now();
    EXPECT_GT(now, LocalDateTime::FromLocal(2020, 1, 1, 0, 0, 0, minutes{0}));
    const auto read = LocalDateTime::ParseIso8601(now.ToIso8601());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, now);
}

TEST(LocalClockTest, AProcessSourceReachesWorldsMadeLaterButNotOneWithItsOwn) {
    const LocalDateTime at = LocalDateTime::FromLocal(2030, 3, 1, 8, 30, 0, minutes{60});
    // Set before any world exists in this test and held outside them all; the lambda keeps its own
    // copy of the time.
    platform::LocalClock::SetProcessSource([at] { return at; });
    {
        // A world made after it, as a whole program makes its own.
        testing_support::TestWorld tw;
        EXPECT_EQ(platform::LocalClock::Get().Now(), at);
        EXPECT_EQ(platform::LocalClock::Get().Now().offset, at.offset);
        // The world's own source wins.
        platform::LocalClock::Get().Set(at + std::chrono::hours{2});
        EXPECT_EQ(platform::LocalClock::Get().Now(), at + std::chrono::hours{2});
    }
    // Outlives the world above, so it has to be cleared here or later tests in the same process
    // would read 2030 from their clocks.
    platform::LocalClock::SetProcessSource({});
    testing_support::TestWorld tw;
    EXPECT_GT(platform::LocalClock::Get().Now(),
              LocalDateTime::FromLocal(2020, 1, 1, 0, 0, 0, minutes{0}));
    // The lower bound alone would also pass with the 2030 source still in place; this line tells
    // the two apart.
    EXPECT_NE(platform::LocalClock::Get().Now(), at);
}

// Sets the zone with a POSIX rule (no zone files needed) and puts the old one back.
class ZoneScope {
  public:
    explicit ZoneScope(const char* rule) {
        // Copied into a string, since the pointer from getenv may no longer be valid once setenv
        // has run.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", rule, 1);
        // Makes the C library read TZ again; changing the variable alone is not certain to reach
        // later local time conversions.
        tzset();
    }
    ~ZoneScope() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty when TZ was not set at all. The destructor then removes the variable, which is not the
    // same as setting it to an empty text.
    std::optional<std::string> old_;
};

TEST(LocalClockTest, TheSystemClockCarriesTheLocalOffset) {
    // POSIX rules count hours west of UTC as positive, so XYZ-3 lies east at +180 minutes and
    // ABC+4:30 lies west at -270.
    for (const auto& [rule, offset] : {std::pair{"XYZ-3", 180}, std::pair{"ABC+4:30", -270}}) {
        SCOPED_TRACE(rule);
        ZoneScope zone(rule);
        const LocalDateTime now = platform::LocalClock::SystemNow();
        EXPECT_EQ(now.offset, minutes{offset});
        const std::string text = now.ToIso8601();
        // Date, T, time, point and seven digits fill the first 27 characters, so the offset starts
        // at index 27.
        EXPECT_EQ(text.substr(27), offset > 0 ? "+03:00" : "-04:30");
    }
}

}  // namespace
