// Ctrl-C and Ctrl-\ while the launcher runs belong to the launcher, as a
// shell lets them be: the terminal sends SIGINT or SIGQUIT to the whole
// foreground group, the launcher gets its default handling back (so it
// ends, even though this program ignores both meanwhile), and this program
// survives a signal meant for the game. The launcher is a real program that
// runs long enough to be signalled.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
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
// that group once the launcher is running. The child exits with the signal
// that ended the launcher (0 for none) once SpawnAndWait came back; 128 +
// a signal when one ended the child itself.
int SignalTheGroupDuringTheLauncher(const TempGameDir& dir, int signal) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setpgid(0, 0);
    // As the program finds them at start: SIGINT and SIGQUIT at their
    // defaults, as a shell leaves them for a foreground job.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    const rlimit noCore{0, 0};  // SIGQUIT would dump the launcher's core
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string launcher = dir.Path() + "/launcher";
    _exit(SpawnAndWait(launcher, {launcher}).signal);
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
    // The launcher is sleep itself once it has said it runs: ignoring the
    // signal, it would sleep its 3 s and end by itself.
    dir.WriteFile("launcher", "#!/bin/sh\n: > running\nexec sleep 3\n");
    chmod((dir.Path() + "/launcher").c_str(), 0755);
    const Clock::time_point start = Clock::now();
    const int ended = SignalTheGroupDuringTheLauncher(dir, signal);
    EXPECT_NE(ended, 128 + signal) << strsignal(signal) << " meant for the game ended this program";
    EXPECT_EQ(ended, signal) << strsignal(signal) << " did not end the launcher";
    EXPECT_TRUE(dir.Exists("running"));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500)) << strsignal(signal);
  }
}

}  // namespace
