#pragma once

#include <string>
#include <vector>

#include "tools/synth/Rng.hpp"

namespace sqg {

// The melodic instruments. Each note renders into its own mono buffer that
// starts exactly at the note's onset and includes its release tail.
class InstrumentBank {
 public:
  struct NoteRequest {
    int pitch = 60;
    double velocity = 0.85;
    double held = 0.5;    // seconds until release
    double cutoff = 0.0;  // 0 = the instrument's own tone
  };

  explicit InstrumentBank(double sampleRate) : m_sampleRate(sampleRate) {}

  std::vector<float> Render(const std::string& instrument, const NoteRequest& note, Rng& rng) const;

  static double Frequency(int pitch);

 private:
  std::vector<float> Guitar(const NoteRequest& note, Rng& rng) const;
  std::vector<float> Bass(const NoteRequest& note) const;
  std::vector<float> Pad(const NoteRequest& note, Rng& rng) const;
  std::vector<float> Keys(const NoteRequest& note) const;
  std::vector<float> Lead(const NoteRequest& note) const;
  std::vector<float> Bell(const NoteRequest& note) const;
  std::vector<float> Blip(const NoteRequest& note) const;

  std::size_t Samples(double seconds) const;

  double m_sampleRate;
};

}  // namespace sqg
