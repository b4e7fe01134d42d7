#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "songs/analysis/BeatChartSession.hpp"
#include "songs/analysis/GeneratedChartStore.hpp"
#include "songs/catalogue/ILocalChartGenerator.hpp"
#include "songs/catalogue/TrackListInfo.hpp"

namespace sqg {

class AsyncProcessor;
class AudioSource;
class IAsyncManager;

// Generates the chart of a local song while the song plays on a source of
// its own, ahead of the music the player hears. One exists for the whole run
// (its object survives scene changes). The beat detector follows the
// analysis source every frame and each accepted beat appends one or two
// notes to the chart returned by StartAnalysis. Until half of the spawner's
// look-ahead has been analysed it reports itself as a pending start-up
// component, so the play scene is not opened before notes exist. With a
// chart store, each chart is kept when its analysis stops and a later start
// of the same audio and difficulty goes on from where the kept one ends (or
// takes it whole, with nothing to wait for, once the song was analysed to
// its end).
class AnalyzerBridge : public BaseComponent, public IAsyncComponent, public ILocalChartGenerator {
 public:
  static constexpr const char* COMPONENT_NAME = "AnalyzerBridge";

  // `audioSource` is the analysis source of the object template; it must be
  // muted or routed nowhere there. `seed` seeds the string choices.
  explicit AnalyzerBridge(AudioSource* audioSource, std::uint32_t seed = 1);
  // The same with a source the generator keeps for its whole life (the
  // framework's generator, whose muted source is made with it).
  AnalyzerBridge(std::unique_ptr<AudioSource> ownedSource, std::uint32_t seed);
  ~AnalyzerBridge() override;

  void Construct(AsyncProcessor* asyncProcessor, IAsyncManager* asyncManager);
  using Injections = di::Inject<&BaseComponent::Construct, &AnalyzerBridge::Construct>;

  std::shared_ptr<TrackLevelVersion> StartAnalysis(const TrackListInfo& track,
                                                   AudioClipPtr clipToAnalyze,
                                                   int difficulty) override;
  void StopAudioAnalysis() override;
  int GetTotalStarNotes() const override { return 0; }

  // Where charts are kept across plays and runs; none: every start is new.
  void KeepChartsIn(GeneratedChartStore store) { m_store.emplace(std::move(store)); }
  // Seconds before the kept end a resumed analysis starts, so the detector's
  // running averages have settled when the new notes begin.
  static constexpr double kResumeLeadSeconds = 2.0;

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  float Progress() const override { return m_progress; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

  // The beat detector's callback.
  void MyCallbackEventHandler(const BeatEvent& eventInfo);

  const std::optional<TrackListInfo>& TrackInfo() const { return m_trackListInfo; }
  int Difficulty() const { return m_Difficulty; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine CO_FireStartAsync();
  void FireStopAsync();
  float SourceTime() const;
  bool AnalysisSourcePlaying() const;
  // The audio file's hash (cached per path, size and time of change).
  std::optional<std::string> AudioHashOf(const TrackListInfo& track);
  void KeepChart(bool complete);

  std::unique_ptr<AudioSource> m_ownedSource;
  AudioSource* audioSource;
  AsyncProcessor* m_asyncProcessor = nullptr;
  IAsyncManager* m_asyncManager = nullptr;
  int m_Difficulty = 0;
  std::optional<TrackListInfo> m_trackListInfo;
  AudioClipPtr m_clip;
  std::optional<GeneratedChartStore> m_store;
  // The kept chart's key while an analysis may still add to it.
  std::optional<std::string> m_audioHash;
  bool m_unkeptNotes = false;
  struct HashedFile {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    std::string hash;
  };
  std::optional<HashedFile> m_lastHashed;
  std::unique_ptr<BeatChartSession> m_session;
  std::uint32_t m_seed;
  bool m_isLoaded = true;
  bool m_registered = false;
  float m_progress = 0.0f;
  Signal<IAsyncComponent&> m_onLoaded;
  RoutineHandle m_startRoutine;
  Subscription m_sceneUnloaded;
};

}  // namespace sqg
