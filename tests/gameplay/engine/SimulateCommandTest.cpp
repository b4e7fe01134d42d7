/*
 * Runs the simulate command in-process on a two-note chart and checks its exit code and the JSON
 * it prints. SetUp writes the chart, tests add input files with Write, and Run parses an argument
 * list the way a command line would be, keeping the output in m_out for the test to read.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/Commands.hpp"

namespace sqg {
namespace {

// "sqguitar simulate" as main runs it, on files in a temporary folder.
class SimulateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    m_dir =
        std::filesystem::temp_directory_path() / ("sqg_simulate_cmd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_chart = Write("chart.json",
                    R"({"versionName": "HardDifficulty", "notes": [
                      {"id": 1, "stringPos": 0, "time": 2.0, "type": "NoteNormal", "duration": 0,
                       "attribute": "None", "noteIdTo": 0, "noteParentId": 0},
                      {"id": 2, "stringPos": 1, "time": 3.0, "type": "NoteLarge", "duration": 1.0,
                       "attribute": "Fire", "noteIdTo": 0, "noteParentId": 0}]})");
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const std::string& name, const std::string& text) {
    const auto path = m_dir / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path.string();
  }

  // Returns the exit code; the printed line lands in m_out.
  int Run(std::vector<std::string> args) {
    // A new app for each call, so no option values carry over from an earlier run.
    CLI::App app{"test"};
    cli::AddSimulateCommand(app);
    args.insert(args.begin(), "simulate");
    std::reverse(args.begin(), args.end());  // CLI11 reads the vector from the back
    std::stringstream out;
    // The command prints to std::cout, so its buffer is swapped for the duration of the parse and
    // put back before the output is read.
    auto* old = std::cout.rdbuf(out.rdbuf());
    int code = 0;
    try {
      app.parse(args);
    } catch (const CLI::ParseError& e) {
      code = e.get_exit_code();
    }
    std::cout.rdbuf(old);
    m_out = out.str();
    return code;
  }

  std::filesystem::path m_dir;
  std::string m_chart;
  std::string m_out;
};

TEST_F(SimulateCommandTest, PrintsTheResultInTheDocumentedFields) {
  const auto inputs = Write("inputs.json", R"([{"t": 2.0, "action": "down", "string": 0},
                                               {"t": 2.1, "action": "up", "string": 0}])");
  ASSERT_EQ(Run({"--chart", m_chart, "--inputs", inputs, "--trace"}), 0);
  // ordered_json keeps the printed order of the fields; plain json would sort them and hide a
  // change of order.
  const auto result = nlohmann::ordered_json::parse(m_out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "score", "maxCombo", "hitrate", "stars",
                                            "comboStats", "coins", "notesHitted", "notesMisses",
                                            "life", "trackTime", "frames", "events"}));
  EXPECT_EQ(result["result"], "won");
  // Only the first note is pressed and the large one goes by, so one of two is hit and the rate is
  // 50.
  EXPECT_EQ(result["notesHitted"], 1);
  EXPECT_EQ(result["notesMisses"], 1);
  EXPECT_EQ(result["hitrate"], 50.0);
}

TEST_F(SimulateCommandTest, AutoplayWinsAndBadArgumentsFail) {
  ASSERT_EQ(Run({"--chart", m_chart, "--autoplay", "--fps", "30"}), 0);
  EXPECT_EQ(nlohmann::json::parse(m_out)["notesMisses"], 0);
  EXPECT_NE(Run({"--chart", m_chart}), 0);  // neither inputs nor auto-play
  const auto broken = Write("broken.json", R"([{"t": 1, "action": "tap", "string": 0}])");
  // The arguments are well formed here; the unknown action inside the file is what gives exit code
  // 1.
  EXPECT_EQ(Run({"--chart", m_chart, "--inputs", broken}), 1);
  EXPECT_NE(Run({"--chart", m_chart, "--autoplay", "--continue", "maybe"}), 0);
  EXPECT_NE(Run({"--chart", m_chart, "--autoplay", "--fps", "1e9"}), 0)
      << "a frame rate without bound never ends";
}

}  // namespace
}  // namespace sqg
