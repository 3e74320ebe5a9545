// The built program on a pseudo-terminal of 80 x 25 in a session of its
// own, played by the test as a terminal: it types bytes, reads what the
// program writes (answering the program's questions), and waits for its end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_answers.h"

// A program on a pseudo-terminal of 80 x 25, in its own session.
class PtyProgram {
 public:
  PtyProgram(const std::filesystem::path& directory, const char* program,
             const std::vector<std::string>& words = {"--dry-run"}) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const winsize size{25, 80, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slave = ptsname(master_);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int tty = open(slave.c_str(), O_RDWR);
      if (tty < 0 || chdir(directory.c_str()) != 0) _exit(127);
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(tty, 2);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("NO_COLOR");
      unsetenv("ESCDELAY");
      std::vector<char*> argv = {const_cast<char*>(program)};
      for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execv(program, argv.data());
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool Started() const { return pid_ > 0; }

  void Type(const std::string& bytes) const {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t wrote = write(master_, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) return;
      done += static_cast<std::size_t>(wrote);
    }
  }

  // Reads what the program writes, `chunk` bytes at a time with `pause`
  // between reads, until it has written nothing for `quiet`; false when the
  // terminal closed (the program ended).
  bool Read(std::size_t chunk, std::chrono::milliseconds pause, std::chrono::milliseconds quiet) {
    char buffer[4096];
    for (;;) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(quiet.count())) <= 0) return true;
      const ssize_t got = read(master_, buffer, std::min(chunk, sizeof buffer));
      if (got <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(got));
      Type(answers_.To({buffer, static_cast<std::size_t>(got)}));
      lastOutput_ = std::chrono::steady_clock::now();
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
  }

  bool Running() {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exited_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  int WaitForExit() {
    if (!exited_) {
      int status = 0;
      waitpid(pid_, &status, 0);
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
  }

  const std::string& Output() const { return output_; }
  std::chrono::steady_clock::time_point LastOutput() const { return lastOutput_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string output_;
  TerminalAnswers answers_;  // the position and attributes asked at the exit
  std::chrono::steady_clock::time_point lastOutput_ = std::chrono::steady_clock::now();
};
