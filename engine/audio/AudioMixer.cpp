#include "engine/audio/AudioMixer.hpp"

#include <samplerate.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

namespace sqg {

namespace {

// libsamplerate's linear converter. Its sinc converters sound better, but the
// fastest costs about 0.5 % of a core per stereo voice, eight times the linear
// one: sixteen voices would take 8 % of a core where mixing may take 2 %.
constexpr int kConverterType = SRC_LINEAR;
// The linear converter interpolates between the frame before its read head
// and the one at it, so what comes out is one clip frame behind what went in.
constexpr double kConverterDelayFrames = 1.0;
// Ratios the library accepts: 256 times up or down.
constexpr double kMaxConverterRatio = 256.0;
// The library glides between ratios only when they differ by more than this.
constexpr double kRatioGlideThreshold = 1e-20;
// Clip frames converted per call. A block takes one or two calls at any
// usual pitch; one so fast that it needs more than kMaxConverterCalls chunks
// leaves the rest of the block silent rather than run long.
constexpr long kInputChunkFrames = 2048;
constexpr int kMaxConverterCalls = 64;

std::int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void AudioMixer::ConverterDeleter::operator()(SRC_STATE_tag* state) const noexcept {
  src_delete(state);
}

AudioMixer::AudioMixer(int outputRate) : m_outputRate(0) {
  SetOutputRate(outputRate);
  // Every voice gets its converter now: src_new allocates, which the audio
  // thread must never do.
  for (Converter& converter : m_converters) {
    int error = 0;
    converter.reset(src_new(kConverterType, kOutputChannels, &error));
    if (!converter) {
      throw std::runtime_error(std::string("Audio resampler could not be made: ") +
                               src_strerror(error));
    }
  }
  m_converterInput.resize(static_cast<std::size_t>(kInputChunkFrames) * kOutputChannels);
  m_converterOutput.resize(static_cast<std::size_t>(kMaxBlockFrames) * kOutputChannels);
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetOutputRate(int rate) {
  if (rate <= 0) {
    throw std::invalid_argument("Output sample rate must be positive");
  }
  m_outputRate = rate;
}

// ---- Main thread -------------------------------------------------------------

std::uint64_t AudioMixer::Push(CommandType type, int voice, double value, const AudioClip* clip,
                               StreamCursor* cursor) {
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
  command.cursor = cursor;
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
  std::erase_if(m_retired, [this](const Retired& entry) { return Applied(entry.seq); });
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
  std::unique_ptr<StreamCursor> cursor;
  if (clip && clip->IsStreamed()) {
    cursor = std::make_unique<StreamCursor>(*clip);
    cursor->SetLoop(slot.loop);
  }
  const std::uint64_t seq = Push(CommandType::SetClip, voice, 0.0, clip.get(), cursor.get());
  slot.positionSeq = seq;
  if (slot.clip || slot.cursor) {
    // A dropped command (seq 0) leaves the old clip with the audio thread for
    // good, so it must never be released.
    m_retired.push_back(Retired{seq != 0 ? seq : std::numeric_limits<std::uint64_t>::max(),
                                std::move(slot.clip), std::move(slot.cursor)});
  }
  slot.clip = std::move(clip);
  slot.cursor = std::move(cursor);
  ReleaseRetired();
}

// A streamed voice starts decoding where it is going before the audio thread gets there.
void AudioMixer::Prefetch(const VoiceSlot& slot, double seconds) {
  if (slot.cursor && slot.clip) {
    slot.cursor->Prefetch(static_cast<std::int64_t>(std::floor(seconds * slot.clip->Frequency())));
  }
}

void AudioMixer::PlayVoice(int voice, double startSeconds) {
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  slot.requestedPosition = std::max(0.0, startSeconds);
  Prefetch(slot, slot.requestedPosition);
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
  Prefetch(slot, slot.requestedPosition);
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
  VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  slot.loop = loop;
  if (slot.cursor) slot.cursor->SetLoop(loop);
  Push(CommandType::Loop, voice, loop ? 1.0 : 0.0);
}

double AudioMixer::VoicePosition(int voice) const {
  const VoiceSlot& slot = m_slots[static_cast<std::size_t>(voice)];
  if (!Applied(slot.positionSeq)) {
    return slot.requestedPosition;
  }
  double position =
      m_reports[static_cast<std::size_t>(voice)].position.load(std::memory_order_acquire);
  if (slot.running && m_realtime.load(std::memory_order_relaxed) && !VoiceEnded(voice)) {
    // A real device reports once per block; between blocks, extrapolate by
    // the time elapsed (at most one block) so followers see a smooth clock.
    const double since =
        static_cast<double>(NowNanos() - m_lastMixNanos.load(std::memory_order_acquire)) * 1e-9;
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
  return slot.playSeq != 0 && m_reports[static_cast<std::size_t>(voice)].endedSeq.load(
                                  std::memory_order_acquire) >= slot.playSeq;
}

int AudioMixer::BusyVoices() const {
  return static_cast<int>(
      std::count_if(m_slots.begin(), m_slots.end(), [](const VoiceSlot& s) { return s.busy; }));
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
  const auto index = static_cast<std::size_t>(command.voice);
  VoiceState& voice = m_voices[index];
  VoiceReport& report = m_reports[index];
  switch (command.type) {
    case CommandType::SetClip:
      voice.clip = command.clip;
      voice.cursor = command.cursor;
      voice.playing = false;
      voice.paused = false;
      Restart(index, 0.0);
      break;
    case CommandType::Play:
      voice.playing = voice.clip != nullptr;
      voice.paused = false;
      voice.playSeq = command.seq;
      Restart(index, voice.clip ? command.value * voice.clip->Frequency() : 0.0);
      if (voice.clip && voice.position >= static_cast<double>(voice.clip->Samples())) {
        voice.playing = false;
        report.endedSeq.store(command.seq, std::memory_order_release);
      }
      break;
    case CommandType::Stop:
      voice.playing = false;
      voice.paused = false;
      Restart(index, 0.0);
      break;
    case CommandType::Pause:
      voice.paused = true;
      break;
    case CommandType::Resume:
      voice.paused = false;
      break;
    case CommandType::Seek:
      if (voice.clip) {
        Restart(index, std::min(command.value * voice.clip->Frequency(),
                                static_cast<double>(voice.clip->Samples())));
      }
      break;
    case CommandType::Volume:
      voice.volume = static_cast<float>(command.value);
      break;
    case CommandType::Rate:
      // Taken up by the next block; the converter glides to it.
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

// A jump in the clip (new clip, play, seek, stop) starts the converter
// afresh: what it holds belongs to the old place. After a reset the library
// takes the first ratio it is given as it is, with no glide.
void AudioMixer::Restart(std::size_t index, double clipFrame) noexcept {
  VoiceState& voice = m_voices[index];
  src_reset(m_converters[index].get());
  voice.converterRatio = 0.0;
  voice.direct = false;
  voice.position = clipFrame;
  voice.feed = static_cast<std::int64_t>(std::floor(clipFrame));
  voice.readHead = static_cast<double>(voice.feed);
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
    MixVoice(v, out, frames);
    m_reports[v].position.store(voice.position / voice.clip->Frequency(),
                                std::memory_order_release);
    if (!voice.playing) {
      m_reports[v].endedSeq.store(voice.playSeq, std::memory_order_release);
    }
  }
  for (int i = 0; i < frames * kOutputChannels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  m_mixedFrames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_acq_rel);
}

void AudioMixer::MixVoice(std::size_t index, float* out, int frames) noexcept {
  VoiceState& voice = m_voices[index];
  const AudioClip& clip = *voice.clip;
  if (clip.Samples() == 0) {
    voice.playing = false;
    voice.position = 0.0;
    return;
  }
  // Output frames per clip frame. A voice slowed past what the library can
  // stretch (pitch 0) holds still in silence.
  const double speed = voice.rate * clip.Frequency();
  if (!(speed * kMaxConverterRatio >= m_outputRate)) {
    return;
  }
  if (speed == static_cast<double>(m_outputRate)) {
    MixDirect(voice, out, frames);
    return;
  }
  if (voice.direct) {
    Restart(index, voice.position);
  }
  const double ratio = std::max(m_outputRate / speed, 1.0 / kMaxConverterRatio);

  int done = 0;
  for (int call = 0; done < frames && call < kMaxConverterCalls; ++call) {
    if (voice.converterRatio <= 0.0) {
      voice.converterRatio = ratio;
    }
    const long wanted = frames - done;
    // Enough clip frames for the rest of the block at the slower of the two
    // ratios it glides between, plus the frame the interpolation reads ahead;
    // what the converter leaves is offered again on the next call.
    const double slowest = std::min(voice.converterRatio, ratio);
    const long offered = std::min(
        kInputChunkFrames, static_cast<long>(std::ceil(static_cast<double>(wanted) / slowest)) + 2);
    FillInput(voice, offered);
    SRC_DATA data{};
    data.data_in = m_converterInput.data();
    data.input_frames = offered;
    data.data_out = m_converterOutput.data();
    data.output_frames = wanted;
    data.end_of_input = 0;
    data.src_ratio = ratio;
    if (src_process(m_converters[index].get(), &data) != 0) {
      // Only a broken state gets here; the voice stops rather than stutter.
      voice.playing = false;
      break;
    }
    voice.feed += data.input_frames_used;
    AdvanceReadHead(voice, ratio, wanted, data.output_frames_gen);
    const float* converted = m_converterOutput.data();
    float* dest = out + static_cast<std::ptrdiff_t>(done) * kOutputChannels;
    for (long i = 0; i < data.output_frames_gen * kOutputChannels; ++i) {
      dest[i] += converted[i] * voice.volume;
    }
    done += static_cast<int>(data.output_frames_gen);
    if (data.output_frames_gen == 0 && data.input_frames_used == 0) {
      break;
    }
  }

  // The listener hears the read head one converter delay late.
  voice.position = std::max(0.0, voice.readHead - kConverterDelayFrames);
  FoldAtEnd(voice);
}

// Clip frames at the output rate need no converter: they are added as they
// are, so a voice costs a copy (the usual case for a headless device, which
// runs at the rate of the game's music).
void AudioMixer::MixDirect(VoiceState& voice, float* out, int frames) noexcept {
  if (!voice.direct) {
    voice.feed = static_cast<std::int64_t>(std::floor(voice.position));
    voice.direct = true;
  }
  FillInput(voice, frames);
  const float* in = m_converterInput.data();
  for (int i = 0; i < frames * kOutputChannels; ++i) {
    out[i] += in[i] * voice.volume;
  }
  voice.feed += frames;
  voice.readHead = static_cast<double>(voice.feed);
  voice.position = voice.readHead;
  FoldAtEnd(voice);
}

// A looping clip folds the position back by a clip length; the converter
// itself never sees the seam. A clip that plays once ends there.
void AudioMixer::FoldAtEnd(VoiceState& voice) noexcept {
  const std::int64_t samples = voice.clip->Samples();
  const auto length = static_cast<double>(samples);
  if (voice.position < length) {
    return;
  }
  if (voice.loop) {
    const double wraps = std::floor(voice.position / length);
    voice.readHead -= wraps * length;
    voice.position -= wraps * length;
    voice.feed %= samples;
  } else {
    voice.playing = false;
    voice.position = 0.0;
  }
}

// Converts `frames` clip frames from the voice's feed onwards into stereo
// float (mono on both sides, channels past the second dropped). A looping clip
// wraps, so the converter sees one unbroken signal across the seam; past the
// end of a clip that plays once it gets silence, which lets its last frames out.
void AudioMixer::FillInput(const VoiceState& voice, long frames) noexcept {
  const AudioClip& clip = *voice.clip;
  const std::int16_t* data = clip.Data().data();
  const std::int64_t length = clip.Samples();
  const int channels = clip.Channels();
  const int right = channels > 1 ? 1 : 0;
  constexpr float kScale = 1.0f / 32768.0f;
  float* in = m_converterInput.data();
  std::int64_t frame = voice.feed;
  long filled = 0;
  const bool mayWait = !m_realtime.load(std::memory_order_relaxed);
  while (filled < frames) {
    if (frame >= length) {
      if (!voice.loop) {
        std::fill(in + filled * kOutputChannels, in + frames * kOutputChannels, 0.0f);
        return;
      }
      frame %= length;
    }
    const long run = static_cast<long>(std::min<std::int64_t>(frames - filled, length - frame));
    if (clip.IsStreamed()) {
      float* q = in + filled * kOutputChannels;
      if (voice.cursor != nullptr) {
        voice.cursor->Fetch(frame, run, q, mayWait);
      } else {
        std::fill(q, q + run * kOutputChannels, 0.0f);
      }
      filled += run;
      frame += run;
      continue;
    }
    const std::int16_t* p = data + frame * channels;
    float* q = in + filled * kOutputChannels;
    for (long i = 0; i < run; ++i, p += channels, q += kOutputChannels) {
      q[0] = static_cast<float>(p[0]) * kScale;
      q[1] = static_cast<float>(p[right]) * kScale;
    }
    filled += run;
    frame += run;
  }
}

// Mirrors how the converter moves its read head: each output frame steps it
// by 1 / ratio, and after a ratio change the ratio glides linearly from the
// last one used towards the new one over the frames asked for in that call,
// stopping where the call stopped. Keeping this exact keeps the reported
// position on the audio through every clock nudge.
void AudioMixer::AdvanceReadHead(VoiceState& voice, double ratio, long requested,
                                 long generated) noexcept {
  if (generated <= 0) {
    return;
  }
  const double last = voice.converterRatio;
  if (std::abs(last - ratio) <= kRatioGlideThreshold) {
    voice.readHead += static_cast<double>(generated) / last;
    return;
  }
  const double slope = (ratio - last) / static_cast<double>(requested);
  double used = last;
  double advance = 0.0;
  for (long n = 0; n < generated; ++n) {
    used = last + static_cast<double>(n) * slope;
    advance += 1.0 / used;
  }
  voice.readHead += advance;
  voice.converterRatio = used;
}

}  // namespace sqg
