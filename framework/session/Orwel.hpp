#pragma once

#include <functional>
#include <string>

#include "framework/save/DateTicks.hpp"
#include "framework/session/IOrwel.hpp"

namespace sqg {

class ISaveData;
class Session;

// Writes the session counters to the log; used only for diagnostics.
class Orwel final : public IOrwel {
 public:
  using LogSink = std::function<void(const std::string&)>;

  Orwel(ISaveData& saveData, Session& session, LogSink log, UtcClock clock = DateTicks::UtcNow);

  // The injection hook does nothing: everything comes through the constructor.
  void Construct() {}

  TimeSpan CurrentSessionTime() const override;
  void LogMetrics() const override;

 private:
  ISaveData& m_saveData;
  Session& m_session;
  LogSink m_log;
  UtcClock m_clock;
};

}  // namespace sqg
