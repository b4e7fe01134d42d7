#pragma once

#include <functional>
#include <string>

#include "engine/di/DiContainer.hpp"
#include "framework/save/DateTicks.hpp"
#include "framework/session/IOrwel.hpp"
#include "framework/wiring/BaseObject.hpp"

namespace sqg {

// Writes the session counters to the log; used only for diagnostics. Reads
// the save data and session it receives with the shared services.
class Orwel final : public BaseObject, public IOrwel {
 public:
  using LogSink = std::function<void(const std::string&)>;

  // Without a log sink the lines go through the testing-mode Log.
  explicit Orwel(UtcClock clock = DateTicks::UtcNow, LogSink log = {});

  // Its own injection hook does nothing.
  void Construct() {}
  using Injections = di::Inject<&BaseObject::Construct, &Orwel::Construct>;

  TimeSpan CurrentSessionTime() const override;
  void LogMetrics() override;

 private:
  void Write(const std::string& line);

  UtcClock m_clock;
  LogSink m_log;
};

}  // namespace sqg
