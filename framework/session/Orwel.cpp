#include "framework/session/Orwel.hpp"

#include <fmt/format.h>

#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"

namespace sqg {
namespace {

// Spans as "d.hh:mm:ss" (days only when there are any), like the log readers expect.
std::string FormatSpan(TimeSpan span) {
  const bool negative = span.count() < 0;
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(negative ? -span : span).count();
  const auto days = seconds / 86400;
  seconds %= 86400;
  const std::string clock = fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return (negative ? "-" : "") + (days > 0 ? fmt::format("{}.{}", days, clock) : clock);
}

}  // namespace

Orwel::Orwel(ISaveData& saveData, Session& session, LogSink log, UtcClock clock)
    : m_saveData(saveData), m_session(session), m_log(std::move(log)), m_clock(std::move(clock)) {}

TimeSpan Orwel::CurrentSessionTime() const { return m_clock() - m_saveData.PlayerValues().LastRunDate(); }

void Orwel::LogMetrics() const {
  if (!m_log) return;
  const auto& values = m_saveData.PlayerValues();
  const auto& data = m_session.Data();
  m_log("LastRunDate " + DateTicks::Format(values.LastRunDate()));
  m_log(fmt::format("TodaySessions {}", values.todaySessions));
  m_log(fmt::format("TotalSessions {}", values.totalSessions));
  m_log(fmt::format("daysWithSessions {}", values.daysWithSessions));
  m_log(fmt::format("songsFinished {}", values.songsFinished));
  m_log(fmt::format("playCounter {}", values.playCounter));
  m_log(fmt::format("songsFinishedOnSession {}", data.songsFinishedOnSession));
  m_log(fmt::format("songsStartedOnSession {}", data.songsStartedOnSession));
  m_log("daysElapsedFromLastSession " + FormatSpan(data.timeElapsedFromLastSession));
  m_log("CurrentSessionTime " + FormatSpan(CurrentSessionTime()));
}

}  // namespace sqg
