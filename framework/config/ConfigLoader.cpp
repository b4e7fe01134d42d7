/*
 * Turns JSON text into ConfiguratorSettings and back, and layers overrides on loaded settings. The
 * text is parsed into a Json tree, then a set of Read overloads, chosen by the target's type,
 * walks the tree and fills the structs, throwing with the source and key path at the first fault.
 * The ToJson overloads go the other way with the same keys. An override is merged as JSON: the
 * current settings become a tree, the patch is laid over it and the result is read afresh, so it
 * meets the same checks as a plain load.
 */
#include "framework/config/ConfigLoader.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "sqg/BuildInfo.hpp"

namespace sqg {

namespace {

using Json = nlohmann::ordered_json;

// Where a value sits, for error messages: the file and the key path.
struct Where {
  // Held by reference, so the source string must outlive each Where built on it; children share
  // the same string.
  const std::string& source;
  std::string key;

  // The root has an empty key and adds no leading dot. Chained with Index this gives paths such as
  // m_GameConfigInit[0].gameConfig.SongPitch.
  Where Child(std::string_view name) const {
    return {source, key.empty() ? std::string(name) : key + "." + std::string(name)};
  }
  Where Index(std::size_t i) const { return {source, fmt::format("{}[{}]", key, i)}; }
  // Being noreturn, it lets the Read overloads check first and carry on without an else: the lines
  // after a check run only for accepted input.
  [[noreturn]] void Fail(std::string_view fault) const {
    throw std::runtime_error(fmt::format("{}: key '{}': {}", source, key, fault));
  }
};

// Integer literals count as numbers too, so 5 is accepted for a float field.
void Read(const Json& j, const Where& at, float& out) {
  if (!j.is_number()) at.Fail("expected a number");
  out = j.get<float>();
  // A literal such as 1e39 fits the parser's double but not a float, and would arrive here as
  // infinity.
  if (!std::isfinite(out)) at.Fail("expected a finite number");
}

void Read(const Json& j, const Where& at, std::int64_t& out) {
  // 1.0 is refused although its value is whole, because the parser stores it as floating point.
  if (!j.is_number_integer()) at.Fail("expected an integer");
  // The parser keeps non-negative integers as unsigned 64-bit, so 9223372036854775808, one above
  // the signed maximum, would turn negative in the conversion below.
  if (j.is_number_unsigned() &&
      j.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    at.Fail("integer out of range");
  }
  out = j.get<std::int64_t>();
}

void Read(const Json& j, const Where& at, int& out) {
  // Goes through the 64-bit overload so that the range can be tested before narrowing; 3000000000
  // is reported rather than wrapped.
  std::int64_t wide = 0;
  Read(j, at, wide);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    at.Fail("integer out of range");
  out = static_cast<int>(wide);
}

void Read(const Json& j, const Where& at, bool& out) {
  if (!j.is_boolean()) at.Fail("expected true or false");
  out = j.get<bool>();
}

void Read(const Json& j, const Where& at, std::string& out) {
  if (!j.is_string()) at.Fail("expected a string");
  out = j.get<std::string>();
}

template <typename T>
void Read(const Json& j, const Where& at, std::vector<T>& out) {
  if (!j.is_array()) at.Fail("expected an array");
  // Elements are read into a new vector, so an array replaces the old contents whole, and keys
  // left out of an element fall back to that type's initial values, not to the previous element's.
  std::vector<T> values(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], at.Index(i), values[i]);
  out = std::move(values);
}

// Reads an object's keys through `fields`: a callable taking (key, json,
// where) and returning false for a key it does not know.
template <typename Fields>
void ReadObject(const Json& j, const Where& at, Fields&& fields) {
  if (!j.is_object()) at.Fail("expected an object");
  for (const auto& [key, value] : j.items()) {
    // Throwing here means a misspelt key stops the load instead of silently leaving a default in
    // place.
    if (!fields(key, value, at.Child(key))) at.Child(key).Fail("unknown key");
  }
}

void Read(const Json& j, const Where& at, TextRecord& out) {
  // Seeded with the present texts so that an object giving only one of the two keys keeps the
  // other.
  std::string name = out.Name();
  std::string value = out.Value();
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    // The comma runs Read, which returns nothing, and then yields true to tell ReadObject that the
    // key is known. The other readers use the same form.
    if (key == "name") return Read(v, w, name), true;
    if (key == "value") return Read(v, w, value), true;
    return false;
  });
  out = TextRecord(std::move(name), std::move(value));
}

void Read(const Json& j, const Where& at, render::Color& out) {
  // Unlike the other records, a colour starts from these values and not from `out`: {"r": 1} gives
  // red 1, green and blue 0, alpha 1. An override still keeps omitted channels, because Merge has
  // filled them in beforehand.
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    float* channel = key == "r"   ? &r
                     : key == "g" ? &g
                     : key == "b" ? &b
                     : key == "a" ? &a
                                  : nullptr;
    if (channel == nullptr) return false;
    Read(v, w, *channel);
    // Tested per channel, so the error path names the channel itself, for example
    // ColorParticleRed.g.
    if (*channel < 0.0f || *channel > 1.0f) w.Fail("colour channels run from 0 to 1");
    return true;
  });
  out = render::Color::FromFloats(r, g, b, a);
}

void Read(const Json& j, const Where& at, AnimationCurve::Keyframe& out) {
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    if (key == "time") return Read(v, w, out.time), true;
    if (key == "value") return Read(v, w, out.value), true;
    if (key == "inTangent") return Read(v, w, out.inTangent), true;
    if (key == "outTangent") return Read(v, w, out.outTangent), true;
    return false;
  });
}

void Read(const Json& j, const Where& at, AnimationCurve& out) {
  // Keeps the present keys when the object has no "keys" entry.
  std::vector<AnimationCurve::Keyframe> keys = out.Keys();
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    if (key != "keys") return false;
    Read(v, w, keys);
    return true;
  });
  // Rebuilt through the constructor, which sorts the keys by time, so the file may list them in
  // any order.
  out = AnimationCurve(std::move(keys));
}

// The float widens to the tree's double, so 0.8f is written as 0.800000011920929; reading that
// back gives the same float.
Json ToJson(float v) {
  return v;
}
Json ToJson(int v) {
  return v;
}
Json ToJson(std::int64_t v) {
  return v;
}
Json ToJson(const std::string& v) {
  return v;
}
Json ToJson(const TextRecord& v) {
  return {{"name", v.Name()}, {"value", v.Value()}};
}
Json ToJson(render::Color c) {
  // Three decimals are enough to keep the 256 byte values apart, as one step is about 0.0039. Byte
  // 128 is 0.50196 and is written as 0.502.
  auto channel = [](std::uint8_t byte) { return std::round(byte / 255.0f * 1000.0f) / 1000.0f; };
  return {{"r", channel(c.r)}, {"g", channel(c.g)}, {"b", channel(c.b)}, {"a", channel(c.a)}};
}
Json ToJson(const AnimationCurve& curve) {
  Json keys = Json::array();
  for (const auto& k : curve.Keys()) {
    keys.push_back({{"time", k.time},
                    {"value", k.value},
                    {"inTangent", k.inTangent},
                    {"outTangent", k.outTangent}});
  }
  return {{"keys", keys}};
}
// Declared ahead of the vector template below, which calls ToJson on each element.
// Argument-dependent lookup does not search this unnamed namespace for a GameConfigInit argument,
// so a later declaration alone would not be found.
Json ToJson(const GameConfigInit& init);

template <typename T>
Json ToJson(const std::vector<T>& values) {
  // Starts as an explicit array so that an empty vector is written as [] and not as null, which
  // the vector Read would reject.
  Json array = Json::array();
  for (const auto& v : values) array.push_back(ToJson(v));
  return array;
}

// Ties a file key to a GameConfig member. T selects the Read and ToJson overloads, and both
// directions run over the one table below, so a new GameConfig field needs a row there to be read
// or written at all.
template <typename T>
struct Field {
  const char* key;
  T GameConfig::*member;
};

// The record's fields in declared order; the keys are the file's keys.
const auto kGameConfigFields = std::make_tuple(
    Field<std::string>{"MenuMusic", &GameConfig::MenuMusic},
    Field<float>{"TimesToShowRatePopup", &GameConfig::TimesToShowRatePopup},
    Field<float>{"SongPitch", &GameConfig::SongPitch},
    Field<float>{"MusicGameVolume", &GameConfig::MusicGameVolume},
    Field<float>{"SecondsInTheFutureToSpawnNotes", &GameConfig::SecondsInTheFutureToSpawnNotes},
    Field<float>{"SecondsToDestroynote", &GameConfig::SecondsToDestroynote},
    Field<float>{"SecondsToStartPlay", &GameConfig::SecondsToStartPlay},
    Field<float>{"LineLargeWidth", &GameConfig::LineLargeWidth},
    Field<int>{"NoteMissManiaLoss", &GameConfig::NoteMissManiaLoss},
    Field<int>{"NoteHitManiaIncrement", &GameConfig::NoteHitManiaIncrement},
    Field<std::vector<int>>{"ScoresNormalNote", &GameConfig::ScoresNormalNote},
    Field<int>{"ScoreLargeNote", &GameConfig::ScoreLargeNote},
    Field<int>{"ScoreConnectedNote", &GameConfig::ScoreConnectedNote},
    Field<int>{"ScorePerSecond", &GameConfig::ScorePerSecond},
    Field<std::vector<float>>{"ComboHitDistanceValue", &GameConfig::ComboHitDistanceValue},
    Field<int>{"SpecialModeScoreToMultiplyPerHit", &GameConfig::SpecialModeScoreToMultiplyPerHit},
    Field<int>{"ScoreToEarnOneCoin", &GameConfig::ScoreToEarnOneCoin},
    Field<AnimationCurve>{"CurveSpeed", &GameConfig::CurveSpeed},
    Field<float>{"TimeToScaleNoteUpInButtonEffect", &GameConfig::TimeToScaleNoteUpInButtonEffect},
    Field<float>{"TimeToScaleNoteDownInButtonEffect",
                 &GameConfig::TimeToScaleNoteDownInButtonEffect},
    Field<std::vector<int>>{"HitRateToEarnStars", &GameConfig::HitRateToEarnStars},
    Field<int>{"CoinsToBuyContinue", &GameConfig::CoinsToBuyContinue},
    Field<int>{"CoinsEarneadPerVideoWatched", &GameConfig::CoinsEarneadPerVideoWatched},
    Field<std::int64_t>{"VibrateMsOnNoteHit", &GameConfig::VibrateMsOnNoteHit},
    Field<int>{"VibrateAmplitudeOnNoteHit", &GameConfig::VibrateAmplitudeOnNoteHit},
    Field<render::Color>{"ColorParticleRed", &GameConfig::ColorParticleRed},
    Field<render::Color>{"ColorParticleGreen", &GameConfig::ColorParticleGreen},
    Field<render::Color>{"ColorParticleYellow", &GameConfig::ColorParticleYellow},
    Field<render::Color>{"ColorParticleBlue", &GameConfig::ColorParticleBlue},
    Field<render::Color>{"ColorParticleLightBlue", &GameConfig::ColorParticleLightBlue},
    Field<render::Color>{"ColorParticlePurple", &GameConfig::ColorParticlePurple},
    Field<render::Color>{"ButtonDisableColor", &GameConfig::ButtonDisableColor},
    Field<float>{"SpecialModeDuration", &GameConfig::SpecialModeDuration},
    Field<float>{"PercentOfHitsToReachSpecialMode", &GameConfig::PercentOfHitsToReachSpecialMode},
    Field<std::string>{"NoteNormalPrefab", &GameConfig::NoteNormalPrefab},
    Field<std::string>{"NoteLargePrefab", &GameConfig::NoteLargePrefab},
    Field<std::string>{"NoteConnectedPrefab", &GameConfig::NoteConnectedPrefab},
    Field<std::string>{"FretPrefab", &GameConfig::FretPrefab},
    Field<int>{"SkinDefault", &GameConfig::SkinDefault},
    Field<float>{"SpeedDefault", &GameConfig::SpeedDefault},
    Field<TextRecord>{"DifficultyDefault", &GameConfig::DifficultyDefault});

// Values the game cannot run with, whatever the author meant.
void CheckRecord(const GameConfig& config, const Where& at) {
  // The initial values pass all the checks in this function, so a record that leaves these keys
  // out is accepted.
  if (config.ScoresNormalNote.empty())
    at.Child("ScoresNormalNote").Fail("needs at least one timing grade");
  if (config.ComboHitDistanceValue.empty())
    at.Child("ComboHitDistanceValue").Fail("needs at least one threshold");
  for (std::size_t i = 1; i < config.ComboHitDistanceValue.size(); ++i) {
    // Equal neighbours are allowed: 0.45, 0.45, 0.6 passes, while 0.45, 0.4 fails.
    if (config.ComboHitDistanceValue[i] < config.ComboHitDistanceValue[i - 1]) {
      at.Child("ComboHitDistanceValue").Fail("thresholds must ascend");
    }
  }
  if (config.ScoreToEarnOneCoin <= 0) at.Child("ScoreToEarnOneCoin").Fail("must be above 0");
  if (config.HitRateToEarnStars.size() != 2)
    at.Child("HitRateToEarnStars").Fail("needs two percentages");
}

void Read(const Json& j, const Where& at, GameConfig& out) {
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    bool known = false;
    // The fold compares the key with each table row in turn and reads the value into the matching
    // member. Keys in the table are distinct, so at most one row matches.
    std::apply(
        [&](const auto&... field) {
          ((key == field.key ? (Read(v, w, out.*(field.member)), known = true) : false), ...);
        },
        kGameConfigFields);
    return known;
  });
  // Runs once the whole object is read, so it judges the finished record, including values the
  // file left out.
  CheckRecord(out, at);
}

Json ToJson(const GameConfig& config) {
  Json j = Json::object();
  // Rows are visited in table order and ordered_json keeps insertion order, so the keys come out
  // in that same order.
  std::apply([&](const auto&... field) { ((j[field.key] = ToJson(config.*(field.member))), ...); },
             kGameConfigFields);
  return j;
}

void Read(const Json& j, const Where& at, GameConfigInit& out) {
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    if (key == "gameName") return Read(v, w, out.gameName), true;
    if (key == "gameConfig") return Read(v, w, out.gameConfig), true;
    return false;
  });
}

Json ToJson(const GameConfigInit& init) {
  return {{"gameName", init.gameName}, {"gameConfig", ToJson(init.gameConfig)}};
}

void Read(const Json& j, const Where& at, ConfiguratorSettings& out) {
  ReadObject(j, at, [&](const std::string& key, const Json& v, const Where& w) {
    // The entries are read into new GameConfigInit values, so each record starts from the
    // GameConfig initial values and takes nothing from its neighbours.
    if (key == "m_GameConfigInit") return Read(v, w, out.gameConfigInit), true;
    if (key == "m_timesToShowRatePopup") return Read(v, w, out.timesToShowRatePopup), true;
    if (key == "m_infiniteLife") return Read(v, w, out.infiniteLife), true;
    if (key == "m_difficultiesForClassicSongs")
      return Read(v, w, out.difficultiesForClassicSongs), true;
    if (key == "m_noteNormal") return Read(v, w, out.noteNormal), true;
    if (key == "m_noteLarge") return Read(v, w, out.noteLarge), true;
    if (key == "m_noteConnected") return Read(v, w, out.noteConnected), true;
    if (key == "m_noteNode") return Read(v, w, out.noteNode), true;
    if (key == "m_noteStar") return Read(v, w, out.noteStar), true;
    return false;
  });
}

Json ToJson(const ConfiguratorSettings& s) {
  return {
      {"m_GameConfigInit", ToJson(s.gameConfigInit)},
      {"m_timesToShowRatePopup", s.timesToShowRatePopup},
      {"m_infiniteLife", s.infiniteLife},
      {"m_difficultiesForClassicSongs", ToJson(s.difficultiesForClassicSongs)},
      {"m_noteNormal", ToJson(s.noteNormal)},
      {"m_noteLarge", ToJson(s.noteLarge)},
      {"m_noteConnected", ToJson(s.noteConnected)},
      {"m_noteNode", ToJson(s.noteNode)},
      {"m_noteStar", ToJson(s.noteStar)},
  };
}

Json ParseJson(std::string_view text, const std::string& sourceName) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The library's message tells the position in the text but not which source it came from, so
    // the name is put in front.
    throw std::runtime_error(fmt::format("{}: not valid JSON: {}", sourceName, e.what()));
  }
}

std::string ReadText(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser without newline translation. An empty file yields an
  // empty string, which ParseJson then rejects.
  std::ifstream in(file, std::ios::binary);
  if (!in)
    throw std::runtime_error(fmt::format("{}: cannot read the configuration file", file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RequireProduct(const ConfiguratorSettings& settings, const std::string& sourceName,
                    std::string_view prefix) {
  // Uses the same name rule as the Configurator constructor, so settings accepted here contain an
  // entry it will find when given the same prefix.
  const std::string product = Configurator::ProductName(prefix);
  for (const auto& init : settings.gameConfigInit) {
    if (init.gameName == product) return;
  }
  throw std::runtime_error(fmt::format("{}: key 'm_GameConfigInit': no entry with gameName \"{}\"",
                                       sourceName, product));
}

// Present keys of `patch` replace or merge into `base`; see ApplyOverride.
void Merge(Json& base, const Json& patch) {
  // Only two objects can be merged; anything else, such as a number or a null, takes the place of
  // the base. Nothing is validated here: wrong types and unknown keys are caught when the merged
  // tree is read.
  if (!base.is_object() || !patch.is_object()) {
    base = patch;
    return;
  }
  for (const auto& [key, value] : patch.items()) {
    if (key == "m_GameConfigInit" && base.contains(key) && base[key].is_array() &&
        value.is_array()) {
      for (const auto& entry : value) {
        // Looked up anew for each entry, since a push_back below may move the array's elements. An
        // entry added by this patch can itself be matched by a later one.
        Json* target = nullptr;
        // The contains test must come first: indexing a const Json requires the key to exist.
        if (entry.is_object() && entry.contains("gameName")) {
          for (auto& existing : base[key]) {
            if (existing.is_object() && existing.value("gameName", Json()) == entry["gameName"])
              target = &existing;
          }
        }
        if (target != nullptr) {
          // An entry with gameName "SQ_1" and a gameConfig holding only SongPitch recurses twice
          // and changes that one value, leaving the rest of the record alone.
          Merge(*target, entry);
        } else {
          // The added entry may be partial; reading it later fills the gaps with the GameConfig
          // initial values.
          base[key].push_back(entry);
        }
      }
    } else if (base.contains(key) && base[key].is_object() && value.is_object()) {
      Merge(base[key], value);
    } else {
      // Covers new keys, scalars and the remaining arrays, so a patch with HitRateToEarnStars [60,
      // 80] replaces both percentages.
      base[key] = value;
    }
  }
}

}  // namespace

std::filesystem::path ConfigLoader::ShippedConfigPath() {
  return std::filesystem::path(build::kSourceDir) / "content" / "config" / "game_config.json";
}

ConfiguratorSettings ConfigLoader::Parse(std::string_view text, const std::string& sourceName,
                                         std::string_view productPrefix) {
  const Json root = ParseJson(text, sourceName);
  ConfiguratorSettings settings;
  Read(root, Where{sourceName, ""}, settings);
  // Checked last, when all entries are read; any one matching gameName is enough.
  RequireProduct(settings, sourceName, productPrefix);
  return settings;
}

ConfiguratorSettings ConfigLoader::LoadFile(const std::filesystem::path& file,
                                            std::string_view productPrefix) {
  return Parse(ReadText(file), file.string(), productPrefix);
}

void ConfigLoader::ApplyOverride(ConfiguratorSettings& settings, std::string_view overrideText,
                                 const std::string& sourceName, std::string_view productPrefix) {
  const Json patch = ParseJson(overrideText, sourceName);
  // Checked before Merge, which would otherwise let a non-object patch replace the entire tree.
  if (!patch.is_object()) Where{sourceName, ""}.Fail("expected an object");
  // ToJson writes every key, so values the patch does not mention survive the fresh read below.
  Json merged = ToJson(settings);
  Merge(merged, patch);
  // The settings were valid before, so any fault found now is the override's.
  ConfiguratorSettings result;
  Read(merged, Where{sourceName, ""}, result);
  RequireProduct(result, sourceName, productPrefix);
  // Assigned only after every check has passed; if anything above throws, the caller's settings
  // are unchanged.
  settings = std::move(result);
}

void ConfigLoader::ApplyOverrideFile(ConfiguratorSettings& settings,
                                     const std::filesystem::path& overrideFile,
                                     std::string_view productPrefix) {
  ApplyOverride(settings, ReadText(overrideFile), overrideFile.string(), productPrefix);
}

ConfiguratorSettings ConfigLoader::LoadShipped(const std::filesystem::path& overrideFile) {
  // The shipped file must pass all checks on its own first, so an override cannot supply a product
  // entry it lacks.
  ConfiguratorSettings settings = LoadFile(ShippedConfigPath());
  if (!overrideFile.empty()) ApplyOverrideFile(settings, overrideFile);
  return settings;
}

std::string ConfigLoader::Write(const ConfiguratorSettings& settings) {
  // Indented by two spaces and ended with a newline; the keys are the ones Parse accepts.
  return ToJson(settings).dump(2) + "\n";
}

}  // namespace sqg
