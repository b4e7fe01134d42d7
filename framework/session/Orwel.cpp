/*
 * Turns the saved counters and the running session's figures into log lines, one value per line.
 * LogMetrics collects them, FormatSpan words the time spans and Write picks the destination. The
 * save data and the session must have been injected before either reading method is called.
 */
#include "framework/session/Orwel.hpp"

#include <fmt/format.h>

#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"

namespace sqg {
namespace {

// Spans as "d.hh:mm:ss" (days only when there are any), like the log readers expect.
std::string FormatSpan(TimeSpan span) {
  // The sign is taken off first, so the divisions and remainders below work on a value that is not
  // negative. 93784 seconds give 1 day and 7384 left over, written "1.02:03:04"; fractions of a
  // second are dropped.
  const bool negative = span.count() < 0;
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(negative ? -span : span).count();
  const auto days = seconds / 86400;
  seconds %= 86400;
  const std::string clock =
      fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return (negative ? "-" : "") + (days > 0 ? fmt::format("{}.{}", days, clock) : clock);
}

}  // namespace

Orwel::Orwel(UtcClock clock, LogSink log) : m_clock(std::move(clock)), m_log(std::move(log)) {}

TimeSpan Orwel::CurrentSessionTime() const {
  return m_clock() - m_saveData->PlayerValues().LastRunDate();
}

void Orwel::LogMetrics() {
  const auto& values = m_saveData->PlayerValues();
  const auto& data = m_sessionData->Data();
  Write("LastRunDate " + DateTicks::Format(values.LastRunDate()));
  Write(fmt::format("TodaySessions {}", values.todaySessions));
  Write(fmt::format("TotalSessions {}", values.totalSessions));
  Write(fmt::format("daysWithSessions {}", values.daysWithSessions));
  Write(fmt::format("songsFinished {}", values.songsFinished));
  Write(fmt::format("playCounter {}", values.playCounter));
  Write(fmt::format("songsFinishedOnSession {}", data.songsFinishedOnSession));
  Write(fmt::format("songsStartedOnSession {}", data.songsStartedOnSession));
  Write("daysElapsedFromLastSession " + FormatSpan(data.timeElapsedFromLastSession));
  Write("CurrentSessionTime " + FormatSpan(CurrentSessionTime()));
}

void Orwel::Write(const std::string& line) {
  // Calling an empty std::function throws, so the sink is tested first.
  if (m_log) {
    m_log(line);
  } else {
    Log(line);
  }
}

}  // namespace sqg
