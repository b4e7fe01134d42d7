#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/StreamCursor.hpp"

struct SRC_STATE_tag;

namespace sqg {

// Mixes every playing voice into interleaved stereo float frames.
//
// Threads: the voice operations (Acquire/Release/Set*/Play*...) and Update are
// main-thread only. Mix runs on the device's thread and never allocates, locks
// or frees: the main thread queues commands in a single-producer ring that Mix
// drains at the start of each block, and the voices publish their positions
// through atomics. A clip handed to a voice is kept alive on the main thread
// until the audio thread has seen the command that replaced it, so clip data
// is shared without copying and never released on the audio thread.
//
// A streamed clip is read through a StreamCursor per voice, made on the main
// thread with the SetClip command and retired with the clip; its worker
// decodes ahead into a ring the audio thread copies from.
//
// Resampling from the clip's rate to the output rate is libsamplerate's, one
// converter per voice made with the mixer; a voice's rate factor (pitch,
// clock nudging) scales the conversion ratio, and the converter glides
// between ratios over a block so rate changes never click. A voice whose clip
// plays at exactly the output rate skips the converter and is copied.
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kOutputChannels = 2;
  static constexpr int kMaxBlockFrames = 1024;
  static constexpr std::size_t kCommandCapacity = 4096;

  explicit AudioMixer(int outputRate = 48000);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int OutputRate() const { return m_outputRate; }
  // Only while no device is mixing (before it starts).
  void SetOutputRate(int rate);
  // Time from mixing a frame to hearing it; reported by the device.
  void SetOutputLatency(double seconds) { m_outputLatency = seconds; }
  double OutputLatency() const { return m_outputLatency; }
  // True when Mix runs on a thread of its own (a real device). When false the
  // main thread mixes, so a full command ring can be drained in place and
  // positions are reported exactly as mixed.
  void SetRealtimeThread(bool realtime) { m_realtime.store(realtime); }

  // Audio thread. `out` holds frames * kOutputChannels floats and is
  // overwritten. Any frame count works; it is mixed in blocks internally.
  void Mix(float* out, int frames) noexcept;
  // Output frames mixed since creation.
  std::uint64_t MixedFrames() const { return m_mixedFrames.load(std::memory_order_acquire); }

  // Main thread: releases clips the audio thread no longer reads and frees
  // finished one-shot voices. Safe to call every frame.
  void Update();

  // Voice operations, main thread. Acquire returns -1 when every voice is busy.
  int AcquireVoice(bool oneShot);
  void ReleaseVoice(int voice);
  void SetVoiceClip(int voice, AudioClipPtr clip);
  void PlayVoice(int voice, double startSeconds);
  void StopVoice(int voice);
  void PauseVoice(int voice, bool paused);
  void SeekVoice(int voice, double seconds);
  void SetVoiceVolume(int voice, float volume);
  void SetVoiceRate(int voice, double rate);
  void SetVoiceLoop(int voice, bool loop);
  // Playback position in seconds of clip time as the audio thread last
  // mixed it (or as last requested, while a request is still queued).
  double VoicePosition(int voice) const;
  // True once the voice ran off the end of its clip after its last PlayVoice.
  bool VoiceEnded(int voice) const;
  int BusyVoices() const;

 private:
  enum class CommandType : std::uint8_t {
    SetClip,
    Play,
    Stop,
    Pause,
    Resume,
    Seek,
    Volume,
    Rate,
    Loop
  };

  struct Command {
    std::uint64_t seq = 0;
    CommandType type = CommandType::Stop;
    int voice = 0;
    const AudioClip* clip = nullptr;
    StreamCursor* cursor = nullptr;
    double value = 0.0;
  };

  struct ConverterDeleter {
    void operator()(SRC_STATE_tag* state) const noexcept;
  };
  using Converter = std::unique_ptr<SRC_STATE_tag, ConverterDeleter>;

  // Owned by the audio thread.
  struct VoiceState {
    const AudioClip* clip = nullptr;
    StreamCursor* cursor = nullptr;  // for a streamed clip
    // Clip frames, all three: what the listener hears next (reported), where
    // the converter's read head stands, and the next frame handed to it.
    double position = 0.0;
    double readHead = 0.0;
    std::int64_t feed = 0;
    // The ratio the converter last used; 0 right after a reset.
    double converterRatio = 0.0;
    double rate = 1.0;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    // Copied without the converter in the last block; `feed` is then the
    // next frame heard and the converter is reset when it takes over again.
    bool direct = false;
    std::uint64_t playSeq = 0;
  };

  // Written by the audio thread, read by the main thread.
  struct VoiceReport {
    std::atomic<double> position{0.0};  // seconds
    std::atomic<std::uint64_t> endedSeq{0};
  };

  // Owned by the main thread.
  struct VoiceSlot {
    bool busy = false;
    bool oneShot = false;
    AudioClipPtr clip;
    std::unique_ptr<StreamCursor> cursor;
    std::uint64_t playSeq = 0;
    std::uint64_t positionSeq = 0;  // last command that set the position
    double requestedPosition = 0.0;
    double rate = 1.0;
    bool loop = false;     // as requested; a streamed clip's worker decodes on past the end
    bool running = false;  // playing and not paused, as requested
  };

  struct Retired {
    std::uint64_t seq;
    AudioClipPtr clip;
    std::unique_ptr<StreamCursor> cursor;
  };

  std::uint64_t Push(CommandType type, int voice, double value = 0.0,
                     const AudioClip* clip = nullptr, StreamCursor* cursor = nullptr);
  void Prefetch(const VoiceSlot& slot, double seconds);
  void ProcessCommands() noexcept;
  void Apply(const Command& command) noexcept;
  void MixBlock(float* out, int frames) noexcept;
  void MixVoice(std::size_t index, float* out, int frames) noexcept;
  void MixDirect(VoiceState& voice, float* out, int frames) noexcept;
  static void FoldAtEnd(VoiceState& voice) noexcept;
  void Restart(std::size_t index, double clipFrame) noexcept;
  void FillInput(const VoiceState& voice, long frames) noexcept;
  static void AdvanceReadHead(VoiceState& voice, double ratio, long requested,
                              long generated) noexcept;
  void ReleaseRetired();
  bool Applied(std::uint64_t seq) const {
    return m_processedSeq.load(std::memory_order_acquire) >= seq;
  }

  int m_outputRate;
  double m_outputLatency = 0.0;
  std::atomic<bool> m_realtime{false};

  std::array<Command, kCommandCapacity> m_ring{};
  std::atomic<std::size_t> m_ringWrite{0};
  std::atomic<std::size_t> m_ringRead{0};
  std::uint64_t m_nextSeq = 1;
  std::atomic<std::uint64_t> m_processedSeq{0};
  std::atomic<std::uint64_t> m_mixedFrames{0};
  std::atomic<std::int64_t> m_lastMixNanos{0};

  std::array<VoiceState, kMaxVoices> m_voices{};
  std::array<Converter, kMaxVoices> m_converters;
  // Scratch for one voice at a time, audio thread only: clip frames as
  // stereo float going in, converted frames coming out.
  std::vector<float> m_converterInput;
  std::vector<float> m_converterOutput;
  std::array<VoiceReport, kMaxVoices> m_reports{};
  std::array<VoiceSlot, kMaxVoices> m_slots{};
  std::vector<Retired> m_retired;
};

}  // namespace sqg
