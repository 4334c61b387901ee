/*
 * Converts between a UTC moment with its offset and a fixed 33-character text, and supplies the
 * current local time. FromLocal subtracts the offset and ToIso8601 adds it back, so a valid text
 * parsed here keeps its local fields. Now asks the world's own source first, then the one shared
 * by the process, then the system clock.
 */
#include "platform/services/LocalClock.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/core/World.hpp"

namespace platform {

namespace {

using namespace std::chrono;

// Reads `count` digits at `at`; false on anything else.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    // Indexes are not checked here: the caller makes sure the text is long enough. At most seven
    // digits are asked for, which fits an int.
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

constexpr int64_t kTicksPerSecond = Ticks::period::den;

}  // namespace

LocalDateTime LocalDateTime::Earliest() {
    return FromLocal(1, 1, 1, 0, 0, 0, minutes{0});
}

LocalDateTime LocalDateTime::FromLocal(int year, unsigned month, unsigned day, int hours,
                                       int minutesOfHour, int seconds, minutes offset,
                                       int64_t ticks) {
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{day}};
    const sys_time<Ticks> local = time_point_cast<Ticks>(date) + std::chrono::hours{hours} +
                                  minutes{minutesOfHour} + std::chrono::seconds{seconds} +
                                  Ticks{ticks};
    // Noon at +02:00 becomes 10:00 UTC. The time fields are simply added up, so hour 24 would roll
    // into the next day; ParseIso8601 checks its ranges before calling.
    return {local - offset, offset};
}

std::string LocalDateTime::ToIso8601() const {
    const sys_time<Ticks> local = utc + offset;
    // Rounding down keeps the time of day non-negative before 1970: one tick before the epoch
    // gives 1969-12-31 and 23:59:59.9999999.
    const sys_days date = floor<days>(local);
    const year_month_day ymd{date};
    const Ticks inDay = local - date;
    const int64_t t = inDay.count();
    const int64_t secondsOfDay = t / kTicksPerSecond;
    const int64_t fraction = t % kTicksPerSecond;
    const int64_t off = offset.count();
    // The sign is printed separately, so -210 minutes comes out as -03:30 with no minus inside the
    // number fields.
    const int64_t offAbs = off < 0 ? -off : off;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02lld:%02lld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long long>(secondsOfDay / 3600),
                  static_cast<long long>(secondsOfDay / 60 % 60),
                  static_cast<long long>(secondsOfDay % 60), static_cast<long long>(fraction),
                  off < 0 ? '-' : '+', static_cast<long long>(offAbs / 60),
                  static_cast<long long>(offAbs % 60));
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso8601(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm
    constexpr size_t kLength = 33;
    // Has to come first, because the checks below index up to position 32.
    if (text.size() != kLength) return std::nullopt;
    auto at = [&](size_t i, char c) { return text[i] == c; };
    if (!at(4, '-') || !at(7, '-') || !at(10, 'T') || !at(13, ':') || !at(16, ':') ||
        !at(19, '.') || !(at(27, '+') || at(27, '-')) || !at(30, ':'))
        return std::nullopt;
    int y, mo, d, h, mi, s, frac, oh, om;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
        !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s) ||
        !Digits(text, 20, 7, frac) || !Digits(text, 28, 2, oh) || !Digits(text, 31, 2, om))
        return std::nullopt;
    // Offset minutes need their own check: 13:60 adds up to 840 and would pass the 14-hour limit.
    if (y < 1 || h > 23 || mi > 59 || s > 59 || om > 59 || oh * 60 + om > 14 * 60)
        return std::nullopt;
    const year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                             std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    const minutes offset{(at(27, '-') ? -1 : 1) * (oh * 60 + om)};
    return FromLocal(y, static_cast<unsigned>(mo), static_cast<unsigned>(d), h, mi, s, offset,
                     frac);
}

LocalDateTime LocalDateTime::Storable() const {
    constexpr minutes kMaxOffset{14 * 60};
    const sys_time<Ticks> first = time_point_cast<Ticks>(sys_days{year{1} / 1 / 1});
    const sys_time<Ticks> last = time_point_cast<Ticks>(sys_days{year{10000} / 1 / 1}) - Ticks{1};
    LocalDateTime r{utc, std::clamp(offset, -kMaxOffset, kMaxOffset)};
    // The limits apply to the local date, so the offset is added for the clamp and taken off
    // again. Midnight UTC on 0001-01-01 at -05:00 falls in local year 0 and moves to 05:00 UTC.
    r.utc = std::clamp(r.utc + r.offset, first, last) - r.offset;
    return r;
}

LocalClock& LocalClock::Get() {
    return World::Current().Module<LocalClock>();
}

namespace {

LocalClock::Source& ProcessSource() {
    // Built on first use, so a source can be set before any world exists.
    static LocalClock::Source source;
    return source;
}

}  // namespace

void LocalClock::SetProcessSource(Source source) {
    ProcessSource() = std::move(source);
}

LocalDateTime LocalClock::Now() const {
    if (source_) return source_();
    if (const Source& process = ProcessSource()) return process();
    return SystemNow();
}

void LocalClock::Set(LocalDateTime at) {
    source_ = [at] { return at; };
}

LocalDateTime LocalClock::SystemNow() {
    const auto now = time_point_cast<Ticks>(system_clock::now());
    const std::time_t seconds = system_clock::to_time_t(
        time_point_cast<system_clock::duration>(floor<std::chrono::seconds>(now)));
    std::tm local{};
    long gmtOffset = 0;
    // The offset is the one in force at the second just read, so it follows daylight saving; if
    // the lookup fails it stays 0.
    if (localtime_r(&seconds, &local)) gmtOffset = local.tm_gmtoff;
    return {now, duration_cast<minutes>(std::chrono::seconds{gmtOffset})};
}

}  // namespace platform
