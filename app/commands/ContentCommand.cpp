// sqguitar content: tools for the game's content. `import-fof` turns song
// folders of Frets-on-Fire packs into our charts, song descriptions and
// content packages; `list` prints the song catalogue of a content folder.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/Commands.hpp"
#include "content/packs/ContentPacker.hpp"
#include "engine/audio/AudioDecoder.hpp"
#include "gameplay/charts/ChartWriter.hpp"
#include "sqg/BuildInfo.hpp"
#include "tools/fof/FofImporter.hpp"
#include "tools/synth/AudioFileWriter.hpp"

namespace sqg::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDifficultyFiles[] = {"easy.json", "medium.json", "hard.json"};

struct ImportFofOptions {
  std::vector<std::string> folders;
  std::string out;
  std::string chartsOut;
};

// A folder with a song.ini is one song; any other folder is a pack whose
// sub-folders with a song.ini are its songs.
std::vector<fs::path> SongFolders(const std::vector<std::string>& folders) {
  std::vector<fs::path> songs;
  for (const std::string& folder : folders) {
    if (fs::exists(fs::path(folder) / "song.ini") || !fs::is_directory(folder)) {
      songs.emplace_back(folder);
      continue;
    }
    std::vector<fs::path> inPack;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_directory() && fs::exists(entry.path() / "song.ini")) inPack.push_back(entry.path());
    }
    std::sort(inPack.begin(), inPack.end());
    songs.insert(songs.end(), inPack.begin(), inPack.end());
  }
  return songs;
}

void WriteCharts(const FofSong& song, const fs::path& folder) {
  fs::create_directories(folder);
  for (int d = 0; d < 3; ++d) {
    ChartWriter::Save(FofImporter::ToChart(song.charts[static_cast<std::size_t>(d)], d), folder / kDifficultyFiles[d]);
  }
}

void WriteDescription(const FofSong& song, const fs::path& folder) {
  nlohmann::json audio = nlohmann::json::array();
  for (const std::string& file : song.audioFiles) audio.push_back(file);
  nlohmann::ordered_json description;
  description["code"] = song.code;
  description["name"] = song.name;
  description["artist"] = song.artist;
  description["genre"] = song.genre;
  description["length"] = song.length;
  description["delay"] = song.delay;
  description["source"] = fs::absolute(song.folder).string();
  description["audio"] = audio;
  description["charts"] = {kDifficultyFiles[0], kDifficultyFiles[1], kDifficultyFiles[2]};
  std::ofstream file(folder / "song.json");
  file << description.dump(2) << "\n";
  if (!file) throw std::runtime_error("Cannot write " + (folder / "song.json").string());
}

// The song's music as one file: song.ogg itself, or song.ogg mixed with its
// stems into <folder>/music.ogg.
fs::path MusicFile(const FofSong& song, const fs::path& folder) {
  if (song.audioFiles.size() == 1) return song.folder / song.audioFiles.front();
  StereoBuffer mix;
  bool first = true;
  for (const std::string& file : song.audioFiles) {
    const AudioClipPtr clip = AudioDecoder::DecodeFile(song.folder / file);
    if (first) {
      mix.sampleRate = clip->Frequency();
      first = false;
    } else if (clip->Frequency() != static_cast<int>(mix.sampleRate)) {
      std::cerr << "import-fof: " << file << ": sample rate differs from song.ogg, left out of the mix\n";
      continue;
    }
    const auto frames = static_cast<std::size_t>(clip->Samples());
    if (mix.left.size() < frames) {
      mix.left.resize(frames, 0.0f);
      mix.right.resize(frames, 0.0f);
    }
    const auto data = clip->Data();
    const int channels = clip->Channels();
    for (std::size_t i = 0; i < frames; ++i) {
      const float l = data[i * channels] / 32768.0f;
      const float r = channels > 1 ? data[i * channels + 1] / 32768.0f : l;
      mix.left[i] += l;
      mix.right[i] += r;
    }
  }
  float peak = 0.0f;
  for (std::size_t i = 0; i < mix.left.size(); ++i) peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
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
  track.TrackName = song.artist.empty() ? song.name : song.name + " - " + song.artist;
  track.Song = "Songs/" + song.code;
  track.Duration = static_cast<float>(song.length);
  const int seconds = static_cast<int>(song.length + 0.5);
  track.DurationString = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
  track.Mode = "Classic";
  track.Style = song.genre;
  return info;
}

nlohmann::ordered_json Summary(const FofSong& song) {
  nlohmann::json notes = nlohmann::json::array(), stars = nlohmann::json::array(), holds = nlohmann::json::array();
  for (const ImportedChart& chart : song.charts) {
    notes.push_back(chart.notes.size());
    stars.push_back(chart.StarCount());
    holds.push_back(chart.HoldCount());
  }
  nlohmann::ordered_json summary;
  summary["code"] = song.code;
  summary["name"] = song.name;
  summary["length"] = song.length;
  summary["notes"] = notes;
  summary["stars"] = stars;
  summary["holds"] = holds;
  return summary;
}

void RunImportFof(const ImportFofOptions& options) {
  int failures = 0;
  ContentPacker packer(options.out);
  for (const fs::path& folder : SongFolders(options.folders)) {
    try {
      const FofSong song = FofImporter::ImportFolder(folder);
      const fs::path songOut = fs::path(options.out) / song.code;
      WriteCharts(song, songOut);
      WriteDescription(song, songOut);
      packer.AddSong(CatalogueEntry(song), MusicFile(song, songOut),
                     {songOut / kDifficultyFiles[0], songOut / kDifficultyFiles[1], songOut / kDifficultyFiles[2]});
      if (!options.chartsOut.empty()) WriteCharts(song, fs::path(options.chartsOut) / song.code);
      std::cout << Summary(song).dump() << std::endl;
    } catch (const std::exception& e) {
      // One broken song does not stop the others.
      std::cerr << "import-fof: " << folder.string() << ": " << e.what() << "\n";
      ++failures;
    }
  }
  packer.Write();
  if (failures > 0) throw CLI::RuntimeError(1);
}

fs::path DefaultContentDir() { return fs::path(build::kBinaryDir) / "content" / "packs"; }

void RunList(const std::string& contentDir) {
  const fs::path dir = contentDir.empty() ? DefaultContentDir() : fs::path(contentDir);
  SongDataBase songs;
  try {
    songs = SongDataBase::LoadFile(dir / SongDataBase::kFileName);
  } catch (const std::exception& e) {
    std::cerr << "content list: " << e.what() << "\n";
    throw CLI::RuntimeError(1);
  }
  for (const TrackListInfo& track : songs.Tracks()) {
    nlohmann::ordered_json line;
    line["code"] = track.internalCode;
    line["name"] = track.trackData.TrackName;
    line["price"] = track.price;
    line["rewardCoins"] = track.rewardCoins;
    line["toDownload"] = track.trackData.toDownload;
    line["length"] = std::round(static_cast<double>(track.trackData.Duration) * 1000.0) / 1000.0;
    std::cout << line.dump() << "\n";
  }
}

void AddListCommand(CLI::App& content) {
  auto dir = std::make_shared<std::string>();
  CLI::App* cmd = content.add_subcommand("list", "Print one JSON line per song of a content folder's catalogue");
  cmd->add_option("--content-dir", *dir, "Content folder (default: the packed built-in content of this build)");
  cmd->callback([dir] { RunList(*dir); });
}

void AddImportFofCommand(CLI::App& content) {
  auto options = std::make_shared<ImportFofOptions>();
  CLI::App* cmd = content.add_subcommand("import-fof", "Import song folders (song.ini, notes.mid, song.ogg) or packs of them");
  cmd->add_option("folders", options->folders, "Song folders or pack folders")->required();
  cmd->add_option("--out", options->out,
                  "Content folder: packages, catalogue.json and tracks.json, and one sub-folder per song with its charts and song.json")
      ->required();
  cmd->add_option("--charts-out", options->chartsOut, "Also write each song's charts under this folder");
  cmd->callback([options] { RunImportFof(*options); });
}

}  // namespace

void AddContentCommand(CLI::App& root) {
  CLI::App* content = root.add_subcommand("content", "Import and inspect game content");
  content->require_subcommand(1);
  AddImportFofCommand(*content);
  AddListCommand(*content);
}

}  // namespace sqg::cli
