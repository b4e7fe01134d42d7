/*
 * Turns detector events into the notes of one chart, which the caller shares and sees grow. Start
 * is Resume with an empty chart; Update moves the detector on, and its callback leads through
 * OnBeat to the note generator. Source times count from the clip's start, detector times from
 * m_startAt.
 */
#include "songs/analysis/BeatChartSession.hpp"

#include <algorithm>
#include <limits>

#include "songs/analysis/OfflineAnalysis.hpp"

namespace sqg {

BeatChartSession::BeatChartSession(TextRecord normalType, std::uint32_t seed,
                                   BeatDetector::Settings detector)
    : m_normalType(std::move(normalType)), m_settings(detector), m_generator(seed) {
  m_detector.SetCallback(
      [this](const BeatEvent& event) { OnBeat(static_cast<int>(event.kind), m_sourceTime); });
}

std::shared_ptr<TrackLevelVersion> BeatChartSession::Start(AudioClipPtr clip, int difficulty) {
  return Resume(std::move(clip), difficulty, TrackLevelVersion{}, 0.0, 0.0);
}

std::shared_ptr<TrackLevelVersion> BeatChartSession::Resume(AudioClipPtr clip, int difficulty,
                                                            TrackLevelVersion kept,
                                                            double analysedUntil, double startAt) {
  // Drops the detector's reader, which holds a raw pointer to the old clip, before m_clip lets go
  // of that clip.
  Stop();
  m_clip = std::move(clip);
  m_generator.Start(difficulty, m_clip ? static_cast<float>(m_clip->Length())
                                       : std::numeric_limits<float>::infinity());
  // Follower identifiers count too: heads 7 and 9 with a follower 10 give a lastId of 10.
  if (!kept.Notes.empty()) {
    float lastTime = 0.0f;
    int lastId = -1;
    for (const auto& head : kept.Notes) {
      lastTime = std::max(lastTime, head->time);
      lastId = std::max(lastId, head->id);
      for (const auto& follower : head->GetChildsInOrder()) lastId = std::max(lastId, follower->id);
    }
    m_generator.ContinueAfter(lastTime, lastId);
  }
  m_chart = std::make_shared<TrackLevelVersion>(std::move(kept));
  m_keepBefore = static_cast<float>(analysedUntil);
  m_startAt = static_cast<float>(std::clamp(startAt, 0.0, analysedUntil));
  m_sourceTime = m_startAt;
  if (m_clip) {
    m_detector.SetSettings(BeatNoteGenerator::DetectorSettings(difficulty, m_settings));
    const AudioClip* source = m_clip.get();
    // The detector counts frames from zero; resuming at 28 s in a 44100 Hz clip shifts its reads
    // by 1234800 frames.
    const auto offset =
        static_cast<std::int64_t>(static_cast<double>(m_startAt) * m_clip->Frequency());
    m_detector.Start(
        [source, offset](std::int64_t first, std::span<float> out) {
          return source->ReadMonoFrames(first + offset, out);
        },
        m_clip->Frequency());
  }
  return m_chart;
}

void BeatChartSession::Stop() {
  m_detector.Stop();
}

void BeatChartSession::Update(float sourceTime) {
  // Stored first, as the callback fired inside the detector's Update reads it.
  m_sourceTime = sourceTime;
  m_detector.Update(sourceTime - m_startAt);
}

void BeatChartSession::OnBeat(int kind, float sourceTime) {
  // With a chart kept up to 30 s, events at 29.5 or 30 s are dropped and later ones can add notes.
  if (!m_chart || sourceTime <= m_keepBefore) return;
  m_generator.OnBeat(
      kind, [sourceTime] { return sourceTime; },
      [this](const GeneratedNote& note) {
        m_chart->AddNote(OfflineAnalysis::ToNoteData(note, m_normalType));
      });
}

float BeatChartSession::Progress(float sourceTime, float secondsInTheFuture) {
  // A look-ahead of zero counts as finished, which also avoids dividing by it.
  if (!(secondsInTheFuture > 0.0f)) return 1.0f;
  return std::clamp(sourceTime / secondsInTheFuture, 0.0f, 1.0f);
}

bool BeatChartSession::IsReadyToPlay(float sourceTime, float secondsInTheFuture) {
  return !(sourceTime < secondsInTheFuture / 2.0f);
}

}  // namespace sqg
