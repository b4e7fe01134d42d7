// sqguitar content: tools for the game's content. `import-fof` turns song
// folders of Frets-on-Fire packs into our charts and song descriptions.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands/Commands.hpp"
#include "gameplay/charts/ChartWriter.hpp"
#include "tools/fof/FofImporter.hpp"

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
  for (const fs::path& folder : SongFolders(options.folders)) {
    try {
      const FofSong song = FofImporter::ImportFolder(folder);
      const fs::path songOut = fs::path(options.out) / song.code;
      WriteCharts(song, songOut);
      WriteDescription(song, songOut);
      if (!options.chartsOut.empty()) WriteCharts(song, fs::path(options.chartsOut) / song.code);
      std::cout << Summary(song).dump() << std::endl;
    } catch (const std::exception& e) {
      // One broken song does not stop the others.
      std::cerr << "import-fof: " << folder.string() << ": " << e.what() << "\n";
      ++failures;
    }
  }
  if (failures > 0) throw CLI::RuntimeError(1);
}

void AddImportFofCommand(CLI::App& content) {
  auto options = std::make_shared<ImportFofOptions>();
  CLI::App* cmd = content.add_subcommand("import-fof", "Import song folders (song.ini, notes.mid, song.ogg) or packs of them");
  cmd->add_option("folders", options->folders, "Song folders or pack folders")->required();
  cmd->add_option("--out", options->out, "Content folder: one sub-folder per song with its charts and song.json")->required();
  cmd->add_option("--charts-out", options->chartsOut, "Also write each song's charts under this folder");
  cmd->callback([options] { RunImportFof(*options); });
}

}  // namespace

void AddContentCommand(CLI::App& root) {
  CLI::App* content = root.add_subcommand("content", "Import and inspect game content");
  content->require_subcommand(1);
  AddImportFofCommand(*content);
}

}  // namespace sqg::cli
