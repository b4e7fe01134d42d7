/*
 * Runs the chart check command in-process on files in a temporary folder, and compares its exit
 * code and captured output. Each test writes its charts first, then captures a stream around Run.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/commands/Commands.hpp"

namespace sqg {
namespace {

class ChartCheckCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    m_dir =
        std::filesystem::temp_directory_path() / ("sqg_chart_cmd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string Write(const std::string& name, const std::string& text) {
    const auto path = m_dir / name;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(path) << text;
    return path.string();
  }

  // Runs "sqguitar chart check FILE" the way main does; returns the exit code.
  int Run(const std::string& file) {
    // A fresh app for each run, so no parse state carries over.
    CLI::App app{"test"};
    cli::AddChartCommand(app);
    try {
      app.parse(std::vector<std::string>{file, "check",
                                         "chart"});  // CLI11 reads the vector from the back
      return 0;
    } catch (const CLI::ParseError& e) {
      // A failing command must throw something derived from CLI::ParseError to be turned into an
      // exit code here; other exceptions escape to the test.
      return e.get_exit_code();
    }
  }

  std::filesystem::path m_dir;
};

TEST_F(ChartCheckCommand, ValidChartPrintsCounts) {
  const auto file = Write("ok.json",
                          R"({"notes":[
      {"id":1,"stringPos":0,"time":1,"type":"NoteNormal","noteIdTo":2},
      {"id":2,"stringPos":1,"time":1.5,"type":"NoteNode","noteParentId":1},
      {"id":3,"stringPos":2,"time":2,"type":"NoteStar"}]})");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run(file), 0);
  // Notes 1 and 2 form the chain, note 3 is the star, and no note has a duration.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ok: 3 notes (1 chains, 1 stars, 0 holds)\n");
}

TEST_F(ChartCheckCommand, BrokenOrMissingChartExitsOneWithTheLoaderMessage) {
  const auto broken =
      Write("bad.json", R"({"notes":[{"id":4,"stringPos":5,"time":1,"type":"NoteNormal"}]})");
  for (const auto& [file, part] :
       {std::pair{broken, std::string("note 4: string 5 is outside 0..2")},
        std::pair{(m_dir / "none.json").string(), std::string("cannot read chart file")}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(file), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(part), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace sqg
