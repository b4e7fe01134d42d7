/*
 * Moves and draws a pool of short-lived points. Emit writes new ones just past the live range at
 * the front of the array, Update ages and moves that range and closes its gaps, and Draw queues
 * one quad for each live point. The array gets its full size in the constructor and does not grow
 * afterwards.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sqg::render {

ParticleSystem::ParticleSystem(Settings settings)
    : m_settings(settings), m_particles(settings.maxParticles), m_rng(settings.seed) {}

void ParticleSystem::Emit(int count) {
  // Once the pool is full, the rest of the burst is dropped and live particles are left as they
  // are.
  for (int i = 0; i < count && m_alive < m_particles.size(); ++i) {
    const float angle = Random(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float speed = m_settings.startSpeed * Random(0.5f, 1.0f);
    Particle& p = m_particles[m_alive++];
    p.position = position;
    // Sprays upwards and outwards from the neck's surface.
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed * 0.5f,
                  speed * Random(0.5f, 1.2f)};
    p.age = 0.0f;
    p.color = m_settings.startColor;
  }
}

void ParticleSystem::Update(float deltaTime) {
  if (m_playing) {
    // The fraction carries over to the next step: at 30 per second and 0.05 s the debt is 1.5, so
    // one particle is emitted and 0.5 stays.
    m_emitDebt += m_settings.emissionRate * deltaTime;
    const int whole = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(whole);
    Emit(whole);
  }
  for (std::size_t i = 0; i < m_alive;) {
    Particle& p = m_particles[i];
    p.age += deltaTime;
    if (p.age >= m_settings.lifetime) {
      // The particle moved into slot i has not been aged in this step, so i must not advance.
      p = m_particles[--m_alive];  // swap-remove keeps the alive ones packed
      continue;
    }
    p.velocity = p.velocity + m_settings.gravity * deltaTime;
    p.position = p.position + p.velocity * deltaTime;
    ++i;
  }
}

void ParticleSystem::Draw(RenderQueue& queue, const IProjector& projector) const {
  for (std::size_t i = 0; i < m_alive; ++i) {
    const Particle& p = m_particles[i];
    const float life = 1.0f - p.age / m_settings.lifetime;
    const Vec2 c = projector.ToScreen(p.position);
    // Halfway through its life a particle has 0.7 of its starting size.
    const float half =
        m_settings.startSize * (0.4f + 0.6f * life) * 0.5f * projector.PixelsPerUnit(p.position);
    queue.AddQuad(sortingOrder, textureId,
                  {Vec2{c.x - half, c.y - half},
                   {c.x + half, c.y - half},
                   {c.x + half, c.y + half},
                   {c.x - half, c.y + half}},
                  p.color.ScaleAlpha(life));
  }
}

}  // namespace sqg::render
