#include "songs/analysis/BeatChartSession.hpp"

#include <algorithm>
#include <limits>

#include "songs/analysis/OfflineAnalysis.hpp"

namespace sqg {

BeatChartSession::BeatChartSession(TextRecord normalType, std::uint32_t seed, BeatDetector::Settings detector)
    : m_normalType(std::move(normalType)), m_settings(detector), m_generator(seed) {
  m_detector.SetCallback([this](const BeatEvent& event) { OnBeat(static_cast<int>(event.kind), m_sourceTime); });
}

std::shared_ptr<TrackLevelVersion> BeatChartSession::Start(AudioClipPtr clip, int difficulty) {
  Stop();
  m_clip = std::move(clip);
  m_generator.Start(difficulty, m_clip ? static_cast<float>(m_clip->Length()) : std::numeric_limits<float>::infinity());
  m_chart = std::make_shared<TrackLevelVersion>();
  m_sourceTime = 0.0f;
  if (m_clip) {
    m_detector.SetSettings(BeatNoteGenerator::DetectorSettings(difficulty, m_settings));
    const AudioClip* source = m_clip.get();
    m_detector.Start([source](std::int64_t first, std::span<float> out) { return source->ReadMonoFrames(first, out); },
                     m_clip->Frequency());
  }
  return m_chart;
}

void BeatChartSession::Stop() { m_detector.Stop(); }

void BeatChartSession::Update(float sourceTime) {
  m_sourceTime = sourceTime;
  m_detector.Update(sourceTime);
}

void BeatChartSession::OnBeat(int kind, float sourceTime) {
  if (!m_chart) return;
  m_generator.OnBeat(kind, [sourceTime] { return sourceTime; },
                     [this](const GeneratedNote& note) { m_chart->AddNote(OfflineAnalysis::ToNoteData(note, m_normalType)); });
}

float BeatChartSession::Progress(float sourceTime, float secondsInTheFuture) {
  if (!(secondsInTheFuture > 0.0f)) return 1.0f;
  return std::clamp(sourceTime / secondsInTheFuture, 0.0f, 1.0f);
}

bool BeatChartSession::IsReadyToPlay(float sourceTime, float secondsInTheFuture) {
  return !(sourceTime < secondsInTheFuture / 2.0f);
}

}  // namespace sqg
