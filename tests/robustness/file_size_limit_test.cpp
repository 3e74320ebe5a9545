// A file-size limit (ulimit -f) below the size of duke3d.cfg: the rewrite
// fails as on a full disk (101 at the write), the temporary file is removed
// and the file keeps its old contents, instead of SIGXFSZ killing the program
// in the middle with the temporary file left to block every later run.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>

#include "config/config_rewriter.h"
#include "dos/failure.h"
#include "match/match_settings.h"
#include "support/child_process.h"
#include "support/program_state.h"
#include "support/temp_game_dir.h"
#include "terminal/terminal_signals.h"

namespace {

constexpr rlim_t kLimit = 64 * 1024;

TEST(FileSizeLimit, TheRewriteFailsWithDiskFullAndLeavesNoTemporaryFile) {
  TempGameDir dir;
  std::string old = SampleGameConfig("Before");
  while (old.size() < 4 * kLimit) old += "Filler = \"" + std::string(70, 'f') + "\"\r\n";
  dir.WriteFile("duke3d.cfg", old);
  const ChildRun run = RunInChild([] {
    // As in the program: the terminal's signal handlers are in during the launch.
    ResetProgramState();
    MatchSettings.PlayerName = "After";
    if (!InstallTerminalSignals()) return std::string("no signal handlers");
    const rlimit limit{kLimit, kLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no file-size limit");
    try {
      WriteGameConfig();
    } catch (const RuntimeError& failure) {
      return RuntimeErrorLine(failure.code, failure.place);
    }
    return std::string("finished");
  });
  ASSERT_TRUE(run.Exited()) << "ended by signal " << run.Signal();
  EXPECT_EQ(run.ExitStatus(), 0);
  const std::string& line = run.report;
  EXPECT_EQ(line, RuntimeErrorLine(101, {0x0003, 0x0150}));
  EXPECT_FALSE(dir.Exists("duke3d.in"));
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), old);
}

}  // namespace
