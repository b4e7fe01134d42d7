#pragma once

#include <cstdint>

namespace sqg {

// Frame timing of one engine instance. Scaled times follow TimeScale (0
// pauses them); unscaled and real times never stop. All values are seconds.
class Time {
 public:
  // Longest scaled step of one frame: a long hitch (a blocking file copy, a
  // debugger stop) must not move the game forward in one jump.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  double DeltaTime() const { return m_deltaTime; }
  double UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
  double TimeScale() const { return m_timeScale; }
  // Negative scales are treated as 0.
  void SetTimeScale(double scale) { m_timeScale = scale < 0.0 ? 0.0 : scale; }

  // Scaled time since the engine started (the sum of every DeltaTime).
  double TimeSinceStart() const { return m_time; }
  double UnscaledTime() const { return m_unscaledTime; }
  // Scaled time since the last scene finished loading.
  double TimeSinceLevelLoad() const { return m_time - m_levelLoadTime; }
  // Real time since the engine started; on the headless platform the virtual clock.
  double RealtimeSinceStartup() const { return m_realtime; }
  // Frames begun so far; 0 before the first frame.
  std::int64_t FrameCount() const { return m_frameCount; }

  // Called by the frame driver at the start of every frame.
  void BeginFrame(double unscaledDelta);
  void MarkLevelLoaded() { m_levelLoadTime = m_time; }

 private:
  double m_deltaTime = 0.0;
  double m_unscaledDeltaTime = 0.0;
  double m_timeScale = 1.0;
  double m_time = 0.0;
  double m_unscaledTime = 0.0;
  double m_realtime = 0.0;
  double m_levelLoadTime = 0.0;
  std::int64_t m_frameCount = 0;
};

}  // namespace sqg
