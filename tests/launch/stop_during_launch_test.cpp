// A stop that arrives while the launch is busy (rewriting the two files,
// about to start the launcher) ends the program between the steps: each file
// whole, no temporary file left, the terminal given back, nothing launched,
// and the status of the stop. The terminal device runs on a terminal in
// memory, as the program runs it on the real one.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "support/case_name.h"
#include "support/memory_terminal.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"
#include "terminal/terminal_device.h"

namespace {

// Line feeds alone, so that a rewrite (which ends every line with CR LF)
// always changes the file.
std::string Unix(std::string text) {
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

struct Stop {
  const char* what;
  int signal;              // raised at `look`; 0: none
  int look;                // the how-manieth look for input while busy
  const char* typedAhead;  // typed after the launch key
  int status;
  bool launcherConfigRewritten;
  bool gameConfigRewritten;
};

void PrintTo(const Stop& stop, std::ostream* os) {
  *os << stop.what;
}

class StopDuringLaunch : public ::testing::TestWithParam<Stop> {};

TEST_P(StopDuringLaunch, EndsBetweenTheStepsWithNothingLaunched) {
  const Stop& stop = GetParam();
  TempGameDir dir;
  const std::string gameConfig = Unix(SampleGameConfig("Tester"));
  const std::string launcherConfig = Unix(SampleLauncherConfig());
  dir.WriteFile("duke3d.cfg", gameConfig);
  dir.WriteFile("commit.dat", launcherConfig);
  dir.WriteFile("FSTARTER.INF", "MapPath = \"maps/\"\r\n");
  WriteStandInLauncher(dir);
  MemoryTerminal port;
  TerminalDevice device(port, TerminalCapabilities{});
  ASSERT_TRUE(device.Start());
  AttachConsoleDevice(&device);
  port.Type("D");
  if (stop.typedAhead[0] != '\0') port.Type(stop.typedAhead);
  port.Type("x", 1'000'000);  // much later: the terminal does not hang up meanwhile
  if (stop.signal != 0) port.RaiseAtLook(stop.look, stop.signal);

  const int status = RunFstarter();
  AttachConsoleDevice(nullptr);

  EXPECT_EQ(status, stop.status);
  EXPECT_EQ(LauncherRecord(dir).empty(), stop.status != 0) << "launched despite the stop";
  EXPECT_EQ(dir.ReadFile("commit.dat") != launcherConfig, stop.launcherConfigRewritten);
  EXPECT_EQ(dir.ReadFile("duke3d.cfg") != gameConfig, stop.gameConfigRewritten);
  EXPECT_FALSE(dir.Exists("commit.in"));
  EXPECT_FALSE(dir.Exists("duke3d.in"));
  EXPECT_FALSE(port.Raw());
  EXPECT_FALSE(port.InFullScreen());
  EXPECT_FALSE(port.SignalsInstalled());
  const bool breakShown = port.Writes().back().find("^C") != std::string::npos;
  EXPECT_EQ(breakShown, stop.status == 255) << port.Writes().back();
}

// The looks while busy: after commit.dat, after duke3d.cfg, before the launcher.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopDuringLaunch,
    ::testing::Values(
        Stop{"SigtermDuringTheLauncherConfig", SIGTERM, 1, "", 128 + SIGTERM, true, false},
        Stop{"SighupDuringTheGameConfig", SIGHUP, 2, "", 128 + SIGHUP, true, true},
        Stop{"SigquitJustBeforeTheLauncher", SIGQUIT, 3, "", 128 + SIGQUIT, true, true},
        Stop{"SigintDuringTheGameConfig", SIGINT, 2, "", 255, true, true},
        Stop{"CtrlCTypedAhead", 0, 0, "\x03", 255, true, false},
        Stop{"CtrlCTypedAheadAfterOtherKeys", 0, 0, "ab\x03", 255, true, false},
        Stop{"OtherKeysTypedAheadDoNotStop", 0, 0, "ab", 0, true, true},
        Stop{"NothingArrives", 0, 0, "", 0, true, true}),
    CaseName{});

}  // namespace
