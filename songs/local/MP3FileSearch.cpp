/*
 * Searches the device for songs in a coroutine that asks the bridge for paths, has a worker thread
 * read the tags, then adds the songs on the main thread in slices. Each Execute makes its own run,
 * shared by the coroutine and the state, and IsRunning and Progress follow the latest one. The
 * main thread changes the lists and save data; the worker only fills the run's map and counters.
 * Destroying the search cancels the latest run and silences its outcome.
 */
#include "songs/local/MP3FileSearch.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <set>
#include <span>
#include <thread>

#include "framework/save/LocalSongSaveData.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "songs/catalogue/PlaylistManager.hpp"
#include "songs/local/LocalSongDataBase.hpp"
#include "songs/local/Mp3Filter.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

namespace {

constexpr std::size_t kSongsAppliedPerFrame = 100;

// One search: the tag reading of its new files runs on a worker of its own.
struct SearchRun {
  // Borrowed pointers: the services must outlive the run, including its worker.
  LocalSongDataBase* localSongDataBase = nullptr;
  INativeBridge* nativeBridge = nullptr;
  PlaylistManager* playlistManager = nullptr;

  std::optional<std::vector<std::string>> bridgePaths;  // set on the main thread
  std::map<std::string, LocalSongSaveData> read;  // by the worker, then read on the main thread
  // Atomic because Progress reads the counters while the worker is still writing them.
  std::atomic<std::size_t> readCount{0};
  std::atomic<std::size_t> toRead{0};
  std::size_t applied = 0;  // main thread only
  std::size_t toApply = 0;
  std::atomic<bool> readingDone{false};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  std::thread worker;

  ~SearchRun() {
    // The worker uses this object, so it must end before the members go, and destroying a joinable
    // thread would terminate the program. Cancelling first limits the wait to about the file being
    // read.
    cancel = true;
    if (worker.joinable()) worker.join();
  }

  // Reads the tags of every path the save data does not hold yet.
  void StartReading(std::vector<std::string> paths, std::set<std::string> known) {
    worker = std::thread([this, paths = std::move(paths), known = std::move(known)] {
      const ITagReader& tags = localSongDataBase->TagReaderInUse();
      std::vector<std::string> fresh;
      // No log is passed on this thread; the main thread filters the same paths again through
      // FilterSearch, which does log.
      for (const auto& path : Mp3Filter::Filter(paths)) {
        if (!known.contains(path)) fresh.push_back(path);
      }
      // Set before the first file is read, so that Progress has its divisor.
      toRead = fresh.size();
      for (const auto& path : fresh) {
        if (cancel) break;
        // A repeated path keeps its first record but is still counted, so readCount can reach
        // toRead.
        read.emplace(path, LocalSongSaveData(path, tags));
        ++readCount;
      }
      // The last step of the worker. The release pairs with the acquire in the coroutine's wait,
      // so the filled map is visible once the flag is seen.
      readingDone.store(true, std::memory_order_release);
    });
  }
};

}  // namespace

// Shared with the coroutine, which may outlast the MP3FileSearch; owner is null from then on.
struct MP3FileSearch::State {
  MP3FileSearch* owner = nullptr;
  std::shared_ptr<SearchRun> latest;
};

namespace {

void Finish(const std::shared_ptr<MP3FileSearch::State>& state, SearchRun& run,
            const MP3HandlerOutcome& outcome);

Routine Co_Search(std::shared_ptr<MP3FileSearch::State> state, std::shared_ptr<SearchRun> run) {
  co_await NextFrame();
  try {
    run->nativeBridge->GetMp3FilesAsync(
        [weak = std::weak_ptr<SearchRun>(run)](std::vector<std::string> paths) {
          // The bridge's callback holds the run weakly, so a kept callback does not keep the run
          // alive and an answer after its end is dropped.
          if (auto alive = weak.lock()) alive->bridgePaths = std::move(paths);
        });
  } catch (const std::exception&) {
    Finish(state, *run, {});
    co_return;
  }
  // The waits look at the run through a plain pointer: the routine's own
  // parameter keeps it alive for as long as the wait exists.
  SearchRun* const current = run.get();
  // Cancel ends the wait too; otherwise a bridge that never answers would hold the coroutine and
  // its run.
  co_await WaitUntil([current] { return current->bridgePaths.has_value() || current->cancel; });
  if (run->cancel) co_return;

  const auto known = run->localSongDataBase->KnownPaths();
  // The known paths are copied on the main thread, so the worker never has to read the save data
  // while it may change.
  run->StartReading(*run->bridgePaths, std::set<std::string>(known.begin(), known.end()));
  co_await WaitUntil([current] { return current->readingDone.load(std::memory_order_acquire); });
  // Short, since the flag is the worker's last step. After it no other thread touches the map.
  if (run->worker.joinable()) run->worker.join();
  if (run->cancel) co_return;

  // Applied a slice per frame: a first search may bring thousands of songs,
  // and the save data and playlist look each one up.
  std::vector<std::string> filtered;
  try {
    filtered = run->localSongDataBase->FilterSearch(*run->bridgePaths);
  } catch (const std::exception&) {
    Finish(state, *run, {});
    co_return;
  }
  run->toApply = filtered.size();
  for (std::size_t begin = 0; begin < filtered.size(); begin += kSongsAppliedPerFrame) {
    // The first slice needs no wait: 250 songs go in as 100, 100 and 50, with two waits between
    // them.
    if (begin > 0) co_await NextFrame();
    if (run->cancel) co_return;
    try {
      const std::size_t count = std::min(kSongsAppliedPerFrame, filtered.size() - begin);
      for (const auto& info : run->localSongDataBase->AddSearchedSongs(
               std::span<const std::string>(filtered).subspan(begin, count), run->read)) {
        run->playlistManager->AddTrack(info);
      }
      run->applied += count;
    } catch (const std::exception&) {
      // Songs from earlier slices stay in the lists, but the search is reported as failed and
      // FinishSearch is not called.
      Finish(state, *run, {});
      co_return;
    }
  }
  // Finish is called after the try block, so an exception from a listener is not mistaken for a
  // failed save.
  bool applied = false;
  try {
    run->localSongDataBase->FinishSearch();
    applied = true;
  } catch (const std::exception&) {
  }
  Finish(state, *run, applied ? MP3HandlerOutcome{run->bridgePaths, nullptr} : MP3HandlerOutcome{});
}

void Finish(const std::shared_ptr<MP3FileSearch::State>& state, SearchRun& run,
            const MP3HandlerOutcome& outcome) {
  // Set before the event, so a listener of the latest run already finds IsRunning false and
  // Progress at 1.
  run.finished = true;
  if (state->owner != nullptr) state->owner->OnComplete().Raise(outcome);
}

}  // namespace

MP3FileSearch::MP3FileSearch() : m_state(std::make_shared<State>()) {
  m_state->owner = this;
}

MP3FileSearch::~MP3FileSearch() {
  // Stops a coroutine that is still going from raising the event on a destroyed object.
  m_state->owner = nullptr;
  if (m_state->latest) m_state->latest->cancel = true;
}

void MP3FileSearch::Execute(AsyncProcessor& asyncProcessor, LocalSongDataBase& localSongDataBase,
                            INativeBridge& nativeBridge, PlaylistManager& playlistManager) {
  auto run = std::make_shared<SearchRun>();
  run->localSongDataBase = &localSongDataBase;
  run->nativeBridge = &nativeBridge;
  run->playlistManager = &playlistManager;
  // The state keeps the run after its coroutine ends, which lets Progress go on returning 1 until
  // the next Execute.
  m_state->latest = run;
  asyncProcessor.StartCoroutine(Co_Search(m_state, std::move(run)));
}

bool MP3FileSearch::IsRunning() const {
  return m_state->latest != nullptr && !m_state->latest->finished;
}

float MP3FileSearch::Progress() const {
  const auto& run = m_state->latest;
  if (run == nullptr) return 0.0f;
  if (run->finished) return 1.0f;
  // Half for reading the tags, half for taking the songs in.
  const std::size_t toRead = run->toRead.load();
  // A count of 0 is ambiguous: either the worker has not counted yet, giving 0, or there was
  // nothing new to read, giving 1 once it is done.
  const float reading =
      toRead == 0 ? (run->readingDone ? 1.0f : 0.0f)
                  : static_cast<float>(run->readCount.load()) / static_cast<float>(toRead);
  const float applying = run->toApply == 0
                             ? 0.0f
                             : static_cast<float>(run->applied) / static_cast<float>(run->toApply);
  // With 30 of 60 files read this gives 0.25; with all read and 100 of 400 songs applied, 0.5 +
  // 0.125 = 0.625. When the filter leaves no songs it stays at 0.5 until the run finishes.
  return 0.5f * reading + 0.5f * applying;
}

}  // namespace sqg
