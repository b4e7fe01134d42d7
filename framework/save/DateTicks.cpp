/*
 * Converts between stored tick counts and chrono time points by shifting the origin between year 1
 * and the Unix epoch, and does day arithmetic on the ticks.
 */
#include "framework/save/DateTicks.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace sqg {

DateTime DateTicks::FromTicks(std::int64_t ticks) {
  return DateTime(Ticks(ticks - kUnixEpochTicks));
}

std::int64_t DateTicks::ToTicks(DateTime date) {
  return date.time_since_epoch().count() + kUnixEpochTicks;
}

DateTime DateTicks::UtcNow() {
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

DateTime DateTicks::DatePart(DateTime date) {
  // Tick 0 is a midnight, so the remainder is the time of day: 1.5 days of ticks becomes 1 day.
  const std::int64_t ticks = ToTicks(date);
  // Tick counts of stored dates are never negative, so plain division floors.
  return FromTicks(ticks - ticks % kTicksPerDay);
}

std::int64_t DateTicks::WholeDays(TimeSpan span) {
  // 47 hours give 1, and -47 hours give -1.
  return span.count() / kTicksPerDay;
}

std::string DateTicks::Format(DateTime date) {
  // Casting to seconds first leaves %S no fraction to print.
  return fmt::format("{:%Y-%m-%d %H:%M:%S}",
                     std::chrono::time_point_cast<std::chrono::seconds>(date));
}

}  // namespace sqg
