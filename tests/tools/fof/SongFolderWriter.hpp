#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/fof/MidiWriter.hpp"
#include "tools/synth/AudioFileWriter.hpp"

namespace sqg::test {

// Writes a song folder as the packs lay it out: song.ini, notes.mid and a
// real song.ogg (a quiet tone), so an import reads it like a pack's song.
struct SongFolder {
  std::string name = "Test Song";
  std::string genre;
  int delayMs = 0;
  // Marks onsets 2 and 3 as a star phrase (MIDI key 116).
  bool starPhrase = false;
  double musicSeconds = 12.0;
  // Adds a guitar.ogg that is not audio: the import fails only when it mixes
  // the stems, after the charts are written.
  bool brokenStem = false;

  // 60 bpm, one beat a second: at every difficulty a tap every second from
  // 2 s on (frets cycling), and a two-second hold after the taps.
  static constexpr int kTaps = 8;
  static constexpr double kFirstTap = 2.0;
  static constexpr double kHoldTime = kFirstTap + kTaps;
  static constexpr double kHoldSeconds = 2.0;

  void Write(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "song.ini")
        << "[song]\nname = " << name << "\nartist = Tester\n"
        << (genre.empty() ? "" : "genre = " + genre + "\n")
        << (delayMs != 0 ? "delay = " + std::to_string(delayMs) + "\n" : "");
    const auto bytes = Midi().Bytes();
    std::ofstream(folder / "notes.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    StereoBuffer music;
    music.sampleRate = 22050;
    const auto frames = static_cast<std::size_t>(musicSeconds * music.sampleRate);
    music.left.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
      music.left[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    music.right = music.left;
    AudioFileWriter::Write(music, folder / "song.ogg", AudioFileWriter::Format::Ogg);
    if (brokenStem) std::ofstream(folder / "guitar.ogg") << "not audio";
  }

  MidiWriter Midi() const {
    constexpr std::uint32_t kBeat = 480;
    MidiWriter w(1, kBeat);
    w.Track().Tempo(0, 1000000);
    auto& t = w.Track("PART GUITAR");
    // Events are written by absolute tick; the writer wants deltas.
    std::uint32_t now = 0;
    auto at = [&now](double seconds) {
      const auto tick = static_cast<std::uint32_t>(seconds * kBeat);
      const std::uint32_t delta = tick - now;
      now = tick;
      return delta;
    };
    auto note = [&](double time, double length, int fret) {
      for (int base : {60, 72, 84}) t.On(base == 60 ? at(time) : 0, base + fret);
      for (int base : {60, 72, 84}) t.Off(base == 60 ? at(time + length) : 0, base + fret);
    };
    for (int i = 0; i < kTaps; ++i) {
      const double time = kFirstTap + i;
      if (starPhrase && i == 2) t.On(at(time), 116);
      note(time, 0.25, i % 5);
      if (starPhrase && i == 3) t.Off(at(time + 0.5), 116);
    }
    note(kHoldTime, kHoldSeconds, 2);
    return w;
  }
};

}  // namespace sqg::test
