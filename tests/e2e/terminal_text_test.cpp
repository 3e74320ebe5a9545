// Paths and values from files in what the program prints: on a terminal no
// control byte of them reaches it (an OSC in FSTARTER.INF's MapPath would
// retitle the window, one left open swallow the rest of the line); through
// a pipe the bytes stay as they stand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/required_tool.h"
#include "support/temp_game_dir.h"
#include "tmux_terminal.h"

namespace {

// The program run with `words` in the current directory, with standard
// output and error on a fresh pseudo-terminal: all it wrote there.
std::string RunOnFreshPty(const std::vector<std::string>& words, int& status) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {};
  const std::string slave = ptsname(master);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int tty = open(slave.c_str(), O_RDWR);
    if (tty < 0) _exit(127);
    dup2(tty, 1);
    dup2(tty, 2);
    setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> argv = {const_cast<char*>(e2e::ProgramPath())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string seen;
  char bytes[4096];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    const ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) break;
    seen.append(bytes, static_cast<std::size_t>(got));
  }
  waitpid(child, &status, 0);
  close(master);
  return seen;
}

TEST(TerminalText, AMapPathsControlsNeverReachTheTerminal) {
  if (e2e::ProgramPath() == nullptr) return MissingTool("the built program", "run through ctest");
  TempGameDir dir;
  dir.WriteFile("FSTARTER.INF", "MapPath = \"\x1b]0;PWNED\x07\"\r\n");
  int status = -1;
  const std::string shown = RunOnFreshPty({"--list-maps"}, status);
  ASSERT_NE(shown.find("PWNED"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
  EXPECT_NE(shown.find("←]0;PWNED•"), std::string::npos) << shown;
  // Through a pipe, byte for byte.
  const std::string piped =
      e2e::Run(e2e::Quoted(e2e::ProgramPath()) + " --list-maps 2>&1 </dev/null", &status);
  EXPECT_NE(piped.find("\x1b]0;PWNED\x07"), std::string::npos) << piped;
}

}  // namespace
