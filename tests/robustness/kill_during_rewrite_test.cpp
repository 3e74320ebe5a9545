// A kill (SIGKILL, or a power cut) at any step of a rewrite: afterwards the
// configuration file holds either its complete old or its complete new
// contents, never a mixture or a truncation.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/config_rewriter.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/program_state.h"
#include "support/temp_game_dir.h"

namespace {

// Runs WriteGameConfig in a child process that is killed at the `skip`+1-th
// call of `op`; returns true when the kill happened (false: the rewrite
// finished before that call).
bool RewriteKilledAt(FileOp op, int skip) {
  const pid_t child = fork();
  if (child == 0) {
    ResetProgramState();
    MatchSettings.OptionValue[1] = 4;
    MatchSettings.PlayerName = "Killed";
    InjectFault(op, kKillProcessFault, skip);
    WriteGameConfig();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(KillDuringRewrite, TheFileIsAlwaysCompleteOldOrNew) {
  // Large enough to be written in many pieces.
  std::string old = SampleGameConfig("Before");
  while (old.size() < 200 * 1024) old += "Filler = \"" + std::string(70, 'f') + "\"\r\n";

  TempGameDir reference;
  reference.WriteFile("duke3d.cfg", old);
  MatchSettings.OptionValue[1] = 4;
  MatchSettings.PlayerName = "Killed";
  WriteGameConfig();
  const std::string expectedNew = reference.ReadFile("duke3d.cfg");
  ASSERT_NE(expectedNew, old);

  int kills = 0;
  for (FileOp op : {FileOp::Create, FileOp::Write, FileOp::Chmod, FileOp::Sync, FileOp::Close,
                    FileOp::Rename}) {
    for (int skip = 0;; ++skip) {
      TempGameDir dir;
      dir.WriteFile("duke3d.cfg", old);
      if (!RewriteKilledAt(op, skip)) break;
      ++kills;
      const std::string after = dir.ReadFile("duke3d.cfg");
      EXPECT_TRUE(after == old || after == expectedNew)
          << "op " << static_cast<int>(op) << " call " << skip << ": " << after.size() << " bytes";
    }
  }
  EXPECT_GT(kills, 20) << "the rewrite was killed at too few places to mean anything";
  RecordProperty("kills", kills);
}

}  // namespace
