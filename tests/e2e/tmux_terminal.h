// A real terminal for end-to-end tests: the built program (FSTARTER_BINARY)
// runs in a tmux pane of a private tmux server, in a fresh game directory,
// with XDG_STATE_HOME in the run's own directory (its "state" folder).
//
// A small shell script around the program writes a line as a shell prompt
// would, records `stty -g` before and after, the program's pid and its exit
// status, and keeps the pane open afterwards so the normal screen can still
// be read. Tests poll the pane
// until what they expect appears, never sleep for a fixed time.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "support/vt_screen.h"

namespace e2e {

// What the shell has written before the program starts, on the first row.
inline constexpr std::string_view kShellLine = "$ fstarter";

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command; its standard output.
inline std::string Run(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

inline const char* ProgramPath() {
  return std::getenv("FSTARTER_BINARY");
}

// Polls `condition` until it holds or `limit` passes.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Whether the shell around the program has job control (set -m), so that a
// stop signal really stops the program; without it the program's process
// group is orphaned and the kernel drops the stop.
enum class JobControl { Off, On };

class TmuxTerminal {
 public:
  // `files` are written into the game directory before the program starts;
  // `arguments` (shell words) follow the program's name; `term` is the TERM
  // the program runs under, "" for tmux's own; `inside` is a command line
  // that the shell around the program runs under in the pane (GNU screen,
  // say), started in the run's directory.
  TmuxTerminal(int columns, int rows, const std::map<std::string, std::string>& files,
               JobControl jobControl = JobControl::Off, const std::string& arguments = "",
               const std::string& term = "", const std::string& inside = "") {
    static int serial = 0;
    socket_ = "fstarter-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    std::string pattern = (std::filesystem::temp_directory_path() / "fstarter-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/game");
    for (const auto& [name, contents] : files) Write("game/" + name, contents);
    // tmux runs the pane's command with its default-shell, which is SHELL or
    // else the user's login shell: nologin for a build user, whose SHELL
    // may be unset, and then the pane only says the account is not
    // available. The pane's script is sh's.
    Write("tmux.conf", "set -g status off\nset -g default-shell /bin/sh\nset -g default-terminal " +
                           TermName() + "\n");
    const std::string program =
        "sh -c 'echo $$ > ../program.pid; exec env -u NO_COLOR LANG=C.UTF-8 LC_ALL=C.UTF-8 "
        "XDG_STATE_HOME=\"$PWD/../state\" " +
        (term.empty() ? std::string() : "TERM=" + term + " ") + "\"$0\" \"$@\"' " +
        Quoted(ProgramPath()) + " " + arguments + " > ../stdout.txt 2> ../stderr.txt";
    // With job control the program runs as a job of its own that can stop:
    // while it is stopped the shell records the settings it finds and waits
    // for ResumeJob, then brings the job back with fg.
    const std::string run = jobControl == JobControl::On
                                ? program +
                                      " &\n"
                                      "fg %1 > /dev/null\n"
                                      "status=$?\n"
                                      "while [ $status -eq 148 ]; do\n"
                                      "  stty -g > ../stty.stopped\n"
                                      "  : > ../stopped\n"
                                      "  while [ ! -e ../resume ]; do sleep 0.01; done\n"
                                      "  rm -f ../resume ../stopped\n"
                                      "  fg %1 > /dev/null\n"
                                      "  status=$?\n"
                                      "done\n"
                                : program + "\nstatus=$?\n";
    Write("run.sh", std::string(jobControl == JobControl::On ? "set -m\n" : "") +
                        "cd \"$(dirname \"$0\")/game\" || exit 1\n"
                        "stty -g > ../stty.before\n"
                        "echo " +
                        std::string(kShellLine) + "\n" + run +
                        "stty -g > ../stty.after\n"
                        "echo $status > ../status.tmp && mv ../status.tmp ../status.txt\n"
                        "exec sleep 600\n");
    Tmux("-f " + Quoted(dir_ + "/tmux.conf") + " new-session -d -s fs -c " + Quoted(dir_) + " -x " +
         std::to_string(columns) + " -y " + std::to_string(rows) + " " +
         Quoted((inside.empty() ? "" : inside + " ") + "sh " + Quoted(dir_ + "/run.sh")));
  }

  ~TmuxTerminal() {
    Tmux("kill-server");
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  std::string Tmux(const std::string& arguments, int* status = nullptr) const {
    return Run("env -u TMUX tmux -L " + socket_ + " " + arguments + " 2>/dev/null", status);
  }

  // tmux key names, e.g. "Down", "Escape", "C-c", "F1".
  void SendKeys(const std::string& keys) const { Tmux("send-keys -t fs " + keys); }

  void Resize(int columns, int rows) const {
    Tmux("resize-window -t fs -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  // The pane's text, one line per row, without trailing blanks.
  std::string Text() const { return Tmux("capture-pane -p -t fs"); }

  // Row `row` (from 1) of the pane's text.
  std::string Row(int row) const {
    std::istringstream lines(Text());
    std::string line;
    for (int i = 1; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
  }

  // The pane's characters and colours, played on a model terminal.
  VtScreen Cells(int columns, int rows) const {
    std::string captured = Tmux("capture-pane -p -e -N -t fs");
    std::string bytes;
    for (char c : captured) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    VtScreen screen(columns, rows);
    screen.Play(bytes);
    return screen;
  }

  // A tmux format of the pane, e.g. "#{cursor_flag}", "#{alternate_on}".
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display-message -p -t fs " + Quoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // The pane and the program's standard error, for failure messages.
  std::string Describe() const {
    return "screen:\n" + Text() + "standard error:\n" + Read("stderr.txt");
  }

  bool WaitForText(const std::string& text) const {
    return WaitUntil([&] { return Text().find(text) != std::string::npos; });
  }

  // The program's exit status once it has ended; -1 if it does not end.
  int WaitForExit() const {
    if (!WaitUntil([&] { return std::filesystem::exists(dir_ + "/status.txt"); })) return -1;
    return std::atoi(Read("status.txt").c_str());
  }

  // With job control: whether the program has stopped and the shell has the
  // terminal again; then ResumeJob has the shell bring it back (fg).
  bool WaitForStop() const {
    return WaitUntil([&] { return std::filesystem::exists(dir_ + "/stopped"); });
  }
  void ResumeJob() const { Write("resume", ""); }

  pid_t ProgramPid() const {
    WaitUntil([&] { return !Read("program.pid").empty(); });
    return static_cast<pid_t>(std::atoi(Read("program.pid").c_str()));
  }

  // The directory of the run; the game directory is its "game" folder.
  const std::string& Directory() const { return dir_; }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

 private:
  static std::string TermName() {
    int status = -1;
    Run("infocmp tmux-256color >/dev/null 2>&1", &status);
    return status == 0 ? "tmux-256color" : "screen";
  }

  // Folders in `name` are made; a script (beginning with "#!") is made
  // executable.
  void Write(const std::string& name, const std::string& contents) const {
    const std::filesystem::path path = dir_ + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    {
      std::ofstream out(path, std::ios::binary);
      out << contents;
    }
    if (contents.rfind("#!", 0) == 0) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec);
    }
  }

  std::string socket_;
  std::string dir_;
};

}  // namespace e2e
