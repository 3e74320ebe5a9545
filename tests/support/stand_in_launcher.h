// The launch in tests: a stand-in for the game's launcher, a sample of the
// launcher's configuration, and scripted keys that watch the hand-over of
// the terminal and can make a file operation of the launch fail.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/seams.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

inline constexpr std::string_view kLauncherLog = "launcher.log";

// A shell script under `name` that writes its working directory and then
// each of its arguments, one a line, to launcher.log in the directory it
// runs in, and exits with `exitCode`.
void WriteStandInLauncher(const TempGameDir& dir, const std::string& name = "COMMIT.EXE",
                          int exitCode = 0, mode_t mode = 0755);

// The lines the stand-in wrote; empty when it did not run.
std::vector<std::string> LauncherRecord(const TempGameDir& dir);

// A commit.dat as the game's setup program leaves it, CR LF line ends.
std::string SampleLauncherConfig();

// The canonical path of the test's game directory, as the launcher sees it.
std::string CanonicalPath(const TempGameDir& dir);

class LaunchWatchingKeys : public ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;

  // Arms the fault when the launch key (F10 or a typed D) is read, so that
  // it hits the launch and not the start-up.
  void FailOnLaunch(FileOp op, int err, int skip = 0);

  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override;
  void Suspend() override;
  void Resume() override;

  std::vector<std::string> events;  // "suspend" and "resume" in their order
  std::function<void()> atSuspend;  // checks made at the hand-over, if set
  std::function<void()> atResume;

 private:
  struct Fault {
    FileOp op;
    int err;
    int skip;
  };
  std::vector<Fault> faults_;
};
