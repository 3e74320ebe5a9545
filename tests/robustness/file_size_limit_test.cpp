// A file-size limit (ulimit -f) below the size of duke3d.cfg: the rewrite
// fails as on a full disk (101 at the write), the temporary file is removed
// and the file keeps its old contents, instead of SIGXFSZ killing the program
// in the middle with the temporary file left to block every later run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "config/config_rewriter.h"
#include "dos/failure.h"
#include "match/match_settings.h"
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
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As in the program: the terminal's signal handlers are in during the launch.
    close(report[0]);
    ResetProgramState();
    MatchSettings.PlayerName = "After";
    if (!InstallTerminalSignals()) _exit(90);
    const rlimit limit{kLimit, kLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(91);
    std::string line = "finished";
    try {
      WriteGameConfig();
    } catch (const RuntimeError& failure) {
      line = RuntimeErrorLine(failure.code, failure.place);
    }
    (void)!write(report[1], line.data(), line.size());
    _exit(0);
  }
  close(report[1]);
  std::string line;
  char chunk[256];
  for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;) {
    line.append(chunk, static_cast<std::size_t>(got));
  }
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(line, RuntimeErrorLine(101, {0x0003, 0x0150}));
  EXPECT_FALSE(dir.Exists("duke3d.in"));
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), old);
}

}  // namespace
