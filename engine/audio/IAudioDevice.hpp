#pragma once

#include <string>

namespace sqg {

// An audio output that pulls mixed frames from an AudioMixer. The SDL device
// mixes on its own audio thread; the headless device mixes when the frame
// driver calls Advance, so tests stay silent and deterministic.
class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  virtual std::string Name() const = 0;
  virtual int SampleRate() const = 0;
  // Frames mixed per callback; kept at or below AudioMixer::kMaxBlockFrames.
  virtual int BufferFrames() const = 0;
  // Called once per frame, before the per-frame calls, with the unscaled
  // frame time. Devices with their own clock ignore it.
  virtual void Advance(double seconds) = 0;
};

}  // namespace sqg
