/*
 * Plays a song on a separate analysis source and lets a BeatChartSession turn it into notes frame
 * by frame. StartAnalysis ends the previous run, then either returns a finished kept chart or
 * starts the session, the source and a start-up coroutine. Update passes the source's time to the
 * session, while the coroutine holds back the loaded state until enough is analysed. Awake has to
 * run before StartAnalysis, since it makes the session. m_audioHash, m_Difficulty and
 * m_unkeptNotes decide whether and under which key a chart is stored when a run ends.
 */
#include "songs/analysis/AnalyzerBridge.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/net/FileUrl.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/scenes/IAsyncManager.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

namespace {
constexpr const char* kPlayScene = Consts::Scenes::GameScene;
}  // namespace

AnalyzerBridge::AnalyzerBridge(AudioSource* source, std::uint32_t seed)
    : audioSource(source), m_seed(seed) {}

// m_ownedSource is declared before audioSource, so it is already filled when get() is called;
// swapping the two members would read it before it is built.
AnalyzerBridge::AnalyzerBridge(std::unique_ptr<AudioSource> ownedSource, std::uint32_t seed)
    : m_ownedSource(std::move(ownedSource)), audioSource(m_ownedSource.get()), m_seed(seed) {}

AnalyzerBridge::~AnalyzerBridge() = default;

void AnalyzerBridge::Construct(AsyncProcessor* asyncProcessor, IAsyncManager* asyncManager) {
  m_asyncProcessor = asyncProcessor;
  m_asyncManager = asyncManager;
}

void AnalyzerBridge::Awake() {
  Log("AnalyzerBridge Awake");
  GetWorld().DontDestroyOnLoad(GetGameObject());
  m_session = std::make_unique<BeatChartSession>(m_configurator->NoteNormal(), m_seed);
  // Leaving the play scene ends the analysis: a replay from the results
  // plays the chart as far as it was made, and the next song starts anew.
  m_sceneUnloaded = GetWorld().Scenes().SceneUnloaded().Subscribe([this](Scene& scene) {
    if (scene.Name() == kPlayScene) StopAudioAnalysis();
  });
}

void AnalyzerBridge::OnDestroy() {
  m_sceneUnloaded.Reset();
  StopAudioAnalysis();
}

std::shared_ptr<TrackLevelVersion> AnalyzerBridge::StartAnalysis(const TrackListInfo& track,
                                                                 AudioClipPtr clipToAnalyze,
                                                                 int difficulty) {
  // Must come before the members below change: stopping may store the previous chart, and
  // KeepChart takes its key from the old m_Difficulty and m_audioHash.
  StopAudioAnalysis();
  m_Difficulty = difficulty;
  m_trackListInfo = track;
  if (!clipToAnalyze || !audioSource || !m_session)
    throw std::invalid_argument("TrackListInfo or AudioClip is null");
  m_clip = clipToAnalyze;
  // Set only when there is a store, so a filled m_audioHash also guards the use of m_store in the
  // lookup below.
  m_audioHash = m_store ? AudioHashOf(track) : std::nullopt;
  std::optional<GeneratedChartStore::Kept> kept;
  if (m_audioHash) kept = m_store->Find(*m_audioHash, difficulty);
  if (kept && kept->complete) {
    // The whole song was analysed on an earlier play: nothing to wait for.
    Log(fmt::format("Kept chart of {} taken whole", track.internalCode));
    m_audioHash.reset();
    m_isLoaded = true;
    return std::make_shared<TrackLevelVersion>(std::move(kept->chart));
  }
  std::shared_ptr<TrackLevelVersion> chart;
  double startAt = 0.0;
  if (kept) {
    // A chart kept up to 30 s resumes at 28 s; one kept up to 1.5 s is clamped to 0 and needs no
    // seek.
    startAt = std::max(0.0, kept->analysedUntil - kResumeLeadSeconds);
    Log(fmt::format("Kept chart of {} goes on from {:.1f} s", track.internalCode,
                    kept->analysedUntil));
    chart = m_session->Resume(clipToAnalyze, difficulty, std::move(kept->chart),
                              kept->analysedUntil, startAt);
  } else {
    chart = m_session->Start(clipToAnalyze, difficulty);
  }
  m_unkeptNotes = m_audioHash.has_value();
  audioSource->SetClip(clipToAnalyze);
  audioSource->Play();
  // The source has to start where the session was told it would, because the session subtracts
  // startAt from the source's time.
  if (startAt > 0.0) audioSource->SetTime(startAt);
  m_startRoutine = StartCoroutine(CO_FireStartAsync());
  return chart;
}

void AnalyzerBridge::StopAudioAnalysis() {
  FireStopAsync();
  // Stopping ends only the detector; the chart and AnalysedUntil stay readable, which KeepChart
  // relies on.
  if (m_session) m_session->Stop();
  if (m_unkeptNotes) KeepChart(false);
  if (audioSource) audioSource->Stop();
}

void AnalyzerBridge::KeepChart(bool complete) {
  // Cleared first so that one run is stored at most once: after Update has kept a chart as
  // complete, a later StopAudioAnalysis cannot overwrite it as partial.
  m_unkeptNotes = false;
  if (!m_store || !m_audioHash || !m_session || !m_session->Chart()) return;
  m_store->Keep(*m_audioHash, m_Difficulty, *m_session->Chart(), m_session->AnalysedUntil(),
                complete);
}

// Gives nothing when the file cannot be examined, as with a file URL that does not resolve and
// leaves an empty path; the chart is then made but not kept. A failed hash is not cached, so the
// next start tries again.
std::optional<std::string> AnalyzerBridge::AudioHashOf(const TrackListInfo& track) {
  std::string path = track.fileName.empty() ? track.trackData.Song : track.fileName;
  if (FileUrl::IsFileUrl(path))
    path = FileUrl::Resolve(path).value_or(std::filesystem::path{}).string();
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto changed = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  if (m_lastHashed && m_lastHashed->path == path && m_lastHashed->size == size &&
      m_lastHashed->changed == changed) {
    return m_lastHashed->hash;
  }
  auto hash = GeneratedChartStore::HashOfFile(path);
  if (hash) m_lastHashed = HashedFile{path, size, changed, *hash};
  return hash;
}

void AnalyzerBridge::FireStopAsync() {
  m_isLoaded = false;
  if (m_startRoutine.IsValid()) StopCoroutine(m_startRoutine);
  m_startRoutine = {};
  if (m_registered && m_asyncManager) m_asyncManager->RemoveAsyncComponent(*this);
  m_registered = false;
}

void AnalyzerBridge::AddMeToTheManager(IAsyncManager& asyncManager) {
  m_asyncManager = &asyncManager;
  asyncManager.AddAsyncComponent(*this);
  m_registered = true;
}

float AnalyzerBridge::SourceTime() const {
  return audioSource ? static_cast<float>(audioSource->Time()) : 0.0f;
}

// With a look-ahead of 4 s the wait ends once the source reaches 2 s. A resumed chart whose source
// starts at 28 s is already past that mark and does not wait.
Routine AnalyzerBridge::CO_FireStartAsync() {
  Log("CO_FireStartAsync");
  m_isLoaded = false;
  if (m_asyncManager) AddMeToTheManager(*m_asyncManager);
  const float lookAhead = m_configurator->SecondsInTheFutureToSpawnNotes();
  // A clip shorter than half the look-ahead ends first: then its whole
  // chart is made and nothing more will come.
  while (!BeatChartSession::IsReadyToPlay(SourceTime(), lookAhead) && AnalysisSourcePlaying()) {
    m_progress = BeatChartSession::Progress(SourceTime(), lookAhead);
    co_await NextFrame();
  }
  Log("CO_FireStartAsync 2");
  m_isLoaded = true;
  m_onLoaded.Raise(*this);
}

void AnalyzerBridge::Update() {
  // The detector's per-frame work; events are raised from inside it.
  if (!m_session || !m_session->IsRunning() || audioSource == nullptr) return;
  if (AnalysisSourcePlaying()) {
    m_session->Update(SourceTime());
  } else if (m_clip) {
    // The clip ended since the last frame: its last moments are analysed,
    // then nothing more comes and the chart is kept whole.
    m_session->Update(static_cast<float>(m_clip->Length()));
    // IsRunning turns false here, so this end-of-clip branch runs once per analysis.
    m_session->Stop();
    if (m_unkeptNotes) KeepChart(true);
  }
}

bool AnalyzerBridge::AnalysisSourcePlaying() const {
  return audioSource != nullptr && audioSource->IsPlaying();
}

void AnalyzerBridge::MyCallbackEventHandler(const BeatEvent& eventInfo) {
  if (m_session) m_session->OnBeat(static_cast<int>(eventInfo.kind), SourceTime());
}

}  // namespace sqg
