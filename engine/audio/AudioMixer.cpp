#include "engine/audio/AudioMixer.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace sqg {

namespace {

// Four-point cubic Hermite interpolation between b and c at t in 0..1: far
// less aliasing than a straight line for the cost of a few multiplications.
float Hermite(float a, float b, float c, float d, float t) {
  const float c1 = 0.5f * (c - a);
  const float c2 = a - 2.5f * b + 2.0f * c - 0.5f * d;
  const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
  return ((c3 * t + c2) * t + c1) * t + b;
}

std::int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

AudioMixer::AudioMixer(int outputRate) : m_outputRate(0) {
  SetOutputRate(outputRate);
}

void AudioMixer::SetOutputRate(int rate) {
  if (rate <= 0) {
    throw std::invalid_argument("Output sample rate must be positive");
  }
  m_outputRate = rate;
}

// ---- Main thread -------------------------------------------------------------

std::uint64_t AudioMixer::Push(CommandType type, int voice, double value, const AudioClip* clip) {
  const std::size_t write = m_ringWrite.load(std::memory_order_relaxed);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (write - m_ringRead.load(std::memory_order_acquire) >= kCommandCapacity) {
    if (!m_realtime.load()) {
      // Nobody else mixes, so the main thread may apply the queue itself.
      ProcessCommands();
      continue;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      spdlog::warn("Audio command queue full; command dropped");
      return 0;
    }
    std::this_thread::yield();
  }
  Command& command = m_ring[write % kCommandCapacity];
  command.seq = m_nextSeq++;
  command.type = type;
  command.voice = voice;
  command.clip = clip;
  command.value = value;
  m_ringWrite.store(write + 1, std::memory_order_release);
  return command.seq;
}

void AudioMixer::Update() {
  for (int v = 0; v < kMaxVoices; ++v) {
    VoiceSlot& slot = m_slots[static_cast<std::size_t>(v)];
    if (slot.busy && slot.oneShot && VoiceEnded(v)) {
      ReleaseVoice(v);
    }
  }
  ReleaseRetired();
}

void AudioMixer::ReleaseRetired() {
  std::erase_if(m_retired, [this](const auto& entry) { return Applied(entry.first); });
}

int AudioMixer::AcquireVoice(bool oneShot) {
  for (int v = 0; v < kMaxVoices; ++v) {
    VoiceSlot& slot = m_slots[static_cast<std::size_t>(v)];
    if (!slot.busy) {
      // Commands are applied in order, so whatever the previous owner queued
      // lands before the new owner's first command.
      slot = VoiceSlot{};
      slot.busy = true;
      slot.oneShot = oneShot;
      SetVoiceVolume(v, 1.0f);
      SetVoiceRate(v, 1.0);
      SetVoiceLoop(v, false);
      return v;
    }
  }
  return -1;
}

void AudioMixer::ReleaseVoice(int voice) {
  StopVoice(voice);
  SetVoiceClip(voice, nullptr);
  m_slots[static_cast<std::size_t>(voice)].busy = false;
}

void AudioMixer::SetVoiceClip(int voice, AudioClipPtr clip) {
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  slot.running = false;
  slot.requestedPosition = 0.0;
  const std::uint64_t seq = Push(CommandType::SetClip, voice, 0.0, clip.get());
  slot.positionSeq = seq;
  if (slot.clip) {
    // A dropped command (seq 0) leaves the old clip with the audio thread for
    // good, so it must never be released.
    m_retired.emplace_back(seq != 0 ? seq : std::numeric_limits<std::uint64_t>::max(), std::move(slot.clip));
  }
  slot.clip = std::move(clip);
  ReleaseRetired();
}

void AudioMixer::PlayVoice(int voice, double startSeconds) {
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  slot.requestedPosition = std::max(0.0, startSeconds);
  slot.running = true;
  slot.playSeq = Push(CommandType::Play, voice, slot.requestedPosition);
  slot.positionSeq = slot.playSeq;
}

void AudioMixer::StopVoice(int voice) {
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  slot.running = false;
  slot.requestedPosition = 0.0;
  slot.positionSeq = Push(CommandType::Stop, voice);
}

void AudioMixer::PauseVoice(int voice, bool paused) {
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  if (paused) {
    // Freeze the reported position where the audio thread had got to.
    slot.requestedPosition = VoicePosition(voice);
  }
  slot.running = !paused;
  slot.positionSeq = Push(paused ? CommandType::Pause : CommandType::Resume, voice);
}

void AudioMixer::SeekVoice(int voice, double seconds) {
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  slot.requestedPosition = std::max(0.0, seconds);
  slot.positionSeq = Push(CommandType::Seek, voice, slot.requestedPosition);
}

void AudioMixer::SetVoiceVolume(int voice, float volume) {
  Push(CommandType::Volume, voice, static_cast<double>(volume));
}

void AudioMixer::SetVoiceRate(int voice, double rate) {
  m_slots[static_cast<std::size_t>(voice)].rate = rate;
  Push(CommandType::Rate, voice, rate);
}

void AudioMixer::SetVoiceLoop(int voice, bool loop) {
  Push(CommandType::Loop, voice, loop ? 1.0 : 0.0);
}

double AudioMixer::VoicePosition(int voice) const {
  const VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  if (!Applied(slot.positionSeq)) {
    return slot.requestedPosition;
  }
  double position = m_reports[static_cast<std::size_t>(voice)].position.load(std::memory_order_acquire);
  if (slot.running && m_realtime.load(std::memory_order_relaxed) && !VoiceEnded(voice)) {
    // A real device reports once per block; between blocks, extrapolate by
    // the time elapsed (at most one block) so followers see a smooth clock.
    const double since = static_cast<double>(NowNanos() - m_lastMixNanos.load(std::memory_order_acquire)) * 1e-9;
    const double block = static_cast<double>(kMaxBlockFrames) / m_outputRate;
    position += std::clamp(since, 0.0, block) * slot.rate;
    if (slot.clip) {
      position = std::min(position, slot.clip->Length());
    }
  }
  return position;
}

bool AudioMixer::VoiceEnded(int voice) const {
  const VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  return slot.playSeq != 0 && m_reports[static_cast<std::size_t>(voice)].endedSeq.load(std::memory_order_acquire) >= slot.playSeq;
}

int AudioMixer::BusyVoices() const {
  return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const VoiceSlot& s) { return s.busy; }));
}

// ---- Audio thread ------------------------------------------------------------

void AudioMixer::ProcessCommands() noexcept {
  std::size_t read = m_ringRead.load(std::memory_order_relaxed);
  const std::size_t write = m_ringWrite.load(std::memory_order_acquire);
  std::uint64_t last = 0;
  while (read != write) {
    const Command& command = m_ring[read % kCommandCapacity];
    Apply(command);
    last = command.seq;
    ++read;
  }
  m_ringRead.store(read, std::memory_order_release);
  if (last != 0) {
    m_processedSeq.store(last, std::memory_order_release);
  }
}

void AudioMixer::Apply(const Command& command) noexcept {
  VoiceState& voice = m_voices[static_cast<std::size_t>(command.voice)];
  VoiceReport& report = m_reports[static_cast<std::size_t>(command.voice)];
  switch (command.type) {
    case CommandType::SetClip:
      voice.clip = command.clip;
      voice.playing = false;
      voice.paused = false;
      voice.position = 0.0;
      break;
    case CommandType::Play:
      voice.playing = voice.clip != nullptr;
      voice.paused = false;
      voice.playSeq = command.seq;
      voice.position = voice.clip ? command.value * voice.clip->Frequency() : 0.0;
      if (voice.clip && voice.position >= static_cast<double>(voice.clip->Samples())) {
        voice.playing = false;
        report.endedSeq.store(command.seq, std::memory_order_release);
      }
      break;
    case CommandType::Stop:
      voice.playing = false;
      voice.paused = false;
      voice.position = 0.0;
      break;
    case CommandType::Pause:
      voice.paused = true;
      break;
    case CommandType::Resume:
      voice.paused = false;
      break;
    case CommandType::Seek:
      if (voice.clip) {
        voice.position = std::min(command.value * voice.clip->Frequency(), static_cast<double>(voice.clip->Samples()));
      }
      break;
    case CommandType::Volume:
      voice.volume = static_cast<float>(command.value);
      break;
    case CommandType::Rate:
      voice.rate = command.value > 0.0 ? command.value : 0.0;
      break;
    case CommandType::Loop:
      voice.loop = command.value != 0.0;
      break;
  }
  if (voice.clip) {
    report.position.store(voice.position / voice.clip->Frequency(), std::memory_order_release);
  } else {
    report.position.store(0.0, std::memory_order_release);
  }
}

void AudioMixer::Mix(float* out, int frames) noexcept {
  ProcessCommands();
  while (frames > 0) {
    const int block = std::min(frames, kMaxBlockFrames);
    MixBlock(out, block);
    out += static_cast<std::ptrdiff_t>(block) * kOutputChannels;
    frames -= block;
  }
  m_lastMixNanos.store(NowNanos(), std::memory_order_release);
}

void AudioMixer::MixBlock(float* out, int frames) noexcept {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.0f);
  for (std::size_t v = 0; v < m_voices.size(); ++v) {
    VoiceState& voice = m_voices[v];
    if (!voice.playing || voice.paused || voice.clip == nullptr) {
      continue;
    }
    MixVoice(voice, out, frames);
    m_reports[v].position.store(voice.position / voice.clip->Frequency(), std::memory_order_release);
    if (!voice.playing) {
      m_reports[v].endedSeq.store(voice.playSeq, std::memory_order_release);
    }
  }
  for (int i = 0; i < frames * kOutputChannels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  m_mixedFrames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_acq_rel);
}

void AudioMixer::MixVoice(VoiceState& voice, float* out, int frames) noexcept {
  const AudioClip& clip = *voice.clip;
  const std::int16_t* data = clip.Data().data();
  const std::int64_t length = clip.Samples();
  const int channels = clip.Channels();
  const int right = channels > 1 ? 1 : 0;
  const double step = voice.rate * clip.Frequency() / m_outputRate;
  const float gain = voice.volume / 32768.0f;
  const bool loop = voice.loop;
  double position = voice.position;

  // Neighbouring frames wrap around a looping clip and repeat the edge frame
  // of one that plays once, so the interpolation never reads outside it.
  auto frameAt = [&](std::int64_t index) {
    if (index < 0) {
      index = loop ? index + length : 0;
    } else if (index >= length) {
      index = loop ? index - length : length - 1;
    }
    return data + index * channels;
  };

  for (int i = 0; i < frames; ++i) {
    if (position >= static_cast<double>(length)) {
      if (!loop || length == 0) {
        voice.playing = false;
        position = 0.0;
        break;
      }
      position = std::fmod(position, static_cast<double>(length));
    }
    const auto index = static_cast<std::int64_t>(position);
    const float t = static_cast<float>(position - static_cast<double>(index));
    const std::int16_t* p1 = data + index * channels;
    const bool inside = index >= 1 && index + 2 < length;
    const std::int16_t* p0 = inside ? p1 - channels : frameAt(index - 1);
    const std::int16_t* p2 = inside ? p1 + channels : frameAt(index + 1);
    const std::int16_t* p3 = inside ? p1 + 2 * channels : frameAt(index + 2);
    out[2 * i] += Hermite(p0[0], p1[0], p2[0], p3[0], t) * gain;
    out[2 * i + 1] += Hermite(p0[right], p1[right], p2[right], p3[right], t) * gain;
    position += step;
  }
  voice.position = position;
}

}  // namespace sqg
