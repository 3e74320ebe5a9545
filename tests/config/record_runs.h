// Runs of the program for the tests of the record of the last match: a
// game directory laid out, and `fstarter WORDS` in it with F10 pressed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/command_line_run.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

inline void LayOutGame(const TempGameDir& dir) {
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  dir.WriteFile("commit.dat", SampleLauncherConfig());
  dir.WriteFile("FSTARTER.INF", "MapPath = \"maps/\"\r\n");
  dir.MakeDirectory("maps");
  dir.WriteFile("maps/CTF.MAP", MapForEveryMatch());
  WriteStandInLauncher(dir);
}

// `fstarter WORDS` in `dir` with F10 pressed at once: the status, and the
// match the first frame showed.
struct RunSeen {
  int status;
  std::string drawn;
};
inline RunSeen RunIn(const std::string& dir, const std::vector<std::string>& words,
                     std::vector<KeyPress> keys = {keys::F(10)}) {
  std::filesystem::current_path(dir);
  ResetProgramState();
  ScriptedKeys device;
  for (const KeyPress& key : keys) device.Add(key);
  device.KeepScreens();
  AttachConsoleDevice(&device);
  const int status = RunCommandLine(words);
  AttachConsoleDevice(nullptr);
  return {status, device.ScreensAtEachRead().empty() ? "no frame"
                                                     : DrawnMatch(device.ScreensAtEachRead()[0])};
}

inline constexpr std::string_view kStartValues = "2 1 1 1 On ___X X__ Not Selected";

inline std::string RecordPath(const TempGameDir& dir) {
  return dir.StateHome() + "/fstarter/last-match";
}
