// Ctrl-C and Ctrl-\ while the launcher runs belong to the launcher, as a
// shell lets them be: the terminal sends SIGINT or SIGQUIT to the whole
// foreground group, the launcher gets its default handling back (so it
// ends, even though this program ignores both meanwhile), and this program
// survives a signal meant for the game. The launcher is a real program that
// runs long enough to be signalled.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "dos/program_execution.h"
#include "support/temp_game_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the launcher as this program would, in a child that leads its own
// process group (the terminal's foreground group), and sends `signal` to
// that group once the launcher is running. The child's exit status: 0 when
// SpawnAndWait came back.
int SignalTheGroupDuringTheLauncher(const TempGameDir& dir, int signal) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setpgid(0, 0);
    // As the program finds them at start: SIGINT and SIGQUIT at their
    // defaults, as a shell leaves them for a foreground job.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    const std::string launcher = dir.Path() + "/launcher";
    SpawnAndWait(launcher, {launcher});
    _exit(0);
  }
  setpgid(child, child);
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
  while (!dir.Exists("running") && Clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(-child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(LauncherSignals, CtrlCAndCtrlBackslashEndTheLauncherAndNotThisProgram) {
  for (const int signal : {SIGINT, SIGQUIT}) {
    TempGameDir dir;
    // Ignoring the signal, it would sleep its 3 s and say so.
    dir.WriteFile("launcher", "#!/bin/sh\n: > running\nsleep 3\necho outlived > survived\n");
    chmod((dir.Path() + "/launcher").c_str(), 0755);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(SignalTheGroupDuringTheLauncher(dir, signal), 0)
        << strsignal(signal) << " meant for the game ended this program";
    EXPECT_TRUE(dir.Exists("running"));
    EXPECT_FALSE(dir.Exists("survived")) << strsignal(signal) << " did not reach the launcher";
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500)) << strsignal(signal);
  }
}

}  // namespace
