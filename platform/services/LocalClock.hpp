// The device's local date and time, replaceable so tests can set any date, and the one text form
// a local date-time is stored in.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

#include "platform/core/EngineModule.hpp"

namespace platform {

class World;

// 100 ns: the finest step the stored text keeps (seven fractional-second digits).
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// A point in time with the UTC offset in force where it was read. Arithmetic and comparison go by
// the point in time; the offset only decides how the date and time are written.
struct LocalDateTime {
    std::chrono::sys_time<Ticks> utc{};
    std::chrono::minutes offset{0};

    // 0001-01-01T00:00:00 at offset 0: "no date".
    static LocalDateTime Earliest();
    // From local calendar fields (month 1-12, day 1-31, fraction in ticks) and the UTC offset.
    static LocalDateTime FromLocal(int year, unsigned month, unsigned day, int hours, int minutes,
                                   int seconds, std::chrono::minutes offset, int64_t ticks = 0);

    // "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm" in local time, whatever the user's locale.
    std::string ToIso8601() const;
    // Exactly the form ToIso8601 writes (year 0001-9999, offset within 14 h); anything else,
    // a field out of range or a day the month lacks included, is no date.
    static std::optional<LocalDateTime> ParseIso8601(std::string_view text);
    // The nearest time whose text reads back: the offset held within 14 h (same moment), then
    // the local date within the years 0001 to 9999.
    LocalDateTime Storable() const;

    LocalDateTime operator+(Ticks d) const { return {utc + d, offset}; }
    LocalDateTime& operator+=(Ticks d) {
        utc += d;
        return *this;
    }
    Ticks operator-(const LocalDateTime& o) const { return utc - o.utc; }
    bool operator==(const LocalDateTime& o) const { return utc == o.utc; }
    auto operator<=>(const LocalDateTime& o) const { return utc <=> o.utc; }
};

// The world's view of the device clock: the system's wall clock in the local time zone, unless
// a source is set.
class LocalClock : public EngineModule {
  public:
    using Source = std::function<LocalDateTime()>;

    explicit LocalClock(World&) {}
    static LocalClock& Get();  // the current world's

    LocalDateTime Now() const;
    // An empty source goes back to the system's clock.
    void SetSource(Source source) { source_ = std::move(source); }
    // A clock standing at `at` (tests).
    void Set(LocalDateTime at);

    // What every world's clock without a source of its own reads in place of the system's clock
    // (tests that drive a whole program, which makes its own world); empty: the system's.
    static void SetProcessSource(Source source);

    // The system's wall clock with the local zone's offset at that moment.
    static LocalDateTime SystemNow();

  private:
    Source source_;
};

}  // namespace platform
