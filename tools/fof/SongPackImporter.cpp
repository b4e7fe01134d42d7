/*
 * Imports song folders in three steps: Read parses a folder and claims its code, Stage writes
 * charts, description and music into a dot-named folder under m_out, and Commit packs the result
 * and renames that folder to the song's code. Read and Commit run on the calling thread in song
 * order; Stage alone uses several threads, each working on one PendingSong at a time. A failure is
 * kept as text in that song's error, which makes the later steps pass it by until Import reports
 * it. m_taken carries the claimed codes from one Read to the next.
 */
#include "tools/fof/SongPackImporter.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "content/packs/ContentPacker.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "framework/charts/ChartWriter.hpp"
#include "tools/fof/FofImporter.hpp"
#include "tools/synth/AudioFileWriter.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

// The index is the difficulty, 0 to 2, and matches the order of FofSong::charts; WriteCharts, the
// description and Commit all rely on that order.
constexpr std::array<const char*, 3> kDifficultyFiles{"easy.json", "medium.json", "hard.json"};
constexpr const char* kDescriptionFile = "song.json";

// Used for the staging folder and again for the optional chart copy, so it creates missing parent
// folders itself.
void WriteCharts(const FofSong& song, const fs::path& folder) {
  fs::create_directories(folder);
  for (int d = 0; d < 3; ++d) {
    const auto i = static_cast<std::size_t>(d);
    ChartWriter::Save(FofImporter::ToChart(song.charts[i], d), folder / kDifficultyFiles[i]);
  }
}

void WriteDescription(const FofSong& song, const fs::path& folder) {
  nlohmann::json derived = nlohmann::json::array(), starsDerived = nlohmann::json::array();
  for (const ImportedChart& chart : song.charts) {
    derived.push_back(chart.derived);
    starsDerived.push_back(chart.starsDerived);
  }
  nlohmann::ordered_json description;
  description["code"] = song.code;
  description["name"] = song.name;
  description["artist"] = song.artist;
  description["genre"] = song.genre;
  description["length"] = song.length;
  description["delay"] = song.delay;
  // CheckCodeIsFree reads this value back on a later import to tell a repeat of the same folder
  // from another song with the same code.
  description["source"] = song.folder.string();
  description["audio"] = song.audioFiles;
  description["charts"] = kDifficultyFiles;
  description["derived"] = derived;
  description["starsDerived"] = starsDerived;
  std::ofstream file(folder / kDescriptionFile);
  // The source folder and audio names are file names, not always UTF-8.
  file << description.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  if (!file) throw std::runtime_error("Cannot write " + (folder / kDescriptionFile).string());
}

// The song's music as one file: song.ogg itself, or song.ogg mixed with its
// stems into <folder>/music.ogg (the packs split off the guitar, which the
// player must hear).
fs::path MusicFile(const FofSong& song, const fs::path& folder, std::ostream& err) {
  // A song without stems is packed from its source file directly, with no decoding or second lossy
  // encoding, and nothing is written to the staging folder.
  if (song.audioFiles.size() == 1) return song.folder / song.audioFiles.front();
  StereoBuffer mix;
  bool first = true;
  for (const std::string& file : song.audioFiles) {
    const AudioClipPtr clip = AudioDecoder::DecodeFile(song.folder / file);
    if (first) {
      // The first file, song.ogg, sets the rate of the mix. Samples are added index by index
      // without resampling, so a stem at another rate would play at the wrong speed and is left
      // out with a warning.
      mix.sampleRate = clip->Frequency();
      first = false;
    } else if (clip->Frequency() != static_cast<int>(mix.sampleRate)) {
      err << "import-fof: " << (song.folder / file).string()
          << ": sample rate differs from song.ogg, left out of the mix\n";
      continue;
    }
    const auto frames = static_cast<std::size_t>(clip->Samples());
    // The mix grows to the longest file; resize keeps what is already summed and fills the rest
    // with silence, so shorter stems simply end early.
    if (mix.left.size() < frames) {
      mix.left.resize(frames, 0.0f);
      mix.right.resize(frames, 0.0f);
    }
    const auto data = clip->Data();
    const auto channels = static_cast<std::size_t>(clip->Channels());
    for (std::size_t i = 0; i < frames; ++i) {
      // Samples are interleaved by channel, and dividing by 32768 brings 16-bit values into -1 to
      // 1. A mono file goes to both sides; channels beyond the second are not used.
      const float l = data[i * channels] / 32768.0f;
      const float r = channels > 1 ? data[i * channels + 1] / 32768.0f : l;
      mix.left[i] += l;
      mix.right[i] += r;
    }
  }
  float peak = 0.0f;
  for (std::size_t i = 0; i < mix.left.size(); ++i)
    peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
  // Summed stems can exceed full scale. The whole mix is scaled by one factor, which keeps the
  // balance between the stems: a peak of 1.65 gives a gain of 0.6. Quieter mixes are not raised.
  if (peak > 0.99f) {
    const float gain = 0.99f / peak;
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
      mix.left[i] *= gain;
      mix.right[i] *= gain;
    }
  }
  const fs::path out = folder / "music.ogg";
  AudioFileWriter::Write(mix, out, AudioFileWriter::Format::Ogg);
  return out;
}

TrackListInfo CatalogueEntry(const FofSong& song) {
  TrackListInfo info;
  info.internalCode = song.code;
  info.fileName = song.code + ".ogg";
  info.price = 0;
  info.rewardCoins = 20;
  TrackData& track = info.trackData;
  track.Code = song.code;
  // Like the built-in songs, the list shows the title alone; the packs' artist
  // fields read like credits ("Composed and performed by ...").
  track.TrackName = song.name;
  track.Song = "Songs/" + song.code;
  track.Duration = static_cast<float>(song.length);
  // Rounding the total before splitting it keeps the seconds below 60: 59.7 becomes 60 and reads
  // "1:00", and 184.6 becomes 185 and reads "3:05".
  const int seconds = static_cast<int>(std::lround(song.length));
  track.DurationString = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                         std::to_string(seconds % 60);
  track.Mode = "Classic";
  track.Style = song.genre;
  return info;
}

// Builds the line that Commit prints; the three arrays hold one count per chart, from easy to
// hard.
nlohmann::ordered_json Summary(const FofSong& song) {
  nlohmann::json notes = nlohmann::json::array(), stars = nlohmann::json::array(),
                 holds = nlohmann::json::array();
  for (const ImportedChart& chart : song.charts) {
    notes.push_back(chart.notes.size());
    stars.push_back(chart.StarCount());
    holds.push_back(chart.HoldCount());
  }
  nlohmann::ordered_json summary;
  summary["code"] = song.code;
  summary["name"] = song.name;
  summary["genre"] = song.genre;
  summary["length"] = song.length;
  summary["notes"] = notes;
  summary["stars"] = stars;
  summary["holds"] = holds;
  return summary;
}

// Removes a staging folder however its song's import ends.
class StagingFolder {
 public:
  explicit StagingFolder(fs::path path) : m_path(std::move(path)) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~StagingFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

}  // namespace

SongPackImporter::StagingFolder::StagingFolder(fs::path path) : m_path(std::move(path)) {
  // Clears what an interrupted run may have left under the same name, so old files cannot end up
  // in the new import.
  fs::remove_all(m_path);
  fs::create_directories(m_path);
}

SongPackImporter::StagingFolder::~StagingFolder() {
  // The error_code overload keeps the destructor from throwing. After a successful Commit the
  // folder has been renamed and there is nothing left to remove.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

SongPackImporter::SongPackImporter(fs::path out, fs::path chartsOut)
    : m_out(std::move(out)), m_chartsOut(std::move(chartsOut)) {}

std::vector<fs::path> SongPackImporter::FindSongFolders(const fs::path& folder) {
  if (fs::exists(folder / "song.ini")) return {folder};
  std::vector<fs::path> songs;
  // Symbolic links to folders are not followed, so a link loop ends.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied), end;
  for (; it != end; ++it) {
    std::error_code ec;
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    if (fs::exists(it->path() / "song.ini", ec)) {
      songs.push_back(it->path());
      // Stops the walk from descending into a song folder, so a song.ini deeper inside it does not
      // count as a second song.
      it.disable_recursion_pending();
    }
  }
  // Directory iteration has no fixed order; sorting makes the order in which songs claim codes
  // repeatable.
  std::sort(songs.begin(), songs.end());
  return songs;
}

int SongPackImporter::Import(const std::vector<fs::path>& folders, std::ostream& out,
                             std::ostream& err) {
  int refused = 0;
  ContentPacker packer(m_out);
  // Read every song first, in order, so codes are handed out in that order.
  std::vector<PendingSong> pending;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      err << "import-fof: " << folder.string() << ": not a folder\n";
      ++refused;
      continue;
    }
    const std::vector<fs::path> songs = FindSongFolders(folder);
    if (songs.empty()) {
      err << "import-fof: " << folder.string()
          << ": no song folder (song.ini, notes.mid, song.ogg) in it\n";
      ++refused;
    }
    for (const fs::path& song : songs) {
      // An empty result means the folder was already read in this run; it is skipped without being
      // counted as refused. A song that failed to read is still added, so that its error is
      // reported in order.
      if (auto read = Read(song, packer)) pending.push_back(std::move(*read));
    }
  }
  Stage(pending);
  for (PendingSong& song : pending) {
    // Warnings were collected per song during staging and are printed here, after the threads have
    // finished, so messages of different songs do not mix.
    err << song.warnings;
    if (song.error.empty()) {
      try {
        Commit(song, packer, out);
      } catch (const std::exception& e) {
        song.error = e.what();
      }
    }
    // One broken song does not stop the others.
    if (!song.error.empty()) {
      err << "import-fof: " << song.folder.string() << ": " << song.error << "\n";
      ++refused;
    }
  }
  // Runs once after the last commit, also when some songs were refused.
  packer.Write();
  return refused;
}

std::optional<SongPackImporter::PendingSong> SongPackImporter::Read(const fs::path& folder,
                                                                    const ContentPacker& packer) {
  PendingSong pending;
  pending.folder = folder;
  try {
    pending.song = FofImporter::ImportFolder(folder);
    // The same folder reached twice (a pack and its parent both given).
    const auto it = m_taken.find(pending.song.code);
    // This test must come before CheckCodeIsFree, which throws for any code in m_taken, even one
    // claimed by the same folder.
    if (it != m_taken.end() && it->second == pending.song.folder) return std::nullopt;
    CheckCodeIsFree(pending.song, packer);
    // The code is claimed only after the check has passed, and it stays claimed for this importer
    // even if staging or packing the song fails later.
    m_taken.emplace(pending.song.code, pending.song.folder);
  } catch (const std::exception& e) {
    pending.error = e.what();
  }
  return pending;
}

void SongPackImporter::Stage(std::vector<PendingSong>& pending) const {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each fetch from the atomic counter gives an index to one worker only, so the songs need no
    // lock. The vector itself must not change size while workers run.
    for (std::size_t i = next++; i < pending.size(); i = next++) {
      PendingSong& song = pending[i];
      if (!song.error.empty()) continue;
      try {
        song.staging = std::make_unique<StagingFolder>(m_out / ("." + song.song.code + ".part"));
        WriteCharts(song.song, song.staging->Path());
        WriteDescription(song.song, song.staging->Path());
        std::ostringstream warnings;
        song.music = MusicFile(song.song, song.staging->Path(), warnings);
        song.warnings = warnings.str();
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program, so it becomes the song's
        // error, and the half-filled staging folder is removed at once.
        song.error = e.what();
        song.staging.reset();
      }
    }
  };
  // Mixing decodes and encodes whole songs: the one slow step, run on a few
  // threads. Each song in the works holds its stems and their mix in memory.
  const auto threads = std::min<std::size_t>(
      {std::max(1U, std::thread::hardware_concurrency()), kMaxStagingThreads, pending.size()});
  // Declared after the counter and the lambda, so the jthreads are joined on return before the
  // things they refer to are destroyed.
  std::vector<std::jthread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
}

void SongPackImporter::Commit(PendingSong& pending, ContentPacker& packer, std::ostream& out) {
  const FofSong& song = pending.song;
  const fs::path& staged = pending.staging->Path();
  // Packing comes before the old folder is touched, so if it throws, the folder of an earlier
  // import is still in place.
  packer.AddSong(
      CatalogueEntry(song), pending.music,
      {staged / kDifficultyFiles[0], staged / kDifficultyFiles[1], staged / kDifficultyFiles[2]});
  // The package holds the music now; the folder keeps charts and description.
  fs::remove(staged / "music.ogg");
  const fs::path kept = m_out / song.code;
  // A rename cannot replace a folder that has files in it, so the earlier import is removed first.
  // Staging lies under the same m_out, which lets the rename move the folder without copying.
  fs::remove_all(kept);
  fs::rename(staged, kept);
  if (!m_chartsOut.empty()) WriteCharts(song, m_chartsOut / song.code);
  out << Summary(song).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

void SongPackImporter::CheckCodeIsFree(const FofSong& song, const ContentPacker& packer) const {
  if (const auto it = m_taken.find(song.code); it != m_taken.end()) {
    throw std::runtime_error("its code " + song.code + " is already taken by " +
                             it->second.string());
  }
  // The description is looked at before the catalogue because a repeated import finds its own code
  // there; returning early lets it replace itself.
  const fs::path description = m_out / song.code / kDescriptionFile;
  if (fs::exists(description)) {
    std::ifstream file(description);
    // Parsing without exceptions turns broken JSON into a value that is not an object, which
    // leaves the source empty and raises no conflict.
    const auto earlier = nlohmann::json::parse(file, nullptr, false);
    const std::string source = earlier.is_object() ? earlier.value("source", "") : "";
    if (!source.empty() && fs::path(source) != song.folder) {
      throw std::runtime_error("its code " + song.code +
                               " is already taken by the song imported from " + source);
    }
    return;
  }
  const auto& tracks = packer.Songs().Tracks();
  if (std::any_of(tracks.begin(), tracks.end(),
                  [&](const TrackListInfo& t) { return t.internalCode == song.code; })) {
    throw std::runtime_error("its code " + song.code + " is taken by a song that was not imported");
  }
}

}  // namespace sqg
