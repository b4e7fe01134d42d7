/*
 * Makes the test songs from nothing: charts as JSON text, music as generated WAV files and
 * catalogue entries, all handed to ContentPacker to fill the content folder. Write runs the whole
 * job and keeps the raw material in a separate work folder. The tap lists that make the charts are
 * also what the tests play from, so chart and touches agree on times and strings.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/packs/ContentPacker.hpp"
#include "songs/catalogue/TrackListInfo.hpp"

namespace sqg::e2e {

namespace fs = std::filesystem;

// A small content folder the game can start from, in playlist order:
// - a short song on the machine from the start (taps on every string, a hold
//   and a two-note chain),
// - the same song as one that has to be downloaded,
// - a longer song of taps only, long enough to be lost when nobody plays.
struct E2eContent {
  static constexpr const char* kFreeSong = "e2e_free_01";
  static constexpr const char* kFreeName = "Test Free Song";
  static constexpr const char* kDownloadSong = "e2e_dl_01";
  static constexpr const char* kDownloadName = "Test Download Song";
  static constexpr const char* kLongSong = "e2e_long_01";
  static constexpr const char* kLongName = "Test Long Song";
  static constexpr double kSongSeconds = 12.0;
  // Outlasts the last long tap, which falls at 31.5, by 4.5 seconds.
  static constexpr double kLongSongSeconds = 36.0;
  static constexpr int kRewardCoins = 20;
  // Notes of the short chart that are not part of a chain.
  static constexpr int kPlayableNotes = 13;

  struct Tap {
    double time;
    int string;
  };
  struct Hold {
    double time;
    int string;
    double duration;
  };
  // Twelve taps from 2.0 to 7.5; with the hold they make the 13 of kPlayableNotes, so the two must
  // change together.
  static std::vector<Tap> ShortTaps() { return Taps(12); }
  static std::vector<Tap> LongTaps() { return Taps(60); }
  // ChartJson spells out the same values for note 100, so change both. The hold lasts from 8.5 to
  // 9.3, clear of the last tap at 7.5 and the chain at 10.0.
  static Hold ShortHold() { return {8.5, 1, 0.8}; }

  static void Write(const fs::path& out, const fs::path& work) {
    fs::create_directories(work);
    const fs::path music = work / "music.wav";
    WriteClickTrack(music, kSongSeconds);
    const fs::path longMusic = work / "long.wav";
    WriteClickTrack(longMusic, kLongSongSeconds);
    const fs::path chart = work / "short.json";
    // The temporary stream closes at the end of the statement, so the chart is complete on disk
    // before the packer gets its path.
    std::ofstream(chart) << ChartJson(ShortTaps(), true);
    const fs::path longChart = work / "long.json";
    std::ofstream(longChart) << ChartJson(LongTaps(), false);
    ContentPacker packer(out);
    // One chart given three times, once per difficulty, so every difficulty has the same notes.
    // The auto-play test expects the songs in the order they are added here.
    packer.AddSong(Track(kFreeSong, kFreeName, false, kSongSeconds), music, {chart, chart, chart});
    packer.AddSong(Track(kDownloadSong, kDownloadName, true, kSongSeconds), music,
                   {chart, chart, chart});
    packer.AddSong(Track(kLongSong, kLongName, false, kLongSongSeconds), longMusic,
                   {longChart, longChart, longChart});
    packer.Write();
  }

  // Tap i falls at 2.0 + 0.5 * i on string i % 3: tap 4 is at 4.0 on string 1. The half-second
  // spacing puts every tap on a tick of WriteClickTrack.
  static std::vector<Tap> Taps(int count) {
    std::vector<Tap> taps;
    for (int i = 0; i < count; ++i) taps.push_back({2.0 + 0.5 * i, i % 3});
    return taps;
  }

  static TrackListInfo Track(const std::string& code, const std::string& name, bool toDownload,
                             double seconds) {
    TrackListInfo info;
    info.internalCode = code;
    info.fileName = code + ".ogg";
    info.price = 0;
    info.rewardCoins = kRewardCoins;
    info.trackData.Code = code;
    info.trackData.TrackName = name;
    info.trackData.Song = "Songs/" + code;
    info.trackData.Duration = static_cast<float>(seconds);
    // Holds for lengths of 10 to 59 seconds: 12.0 becomes 0:12 and 36.0 becomes 0:36.
    info.trackData.DurationString = "0:" + std::to_string(static_cast<int>(seconds));
    info.trackData.Mode = "Classic";
    info.trackData.Style = "Rock";
    info.trackData.jsonDowloaded = true;
    info.trackData.toDownload = toDownload;
    return info;
  }

  static std::string ChartJson(const std::vector<Tap>& taps, bool holdAndChain) {
    std::string notes;
    // Taps are numbered from 1, so a chart that also has the hold and chain needs fewer than 100
    // taps to keep its ids unique.
    int id = 1;
    // The separator goes before each note but the first, because JSON allows no comma after the
    // last one.
    auto add = [&](const std::string& note) { notes += (notes.empty() ? "" : ",\n") + note; };
    for (const Tap& tap : taps) {
      add("{\"id\": " + std::to_string(id++) + ", \"stringPos\": " + std::to_string(tap.string) +
          ", \"time\": " + std::to_string(tap.time) +
          ", \"type\": \"NoteNormal\", \"duration\": 0.0, \"attribute\": \"None\", \"noteIdTo\": "
          "0, \"noteParentId\": 0}");
    }
    if (!holdAndChain)
      return "{\"versionName\": \"EasyDifficulty\", \"notes\": [\n" + notes + "\n]}";
    // A hold, then a chain of two notes: the chain is never pressed by the tests.
    add("{\"id\": 100, \"stringPos\": 1, \"time\": 8.5, \"type\": \"NoteLarge\", \"duration\": "
        "0.8, \"attribute\": "
        "\"None\", \"noteIdTo\": 0, \"noteParentId\": 0}");
    // The chain is linked from both ends: 200 names 201 in noteIdTo, and 201 names 200 in
    // noteParentId.
    add("{\"id\": 200, \"stringPos\": 0, \"time\": 10.0, \"type\": \"NoteConnected\", "
        "\"duration\": 0.0, "
        "\"attribute\": \"None\", \"noteIdTo\": 201, \"noteParentId\": 0}");
    add("{\"id\": 201, \"stringPos\": 2, \"time\": 10.4, \"type\": \"NoteNode\", \"duration\": "
        "0.0, "
        "\"attribute\": \"None\", \"noteIdTo\": 0, \"noteParentId\": 200}");
    return "{\"versionName\": \"EasyDifficulty\", \"notes\": [\n" + notes + "\n]}";
  }

  // 16-bit mono WAV at 22.05 kHz: a short tick on every half second.
  static void WriteClickTrack(const fs::path& path, double seconds) {
    constexpr int kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::int16_t> samples(frames, 0);
    for (std::uint32_t i = 0; i < frames; ++i) {
      // Time since the last half-second mark. Only the first 0.02 of each 0.5 seconds gets the
      // tone; the other samples keep their zero.
      const double inBeat = std::fmod(static_cast<double>(i) / kRate, 0.5);
      if (inBeat < 0.02)
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 880.0 * inBeat));
    }
    std::ofstream file(path, std::ios::binary);
    // Copies the bytes as they lie in memory. WAV numbers are little-endian, so the machine has to
    // be as well.
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t dataBytes = frames * 2;
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 12 seconds are 264600 samples or 529200
    // bytes, so 529236 is written.
    u32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(dataBytes);
    file.write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(dataBytes));
  }
};

}  // namespace sqg::e2e
