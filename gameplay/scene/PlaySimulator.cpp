/*
 * Plays a whole chart without a screen, on a silent clip, and reports the result as JSON. Run sets
 * up a session and a PlayWorld, then repeats one cycle until the flow has an outcome: deliver the
 * inputs that are due, play a frame, answer a continue offer if one is shown. An optional trace
 * listens to the scene's events and stamps them with the track time. ParseInputs makes the input
 * list and ChartEnd gives the default length. The report is read while the play still exists.
 */
#include "gameplay/scene/PlaySimulator.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/hud/IContinuePopupController.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/scene/PlayWorld.hpp"
#include "gameplay/scoring/ComboCountContainer.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

namespace {

using json = nlohmann::json;
// Samples per second of the silent clip. Silence needs no sound quality, so a low rate keeps the
// clip small.
constexpr int kSilenceRate = 1000;
// Added after the last note when the caller gives no length, so the song does not stop right on
// that note.
constexpr double kTailSeconds = 2.0;
// Extra play time allowed past the song's length before Run gives up.
constexpr double kGraceSeconds = 60.0;

// The words must match exactly, in lower case. The index serves just the error text, so that the
// faulty entry can be found in the list.
PlaySimulator::InputEvent::Action ParseAction(const std::string& text, std::size_t index) {
  using Action = PlaySimulator::InputEvent::Action;
  if (text == "down") return Action::Down;
  if (text == "up") return Action::Up;
  if (text == "enter") return Action::Enter;
  if (text == "leave") return Action::Leave;
  if (text == "back") return Action::Back;
  throw std::invalid_argument("Input " + std::to_string(index) + ": unknown action \"" + text +
                              "\"");
}

// Makes a mono clip of zero samples, rounded to the nearest one: 7.1 s gives 7100. A negative
// length gives an empty clip.
std::shared_ptr<AudioClip> SilentClip(double seconds) {
  const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSilenceRate)));
  return std::make_shared<AudioClip>("silence", kSilenceRate, 1,
                                     std::vector<std::int16_t>(frames, 0));
}

// The switch has no default, so a compiler can warn when a new state is added. The empty text is
// for a value outside the three states.
const char* EndStateName(GameEngine::EndGameStates state) {
  switch (state) {
    case GameEngine::EndGameStates::WIN:
      return "WIN";
    case GameEngine::EndGameStates::LOSE:
      return "LOSE";
    case GameEngine::EndGameStates::CONTINUE:
      return "CONTINUE";
  }
  return "";
}

// Records every event of the scene with its payload and the track time.
class EventTrace {
 public:
  // The handlers capture this object, and it refers to the scene's music player and the caller's
  // event list. It must therefore not be moved or outlive either; Run builds it in place, after
  // both.
  EventTrace(GameScene& scene, json& events) : m_events(events), m_music(scene.GetMusicPlayer()) {
    GameEngine& engine = scene.Engine();
    m_subscriptions.push_back(engine.OnNoteMiss().Subscribe([this] { Add("OnNoteMiss"); }));
    m_subscriptions.push_back(engine.OnProgressChange().Subscribe([this](int v) {
      Add("OnProgressChange", {{"percent", v}});
    }));
    m_subscriptions.push_back(engine.OnScoreChange().Subscribe([this](int v) {
      Add("OnScoreChange", {{"score", v}});
    }));
    m_subscriptions.push_back(engine.OnManiaChange().Subscribe([this](int v) {
      Add("OnManiaChange", {{"life", v}});
    }));
    m_subscriptions.push_back(engine.OnShowCombo().Subscribe([this](int c, int g) {
      Add("OnShowCombo", {{"combo", c}, {"grade", g}});
    }));
    m_subscriptions.push_back(engine.OnGameStart().Subscribe([this] { Add("OnGameStart"); }));
    m_subscriptions.push_back(engine.OnGameReset().Subscribe([this] { Add("OnGameReset"); }));
    m_subscriptions.push_back(engine.OnEffectRequested().Subscribe([this](const NoteData& n) {
      Add("OnEffectRequested", {{"note", n.id}});
    }));
    m_subscriptions.push_back(engine.OnEffectEndRequested().Subscribe([this](const NoteData& n) {
      Add("OnEffectEndRequested", {{"note", n.id}});
    }));
    m_subscriptions.push_back(engine.OnGameEnd().Subscribe([this](GameEngine::EndGameStates s) {
      Add("OnGameEnd", {{"state", EndStateName(s)}});
    }));
    SpecialModeController& special = scene.SpecialMode();
    m_subscriptions.push_back(
        special.OnSpecialModeActivated().Subscribe([this] { Add("OnSpecialModeActivated"); }));
    m_subscriptions.push_back(
        special.OnSpecialModeEnd().Subscribe([this] { Add("OnSpecialModeEnd"); }));
    m_subscriptions.push_back(special.OnLastStarNoteTimeReached().Subscribe(
        [this] { Add("OnLastStarNoteTimeReached"); }));
    m_subscriptions.push_back(special.OnValueChange().Subscribe([this](float v) {
      // JSON has no numbers for NaN or infinity, and the library would write null for them. They
      // are recorded as text instead, so the trace still shows which one it was.
      Add("OnValueChange",
          {{"charge", std::isfinite(v) ? json(v) : json(std::isnan(v) ? "NaN" : "Infinity")}});
    }));
    GameInputChecker& checker = scene.InputChecker();
    m_subscriptions.push_back(
        checker.OnPressdownMiss().Subscribe([this] { Add("OnPressdownMiss"); }));
    m_subscriptions.push_back(checker.OnLargeReleased().Subscribe([this](const NoteData& n) {
      Add("OnLargeReleased", {{"note", n.id}});
    }));
  }

 private:
  // The payload is taken by value and completed here. A combo event, for example, ends up with the
  // keys combo, grade, event and t, where t is the track time at the moment the event is raised.
  void Add(const char* name, json payload = json::object()) {
    payload["event"] = name;
    payload["t"] = m_music.time();
    m_events.push_back(std::move(payload));
  }

  json& m_events;
  MusicPlayer& m_music;
  std::vector<Subscription> m_subscriptions;
};

// Turns one scripted input into the matching pointer call on its string. Back concerns no string,
// so the field is ignored there.
void Deliver(PlayWorld& play, const PlaySimulator::InputEvent& input) {
  using Action = PlaySimulator::InputEvent::Action;
  switch (input.action) {
    case Action::Down:
      play.Press(PlayWorld::Pointer::Down, input.string);
      break;
    case Action::Up:
      play.Press(PlayWorld::Pointer::Up, input.string);
      break;
    case Action::Enter:
      play.Press(PlayWorld::Pointer::Enter, input.string);
      break;
    case Action::Leave:
      play.Press(PlayWorld::Pointer::Leave, input.string);
      break;
    case Action::Back:
      play.Back();
      break;
  }
}

// The continue offer as the HUD shows it, answered by the run's choice once
// the frame that raised it is over (the player sees it, then taps).
class ScriptedContinueOffer final : public IContinuePopupController {
 public:
  const Action& OnContinueEnded() const override { return m_ended; }
  // Keeps the callback for the click methods below. Setting it again replaces the earlier one.
  void OnContinueEnded(Action action) override { m_ended = std::move(action); }
  const Action& OnContinueBuyed() const override { return m_buyed; }
  void OnContinueBuyed(Action action) override { m_buyed = std::move(action); }
  // Showing, counting and hiding do nothing, since there is no picture and no countdown: Run
  // answers by calling a click method itself.
  void Show() override {}
  void StartCounting() override {}
  void Hide() override {}
  void CompletedHidded() override {}
  void btnNo_Click() override {
    // An unset callback is skipped, as calling an empty std::function would throw.
    if (m_ended) m_ended();
  }
  void btnYes_Click() override {
    if (m_buyed) m_buyed();
  }

 private:
  Action m_ended;
  Action m_buyed;
};

}  // namespace

// Reads the list in the order given and does not sort it. An empty array gives no inputs. Text
// that is not JSON at all fails with the library's own parse error, while wrong entries throw
// std::invalid_argument with their index.
std::vector<PlaySimulator::InputEvent> PlaySimulator::ParseInputs(std::string_view jsonText) {
  const json document = json::parse(jsonText);
  if (!document.is_array()) throw std::invalid_argument("The inputs must be a JSON array");
  std::vector<InputEvent> inputs;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const json& entry = document[i];
    if (!entry.is_object() || !entry.contains("t") || !entry["t"].is_number() ||
        !entry.contains("action") || !entry["action"].is_string()) {
      throw std::invalid_argument("Input " + std::to_string(i) +
                                  ": needs a number \"t\" and an \"action\"");
    }
    InputEvent event;
    event.t = entry["t"].get<double>();
    event.action = ParseAction(entry["action"].get<std::string>(), i);
    // Back needs no string, so the event keeps its default there. The other actions must name one
    // of the three strings, 0 to 2.
    if (event.action != InputEvent::Action::Back) {
      if (!entry.contains("string") || !entry["string"].is_number_integer()) {
        throw std::invalid_argument("Input " + std::to_string(i) + ": needs a \"string\" 0..2");
      }
      event.string = entry["string"].get<int>();
      if (event.string < 0 || event.string > 2) {
        throw std::invalid_argument("Input " + std::to_string(i) + ": string out of range 0..2");
      }
    }
    inputs.push_back(event);
  }
  return inputs;
}

// Follows each head note down its chain of children, because the end of a chain may be later than
// any head. A hold counts to its release: one at 3.9 s lasting 0.8 s ends at 4.7 s. Negative
// durations count as 0, and a chart without notes ends at 0.
double PlaySimulator::ChartEnd(const TrackLevelVersion& chart) {
  double end = 0.0;
  for (const auto& head : chart.Notes) {
    for (const NoteData* n = head.get(); n != nullptr; n = n->NoteChild.get()) {
      end = std::max(end, static_cast<double>(n->time) + std::max(0.0F, n->duration));
    }
  }
  return end;
}

nlohmann::ordered_json PlaySimulator::Run(IGameConfig& config,
                                          std::shared_ptr<TrackLevelVersion> chart,
                                          const Options& options) {
  if (!chart) throw std::invalid_argument("No chart to play");
  // Written as a negation so that NaN is turned down too, which a test for fps <= 0 would let
  // through.
  if (!(options.fps > 0.0)) throw std::invalid_argument("The frame rate must be above 0");
  // A given length is taken as it is, even when it is shorter than the chart.
  const double length = options.length.value_or(ChartEnd(*chart) + kTailSeconds);

  SessionData session;
  session.trackLevelVersion = chart;
  session.clipSongSelected = SilentClip(length);
  session.gameType = GameTypes::Classic;

  // Declared before the play world, which gets a pointer to it, so that it is destroyed after that
  // world.
  ScriptedContinueOffer continueOffer;
  PlayWorld::Options worldOptions;
  worldOptions.fps = options.fps;
  worldOptions.settings.speedSlider = options.speedSlider;
  worldOptions.settings.effectsEnabled = options.effectsEnabled;
  worldOptions.continuePopup = &continueOffer;
  PlayWorld play(config, session, worldOptions);
  GameScene* scene = &play.Play();

  json events = json::array();
  // Declared after the play and the event list, so it is destroyed first and its subscriptions go
  // while the scene still exists.
  std::optional<EventTrace> trace;
  if (options.trace) trace.emplace(*scene, events);
  if (options.attachPlayer) options.attachPlayer(*scene);

  // An upper limit in frames, rounded up: a 10 s song at 60 frames per second may take (10 + 60) *
  // 60 = 4200. Without it a play that never reaches an outcome would loop for ever.
  const auto maxFrames =
      static_cast<std::int64_t>(std::ceil((length + kGraceSeconds) * options.fps));
  std::size_t nextInput = 0;
  std::int64_t frames = 0;
  PlayFlowController& flow = scene->Flow();
  while (flow.GetOutcome() == PlayFlowController::Outcome::None) {
    if (frames >= maxFrames) {
      throw std::runtime_error("The play did not end within " + std::to_string(maxFrames) +
                               " frames");
    }
    // Inputs due by the track time the frame starts with.
    const double trackTime = scene->GetMusicPlayer().time();
    // Only the next input is looked at, so the list should be in time order: an early one placed
    // behind a later one waits for it. Several due inputs go into the same frame in list order,
    // and an input at 1.5 s is given to the first frame that starts at 1.5 s or after.
    while (nextInput < options.inputs.size() && trackTime >= options.inputs[nextInput].t) {
      Deliver(play, options.inputs[nextInput++]);
    }
    play.Frame();
    ++frames;
    // Asked after the frame, so the answer is not given from inside the step that raised the
    // offer. The loop then checks the outcome again.
    if (flow.ContinueOfferShown()) {
      if (options.continueChoice == ContinueChoice::Accept) {
        continueOffer.btnYes_Click();
      } else {
        continueOffer.btnNo_Click();
      }
    }
  }

  GameEngine& engine = scene->Engine();
  nlohmann::ordered_json out;
  // Each outcome other than LevelWon is reported as lost.
  const bool won = flow.GetOutcome() == PlayFlowController::Outcome::LevelWon;
  out["result"] = won ? "won" : "lost";
  // For a win the numbers come from the session record. For a loss they are worked out below from
  // the engine and the counters, under the same keys, so readers need not tell the two apart.
  if (won) {
    out["score"] = session.songWinScore;
    out["maxCombo"] = session.MaxCombo;
    out["hitrate"] = session.Hitrate;
    out["stars"] = session.songWinStars;
    out["comboStats"] = session.ComboStats;
    out["coins"] = session.songWinCoins;
  } else {
    const int countable = chart->CountableNotes();
    // The same rate a won song gets, a chart without countable notes included.
    const double rate =
        countable > 0 ? static_cast<double>(countable - engine.NotesMisses()) / countable * 100.0
                      : (engine.NotesMisses() == 0 ? 100.0 : 0.0);
    std::vector<int> stats = scene->Combo().GetNoteHits();
    // The misses go last, after the hit counts, in a copy that leaves the combo counter unchanged.
    stats.push_back(engine.NotesMisses());
    out["score"] = scene->Score().GetScore();
    out["maxCombo"] = scene->Combo().GetBestCombo();
    // Cut down to a whole percent, not rounded: 2 of 3 notes is 66.67 and gives 66.
    out["hitrate"] = static_cast<float>(static_cast<int>(rate));
    out["stars"] = 0;
    out["comboStats"] = stats;
    out["coins"] = 0;
  }
  out["notesHitted"] = engine.NotesHitted();
  out["notesMisses"] = engine.NotesMisses();
  out["life"] = engine.Mania();
  out["trackTime"] = scene->GetMusicPlayer().time();
  out["frames"] = frames;
  // The trace uses the plain JSON type, which sorts its keys, and the report the ordered one.
  // Going through text converts between them, and the key "events" appears just when a trace was
  // asked for.
  if (options.trace) out["events"] = nlohmann::ordered_json::parse(events.dump());
  return out;
}

}  // namespace sqg
