#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace sqg {

// Stored dates are 64-bit tick counts: 100-nanosecond intervals since
// 1 January of year 1, 00:00:00 (the proleptic Gregorian calendar).
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
using TimeSpan = Ticks;

// Supplies "now" in UTC; tests replace it to move across days.
using UtcClock = std::function<DateTime()>;

class DateTicks {
 public:
  // Ticks from year 1 to the Unix epoch.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
  static constexpr std::int64_t kTicksPerDay = 864'000'000'000LL;

  static DateTime FromTicks(std::int64_t ticks);
  static std::int64_t ToTicks(DateTime date);
  static DateTime UtcNow();
  // The date part: midnight at the start of the date's day.
  static DateTime DatePart(DateTime date);
  // Whole days of a span, truncated towards zero.
  static std::int64_t WholeDays(TimeSpan span);
  // "yyyy-mm-dd hh:mm:ss" for logs.
  static std::string Format(DateTime date);
};

}  // namespace sqg
