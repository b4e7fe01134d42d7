#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/IProjector.hpp"
#include "engine/render/RenderQueue.hpp"

namespace sqg::render {

// A small pool of glowing points: bursts and continuous emission from one
// position. Random choices come from a seeded generator, so headless runs
// repeat exactly.
class ParticleSystem {
 public:
  struct Settings {
    Color startColor = Color::White();
    float startSize = 0.3f;
    float startSpeed = 2.0f;
    float lifetime = 0.6f;
    float emissionRate = 30.0f;  // particles per second while playing
    Vec3 gravity{0.0f, 0.0f, -2.0f};
    std::size_t maxParticles = 64;
    std::uint32_t seed = 1;
  };

  ParticleSystem() : ParticleSystem(Settings{}) {}
  explicit ParticleSystem(Settings settings);

  Vec3 position;
  int textureId = 0;
  int sortingOrder = 0;

  void SetStartColor(Color color) { m_settings.startColor = color; }
  Color StartColor() const { return m_settings.startColor; }
  const Settings& GetSettings() const { return m_settings; }

  // Continuous emission on; particles already alive carry on after Stop.
  void Play() { m_playing = true; }
  void Stop() { m_playing = false; }
  void Clear() { m_alive = 0; }
  bool IsPlaying() const { return m_playing; }
  void Emit(int count);

  void Update(float deltaTime);
  void Draw(RenderQueue& queue, const IProjector& projector) const;
  std::size_t AliveCount() const { return m_alive; }

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0.0f;
    Color color;
  };

  float Random(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }

  Settings m_settings;
  std::vector<Particle> m_particles;  // the first m_alive are alive
  std::size_t m_alive = 0;
  float m_emitDebt = 0.0f;
  bool m_playing = false;
  std::minstd_rand m_rng;
};

}  // namespace sqg::render
