// Running another program: the PATH search.
#include "dos/program_execution.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_game_dir.h"

namespace {

class PathSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = getenv("PATH");
    savedPath = path != nullptr ? path : "";
    for (const char* name : {"bin1", "bin2"}) dir.MakeDirectory(name);
    WriteProgram("dosbox");             // in the game directory itself
    WriteProgram("bin1/dosbox", 0644);  // not executable
    WriteProgram("bin2/dosbox");
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
  void WriteProgram(const std::string& name, mode_t mode = 0755) {
    dir.WriteFile(name, "#!/bin/sh\n");
    chmod((dir.Path() + "/" + name).c_str(), mode);
  }
  TempGameDir dir;
  std::string savedPath;
};

TEST_F(PathSearch, FirstExecutableInAnAbsoluteDirectory) {
  const std::string bin1 = dir.Path() + "/bin1";
  const std::string bin2 = dir.Path() + "/bin2";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {bin2, bin2 + "/dosbox"},
      {bin1 + ":" + bin2, bin2 + "/dosbox"},      // not executable: passed over
      {"::.:bin2:" + bin2, bin2 + "/dosbox"},     // empty and relative entries skipped
      {".:bin2:" + dir.Path() + "/missing", ""},  // none: the game directory is not searched
  };
  for (const auto& [path, expected] : cases) {
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(FindOnPath("dosbox"), expected) << path;
  }
}

// What exec would say of a file, told without running it, is what exec
// says: each file of the table is checked, then started.
TEST(StartError, IsWhatTheSystemsExecGives) {
  TempGameDir dir;
  struct Case {
    const char* name;
    std::string contents;  // "": not written (the name is then a path)
    mode_t mode = 0755;
  };
  const std::vector<Case> cases = {
      {"script", "#!/bin/sh\nexit 0\n"},
      {"spaced", "#!  /bin/sh -e\nexit 0\n"},
      {"empty", ""},
      {"text", "echo no interpreter line\n"},
      {"garbage", std::string("\x01\x02\x03\xff garbage", 12)},
      {"dos", "MZ\x90\x00"},
      {"missing interpreter", "#!/nonexistent/sh\n"},
      {"folder interpreter", "#!/\n"},
      {"text interpreter", "#!/etc/hostname\n"},
      {"no interpreter", "#!\n"},
      {"crlf", "#!/bin/sh\r\nexit 0\r\n"},
      {"not executable", "#!/bin/sh\n", 0644},
      {"by a script", "#!script\n"},
      {"a chain", "#!c1\n"},
      {"c1", "#!c2\n"},
      {"c2", "#!c3\n"},
      {"c3", "#!c4\n"},
      {"c4", "#!script\n"},
      {"too long a chain", "#!c1\n"},
  };
  for (const Case& c : cases) {
    dir.WriteFile(c.name, c.contents);
    chmod((dir.Path() + "/" + c.name).c_str(), c.mode);
  }
  std::vector<std::string> paths = {"/bin/true", dir.Path(), dir.Path() + "/nonexistent"};
  for (const Case& c : cases) paths.push_back(c.name);
  for (const std::string& path : paths) {
    const int predicted = StartErrorOf(path);
    const ProgramEnding ran = SpawnAndWait(path, {path});
    EXPECT_EQ(predicted, ran.startError)
        << path << ": " << std::strerror(predicted) << ", not " << std::strerror(ran.startError);
  }
}

}  // namespace

namespace {

// The one reader of a child's output: both streams together, nothing on its
// standard input, cut at the limit, and a child that does not end is killed
// at the deadline rather than waited for.
TEST(ProgramOutput, BothStreamsUpToTheLimitAndNoLongerThanThePatience) {
  TempGameDir dir;
  const std::string shell = "/bin/sh";
  EXPECT_EQ(ProgramOutput(shell, {shell, "-c", "echo out; echo err >&2; cat"},
                          std::chrono::seconds(20), 100),
            "out\nerr\n");
  EXPECT_EQ(ProgramOutput(shell, {shell, "-c", "printf 0123456789"}, std::chrono::seconds(20), 4),
            "0123");
  // Still running at the deadline, with its output open: what came is kept.
  EXPECT_EQ(ProgramOutput(shell, {shell, "-c", "echo early; exec sleep 60"},
                          std::chrono::milliseconds(300), 100),
            "early\n");
  EXPECT_EQ(ProgramOutput("/nonexistent/program", {"program"}, std::chrono::seconds(1), 100), "");
}

}  // namespace
