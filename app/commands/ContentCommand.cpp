// sqguitar content: tools for the game's content. `import-fof` turns song
// folders of Frets-on-Fire packs into our charts, song descriptions and
// content packages; `list` prints the song catalogue of a content folder.
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/Commands.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "sqg/BuildInfo.hpp"
#include "tools/fof/SongPackImporter.hpp"

namespace sqg::cli {

namespace {

namespace fs = std::filesystem;

struct ImportFofOptions {
  std::vector<std::string> folders;
  std::string out;
  std::string chartsOut;
};

// Hands both output streams to the importer and turns a result above zero into exit code 1. An
// empty chartsOut, the value when --charts-out is not given, is passed on as it is.
void RunImportFof(const ImportFofOptions& options) {
  const std::vector<fs::path> folders(options.folders.begin(), options.folders.end());
  SongPackImporter importer(options.out, options.chartsOut);
  if (importer.Import(folders, std::cout, std::cerr) > 0) throw CLI::RuntimeError(1);
}

fs::path DefaultContentDir() {
  return fs::path(build::kBinaryDir) / "content" / "packs";
}

// Loads the whole catalogue before printing the first line, so a failed load leaves stdout empty
// and ends with exit code 1. An empty contentDir selects the build's own packs.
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
    // The ordered variant keeps keys in the order they are set here; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json line;
    line["code"] = track.internalCode;
    line["name"] = track.trackData.TrackName;
    line["genre"] = track.trackData.Style;
    line["price"] = track.price;
    line["rewardCoins"] = track.rewardCoins;
    line["toDownload"] = track.trackData.toDownload;
    // Rounded to milliseconds in double, so single-precision noise stays out of the output:
    // 183.19999695 becomes 183199.99695, rounds to 183200 and prints as 183.2.
    line["length"] = std::round(static_cast<double>(track.trackData.Duration) * 1000.0) / 1000.0;
    std::cout << line.dump() << "\n";
  }
}

void AddListCommand(CLI::App& content) {
  // Outlives this function through the callback's copy, and stays empty when --content-dir is not
  // given, which RunList reads as the default folder.
  auto dir = std::make_shared<std::string>();
  CLI::App* cmd = content.add_subcommand(
      "list", "Print one JSON line per song of a content folder's catalogue");
  cmd->add_option("--content-dir", *dir,
                  "Content folder (default: the packed built-in content of this build)");
  cmd->callback([dir] { RunList(*dir); });
}

void AddImportFofCommand(CLI::App& content) {
  auto options = std::make_shared<ImportFofOptions>();
  CLI::App* cmd = content.add_subcommand(
      "import-fof", "Import song folders (song.ini, notes.mid, song.ogg) or packs of them");
  cmd->add_option("folders", options->folders,
                  "Song folders, packs or folders of packs, searched at any depth")
      ->required();
  cmd->add_option("--out", options->out,
                  "Content folder: packages, catalogue.json and tracks.json, and one sub-folder "
                  "per song with its charts and song.json")
      ->required();
  cmd->add_option("--charts-out", options->chartsOut,
                  "Also write each song's charts under this folder");
  cmd->callback([options] { RunImportFof(*options); });
}

}  // namespace

void AddContentCommand(CLI::App& root) {
  CLI::App* content = root.add_subcommand("content", "Import and inspect game content");
  // Exactly one subcommand must follow, so a bare `content` is a usage error instead of a silent
  // success.
  content->require_subcommand(1);
  AddImportFofCommand(*content);
  AddListCommand(*content);
}

}  // namespace sqg::cli
