/*
 * Computes the points of two vibrating lines, a hold's trail and a fret button's string. Setting
 * the trail's limits fixes its point count and leaves it straight and off. While a line waves, its
 * updates recompute the points from the time since load, so no phase is stored between frames. The
 * string has no fade: it waves at constant amplitude or lies straight.
 */
#include "gameplay/notes/Sinewave.hpp"

#include <algorithm>
#include <cmath>

namespace sqg {

void Sinewave::Straighten() {
  m_line.assign({{0.0F, m_yStart, 0.0F}, {0.0F, m_yFinish, 0.0F}});
}

void Sinewave::SetLimits(float start, float finish) {
  m_yStart = start;
  m_yFinish = finish;
  timeToStopAcum = 0.0F;
  m_dist = finish - start;
  // The length is cut to whole units first: 3.7 units at 5 points per unit give 15 points.
  points = points_per_unit * static_cast<int>(std::trunc(finish - start));
  m_state = States::Off;
  Straighten();
}

void Sinewave::Stop() {
  Straighten();
  m_state = States::Stopping;
}

void Sinewave::Update(float deltaTime, float timeSinceLoad) {
  float fade = 1.0F;
  if (m_state == States::Off) return;
  if (m_state == States::Stopping) {
    timeToStopAcum += deltaTime;
    if (timeToStopAcum / timeToStop >= 1.0F) {
      m_state = States::Off;
      return;
    }
    // With the default timeToStop of 0.25, 0.1 seconds into the stop gives a fade of 0.6.
    fade = std::clamp(1.0F - timeToStopAcum / timeToStop, 0.0F, 1.0F);
  }
  // A trail shorter than a unit has too few points to wave: it stays straight.
  if (points < 2) return;
  m_line.resize(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    // Dividing by points - 1 puts the last point at the finish; the check above keeps the divisor
    // from being 0.
    const float u = static_cast<float>(i) / static_cast<float>(points - 1);
    const float y = m_yStart + u * (m_yFinish - m_yStart);
    const float x =
        fade * amplitudeCurve(u) * std::sin(y * frequency * Tau + timeSinceLoad * movementSpeed);
    m_line[static_cast<std::size_t>(i)] = {x, y, 0.0F};
  }
}

void SinewaveString::Straighten() {
  m_line.assign({{0.0F, m_yStart, 0.0F}, {0.0F, m_yFinish, 0.0F}});
}

void SinewaveString::SetIsOn(bool on) {
  if (on == m_isOn) return;
  m_isOn = on;
  if (!on) Straighten();
}

void SinewaveString::Update(float timeSinceLoad) {
  if (!m_isOn || points < 2) return;
  m_line.resize(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(points - 1);
    const float y = m_yStart + u * (m_yFinish - m_yStart);
    const float x =
        amplitude * std::sin(frequency * Sinewave::Tau * y + timeSinceLoad * movementSpeed);
    m_line[static_cast<std::size_t>(i)] = {x, y, 0.0F};
  }
}

}  // namespace sqg
