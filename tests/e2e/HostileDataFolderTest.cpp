#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"

namespace sqg::e2e {
namespace {

struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;  // standard output
};

// The auto-play tool on a data folder, in a child process with a deadline,
// so that a start that hangs fails the test instead of holding it.
ToolRun AutoPlay(const fs::path& data, const fs::path& content) {
  const std::string command = "timeout 120 " + std::string(SQG_E2E_GAME_BINARY) +
                              " autoplay --headless --difficulties 0 --data-dir '" + data.string() +
                              "' --content-source '" + content.string() + "' 2>/dev/null";
  ToolRun run;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    run.lines.push_back(line);
  }
  const int status = ::pclose(pipe.release());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Whatever sits in place of a data file (a named pipe, a folder, a link out
// of the data folder, a file the game cannot use) the game starts, plays and
// saves; it never waits on a pipe, never writes through a link, and its
// diagnostics never mix into the tool's output.
TEST(HostileDataFolderTest, OddEntriesInPlaceOfDataFilesNeitherHangNorLeakNorStopTheSaves) {
  TempFolder content("content"), work("work"), outside("outside");
  E2eContent::Write(content.Path(), work.Path());
  enum class Kind { Pipe, Folder, LinkOut, BadKeys };
  const struct {
    const char* file;
    Kind kind;
  } cases[] = {
      {"prefs.json", Kind::Pipe},
      {"prefs.json.bak", Kind::Pipe},
      {"preferences.json", Kind::Pipe},
      {"games_services.json", Kind::Pipe},
      {"keys.json", Kind::Pipe},
      {"sqguitar.log", Kind::Pipe},
      {"analytics/events.jsonl", Kind::Pipe},
      {"prefs.json.bak", Kind::Folder},
      {"sqguitar.log", Kind::LinkOut},
      {"analytics/events.jsonl", Kind::LinkOut},
      {"keys.json", Kind::BadKeys},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(static_cast<int>(c.kind)));
    TempFolder data("data");
    const fs::path entry = data.Path() / c.file;
    fs::create_directories(entry.parent_path());
    const fs::path target = outside.Path() / entry.filename();
    switch (c.kind) {
      case Kind::Pipe:
        ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
        break;
      case Kind::Folder:
        fs::create_directories(entry / "inside");
        break;
      case Kind::LinkOut:
        fs::create_symlink(target, entry);
        break;
      case Kind::BadKeys:
        std::ofstream(entry) << R"({"strings": 5})";
        break;
    }
    const ToolRun run = AutoPlay(data.Path(), content.Path());
    ASSERT_EQ(run.status, 0) << "the run hung or failed";
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "3 passed, 0 failed");
    for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
      EXPECT_TRUE(nlohmann::json::accept(run.lines[i])) << "not a result line: " << run.lines[i];
    }
    EXPECT_FALSE(fs::exists(target)) << "written through a link to outside the data folder";
    EXPECT_GT(SaveShow(data.Path()).at("coins").get<int>(), 0)
        << "the saves did not reach the disk";
  }
}

}  // namespace
}  // namespace sqg::e2e
