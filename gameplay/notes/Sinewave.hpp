#pragma once

#include <functional>
#include <vector>

#include "engine/render/Vec3.hpp"

namespace sqg {

// The wavy trail of a hold, as the points of its line (x across the string,
// y along it). Off keeps the last shape, On waves, Stopping fades the wave
// out over timeToStop seconds.
class Sinewave {
 public:
  enum class States { Off = 0, On = 1, Stopping = 2 };
  static constexpr float Tau = 6.2831855F;

  void SetLimits(float start, float finish);
  void Play() { m_state = States::On; }
  void Stop();
  void Shutdown() { m_state = States::Off; }
  // One frame: `timeSinceLoad` drives the wave's movement.
  void Update(float deltaTime, float timeSinceLoad);

  States State() const { return m_state; }
  int Points() const { return points; }
  const std::vector<render::Vec3>& Line() const { return m_line; }

  int points_per_unit = 5;
  float frequency = 1.0F;
  float movementSpeed = 1.0F;
  float timeToStop = 0.25F;
  // Amplitude along the trail (0 at its start, 1 at its end); a gentle bulge by default.
  std::function<float(float)> amplitudeCurve = [](float u) {
    return 0.15F * u * (1.0F - u) * 4.0F;
  };

 private:
  void Straighten();

  float m_yStart = 0.0F;
  float m_yFinish = 0.0F;
  float m_dist = 0.0F;
  int points = 2;
  States m_state = States::Off;
  float timeToStopAcum = 0.0F;
  std::vector<render::Vec3> m_line;
};

// A fret button's string vibrating while a hold or chain is played there.
class SinewaveString {
 public:
  SinewaveString(float yStart, float yFinish, int pointCount = 24)
      : m_yStart(yStart), m_yFinish(yFinish), points(pointCount) {
    Straighten();
  }

  bool IsOn() const { return m_isOn; }
  // Switching off straightens the line; setting the same value again does nothing.
  void SetIsOn(bool on);
  void Update(float timeSinceLoad);
  const std::vector<render::Vec3>& Line() const { return m_line; }

  float amplitude = 1.0F;
  float frequency = 1.0F;
  float movementSpeed = 1.0F;

 private:
  void Straighten();

  float m_yStart;
  float m_yFinish;
  int points;
  bool m_isOn = false;
  std::vector<render::Vec3> m_line;
};

}  // namespace sqg
