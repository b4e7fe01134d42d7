#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameLauncher.hpp"
#include "tests/e2e/GameDriver.hpp"

namespace sqg::e2e {

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& label) {
    static int counter = 0;
    m_path = fs::temp_directory_path() / ("sqg-e2e-" + label + "-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(counter++));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// One start of the real game, as `sqguitar --headless` starts it, with the
// script driving its frames. The run ends when the script returns.
struct GameRun {
  fs::path dataDir;
  std::string contentSource;
  fs::path configFile;
  fs::path contentDir;  // empty: the game's own content folder
  std::vector<std::string> extras{"testing=true"};
  std::function<void(World&, di::ProjectContext&)> beforeStart;

  int Run(const std::function<void(GameDriver&)>& script) const {
    app::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.contentSource = contentSource;
    options.configFile = configFile.string();
    options.contentDir = contentDir.string();
    options.extras = extras;
    options.lang = "en";
    options.beforeStart = beforeStart;
    options.drive = [&script](World& world) {
      GameDriver driver(world);
      script(driver);
      return driver.Frames();
    };
    return app::RunGame(options);
  }
};

// The analytics events the game wrote into its data folder, in order.
inline std::vector<nlohmann::json> AnalyticsEvents(const fs::path& dataDir) {
  std::vector<nlohmann::json> events;
  std::ifstream file(dataDir / "analytics" / "events.jsonl");
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  }
  return events;
}
inline std::vector<std::string> EventNames(const fs::path& dataDir) {
  std::vector<std::string> names;
  for (const auto& event : AnalyticsEvents(dataDir)) names.push_back(event.value("name", ""));
  return names;
}
inline int CountEvents(const fs::path& dataDir, const std::string& name) {
  int count = 0;
  for (const auto& n : EventNames(dataDir)) count += n == name ? 1 : 0;
  return count;
}

// The save record as `sqguitar save show` prints it, from a child process.
inline nlohmann::json SaveShow(const fs::path& dataDir) {
  const std::string command =
      std::string(SQG_E2E_GAME_BINARY) + " save show --data-dir '" + dataDir.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    text.append(buffer, n);
  return nlohmann::json::parse(text);
}

}  // namespace sqg::e2e
