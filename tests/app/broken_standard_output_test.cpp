// Standard output that cannot be written: a pipe whose reader is gone
// (`fstarter | true`, a closed log viewer), a full disk, a closed stream.
// What was to be printed is lost, but the exit status and a line on standard
// error still tell so; a run that fails anyway keeps its own status and line.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "app/run_fstarter.h"
#include "dos/seams.h"
#include "dos/standard_streams.h"
#include "support/child_process.h"
#include "support/launch_values.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

enum class Output { Full, Closed, Unread, Null };

// In a child whose standard output is `output`, as the program runs from
// main: the streams guarded, `run`, and the status after the close. The
// status, a blank and what reached standard error.
std::string EndedWith(Output output, const std::function<int()>& run) {
  return RunInChild([&] {
           CaptureStandardStreams(nullptr);
           char errors[] = "/tmp/fstarter-stderr-XXXXXX";
           const int error = mkstemp(errors);
           dup2(error, STDERR_FILENO);
           int pipeEnds[2];
           switch (output) {
             case Output::Full:
               dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
               break;
             case Output::Closed:
               close(STDOUT_FILENO);
               break;
             case Output::Unread:
               if (pipe(pipeEnds) != 0) return std::string("no pipe");
               dup2(pipeEnds[1], STDOUT_FILENO);
               close(pipeEnds[0]);
               break;
             case Output::Null:
               dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
               break;
           }
           GuardStandardStreams();
           const int status = ExitStatusAfterOutput(run());
           std::string said;
           char chunk[256];
           for (ssize_t got; (got = pread(error, chunk, sizeof chunk, said.size())) > 0;) {
             said.append(chunk, static_cast<std::size_t>(got));
           }
           unlink(errors);
           return std::to_string(status) + " " + said;
         })
      .report;
}

TEST(UnwritableStandardOutput, EndsWithStatusTwoAndTheReason) {
  const auto printing = [](int status) {
    return [status] {
      WriteStandardOutput("fstarter 1.12\n");
      return status;
    };
  };
  struct Case {
    const char* what;
    Output output;
    std::function<int()> run;
    std::string ended;
  };
  const std::vector<Case> cases = {
      {"full disk", Output::Full, printing(0),
       "2 fstarter: write error: No space left on device\n"},
      {"closed", Output::Closed, printing(0), "2 fstarter: write error: Bad file descriptor\n"},
      // `| head -1`: the reader had what it wanted.
      {"nobody reads", Output::Unread, printing(0), std::to_string(128 + SIGPIPE) + " "},
      {"written", Output::Null, printing(0), "0 "},
      {"closed, nothing to say", Output::Closed, [] { return 0; }, "0 "},
      {"failing anyway", Output::Full, printing(5), "5 "},
      // A file opened meanwhile does not take the closed stream's place.
      {"closed, a file opened", Output::Closed,
       [] {
         if (open("/dev/zero", O_RDONLY) == STDOUT_FILENO) return 99;
         WriteStandardOutput("text");
         return 0;
       },
       "2 fstarter: write error: Bad file descriptor\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(EndedWith(c.output, c.run), c.ended) << c.what;
}

// The dry run's changes and command are its whole answer.
TEST(UnwritableStandardOutput, ADryRunThatCannotPrintFails) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  dir.WriteFile("commit.dat", SampleLauncherConfig());
  WriteStandInLauncher(dir);
  const std::string ended = EndedWith(Output::Full, [] {
    ScriptedKeys keys{keys::F(10)};
    AttachConsoleDevice(&keys);
    return RunFstarter(DryRunOptions());
  });
  EXPECT_EQ(ended, "2 fstarter: write error: No space left on device\n");
  EXPECT_TRUE(LauncherRecord(dir).empty());
}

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
