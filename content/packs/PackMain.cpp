// sqg-pack: packs the rendered built-in songs and their charts into a
// content folder (packages, content catalogue, song catalogue).
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "content/packs/ContentPacker.hpp"
#include "framework/content/AddressableSystem.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app("Pack the built-in songs into content packages");
  std::string catalogue, songsDir, audioDir, out;
  std::vector<std::string> scenes;
  app.add_option("--catalogue", catalogue, "Song catalogue ({\"m_tracks\": [...]})")->required();
  app.add_option("--songs-dir", songsDir, "Folder with <code>/easy.json, medium.json, hard.json")
      ->required();
  app.add_option("--audio-dir", audioDir, "Folder with the rendered <code>.ogg files")->required();
  app.add_option("--out", out, "Content folder to write")->required();
  app.add_option("--scene", scenes, "Scene to deliver as content (repeatable)");
  CLI11_PARSE(app, argc, argv);
  try {
    // Songs imported into the same folder stay; built-in songs are replaced.
    sqg::ContentPacker packer(out);
    const sqg::SongDataBase songs = sqg::SongDataBase::LoadFile(catalogue);
    for (const sqg::TrackListInfo& track : songs.Tracks()) {
      const fs::path folder = fs::path(songsDir) / track.internalCode;
      packer.AddSong(track, fs::path(audioDir) / (track.internalCode + ".ogg"),
                     {folder / "easy.json", folder / "medium.json", folder / "hard.json"});
    }
    // The built-in songs lead the song list in their authored order.
    std::vector<std::string> codes;
    for (const sqg::TrackListInfo& track : songs.Tracks()) codes.push_back(track.internalCode);
    packer.PutFirst(codes);
    for (const std::string& scene : scenes) packer.AddScene(scene);
    packer.Write();
  } catch (const std::exception& e) {
    std::cerr << "sqg-pack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
