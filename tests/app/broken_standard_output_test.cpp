// Standard output a pipe whose reader is gone (`fstarter | true`, a closed
// log viewer): the runtime error line is lost, but the line on standard error
// and the exit status still tell what went wrong.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/run_fstarter.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

TEST(BrokenStandardOutput, TheErrorLineAndTheStatusStillComeOut) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));  // and no commit.dat
  int output[2];
  int error[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(error), 0);
  close(output[0]);  // nobody reads standard output
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);  // as a shell starts the program
    dup2(output[1], STDOUT_FILENO);
    dup2(error[1], STDERR_FILENO);
    close(error[0]);
    CaptureStandardStreams(nullptr);
    ScriptedKeys keys{keys::F(10)};
    AttachConsoleDevice(&keys);
    _exit(RunFstarter());
  }
  close(output[1]);
  close(error[1]);
  std::string said;
  char chunk[256];
  for (ssize_t got; (got = read(error[0], chunk, sizeof chunk)) > 0;) {
    said.append(chunk, static_cast<std::size_t>(got));
  }
  close(error[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(said.rfind("fstarter: ", 0), 0u) << said;
  EXPECT_NE(said.find("commit.dat"), std::string::npos) << said;
}

}  // namespace
