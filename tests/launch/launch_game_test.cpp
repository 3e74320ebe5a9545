// The launch as a whole: F10 (or a typed D) in the main menu rewrites both
// configuration files, hands the terminal over, runs the launcher in the game
// directory with the match's switches, and ends with the farewell line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/screen_memory.h"
#include "dos/heap_arena.h"
#include "match/match_settings.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

const std::string kFarewell = "You have been using FragStart'er v1.12 by Ansgar Wellmut";

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    dir.WriteFile("FSTARTER.INF", "MapPath = \"maps/\"\r\n");
    AttachConsoleDevice(&device);
  }
  TempGameDir dir;
  LaunchWatchingKeys device;
};

// The typical run: four players, a map chosen, F10.
TEST_F(Launch, TypicalRun) {
  WriteStandInLauncher(dir);
  dir.MakeDirectory("maps");
  dir.WriteFile("maps/KILLZONE.MAP", MapForEveryMatch());
  MatchSettings.SelectedMap = "KILLZONE.MAP";  // as the map picker leaves it
  device.Add({keys::kRight, keys::kRight, keys::F(10)});
  device.atSuspend = [&] {
    // Both files are rewritten and the screen is black before the hand-over.
    EXPECT_NE(dir.ReadFile("commit.dat").find("NUMPLAYERS = 4\r\n"), std::string::npos);
    EXPECT_NE(dir.ReadFile("duke3d.cfg").find("NumberPlayers = 4\r\n"), std::string::npos);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(ScreenText(row), std::string(80, ' '));
    EXPECT_TRUE(LauncherRecord(dir).empty());
    // The map list's memory is given back before the launcher runs.
    EXPECT_EQ(HeapInUse(), StartupHeapMark.position);
  };
  device.atResume = [&] { EXPECT_FALSE(LauncherRecord(dir).empty()); };

  EXPECT_EQ(RunFstarter(), 0);

  EXPECT_EQ(device.events, (std::vector<std::string>{"suspend", "resume"}));
  EXPECT_EQ(LauncherRecord(dir),
            (std::vector<std::string>{CanonicalPath(dir), "/v1", "/l8", "/s1", "/tx", "/c0", "/map",
                                      "maps/KILLZONE.MAP"}));
  EXPECT_EQ(dir.ReadFile("commit.dat"),
            "[Commit]\r\nCOMMTYPE = 3\r\nVECTOR = ~\r\nNUMPLAYERS = 4\r\nPAUSE = 0\r\n\r\n"
            "[Modem]\r\nINITSTRING = \"ATZ\"\r\n");
  std::string duke = SampleGameConfig("Tester");
  duke.replace(duke.find("NumberPlayers = 2"), 17, "NumberPlayers = 4");
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), duke);  // name and macros as they were read
  EXPECT_EQ(ScreenText(1), kFarewell + std::string(80 - kFarewell.size(), ' '));
  EXPECT_TRUE(ScreenMemory.CursorVisible());
  EXPECT_EQ(device.ClosingText(), kFarewell + "\r\n");
  EXPECT_EQ(dir.streams.output, "");
  EXPECT_EQ(dir.streams.error, "");
}

// F10 with a chosen map the game will not start: the launch goes on, and the
// warning stands on standard error after the launcher's hand-over.
TEST_F(Launch, AChosenMapTheGameMayNotLoadIsWarnedAbout) {
  WriteStandInLauncher(dir);
  dir.MakeDirectory("maps");
  dir.WriteFile("maps/CUT.MAP", SquareRoom().Bytes().substr(0, 40));
  MatchSettings.SelectedMap = "CUT.MAP";
  device.Add({keys::F(10)});
  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_FALSE(LauncherRecord(dir).empty());
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: CUT.MAP: will not start: truncated: ends in the sectors\n");
}

TEST_F(Launch, TypedCapitalDLaunchesWithTheLauncherAsNamedOnDisk) {
  WriteStandInLauncher(dir, "commit.exe");
  device.Type("dD");  // the lower-case d is ignored
  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_EQ(LauncherRecord(dir),
            (std::vector<std::string>{CanonicalPath(dir), "/v1", "/l1", "/s1", "/tx", "/c0"}));
}

TEST_F(Launch, LaunchersExitCodeIsNotJudged) {
  WriteStandInLauncher(dir, "COMMIT.EXE", 3);
  device.Add(keys::F(10));
  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_FALSE(LauncherRecord(dir).empty());
  EXPECT_EQ(dir.streams.error, "");
}

// A launcher that cannot be started at all: both files are still rewritten
// and the farewell line written, then one line says why, and the exit status
// is the DOS code.
struct StartFailure {
  const char* name;
  std::string launcherBytes;  // empty: no launcher there
  mode_t mode;
  FileOp injectedOp;  // FileOp::Open: none
  int injectedErr;
  int status;
  const char* because;
};

void PrintTo(const StartFailure& c, std::ostream* os) {
  *os << c.name;
}

class LaunchStartFailure : public Launch, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(LaunchStartFailure, IsReportedAfterTheFarewell) {
  const StartFailure& c = GetParam();
  if (!c.launcherBytes.empty()) {
    dir.WriteFile("COMMIT.EXE", c.launcherBytes);
    chmod((dir.Path() + "/COMMIT.EXE").c_str(), c.mode);
  }
  if (c.injectedOp != FileOp::Open) device.FailOnLaunch(c.injectedOp, c.injectedErr);
  // A DOS program with no DOSBox on PATH; the shell is not needed here.
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  setenv("PATH", dir.Path().c_str(), 1);
  device.Add(keys::F(10));

  const int status = RunFstarter();
  setenv("PATH", savedPath.c_str(), 1);

  EXPECT_EQ(status, c.status);
  EXPECT_EQ(dir.streams.error,
            "fstarter: cannot start " + CanonicalPath(dir) + "/COMMIT.EXE: " + c.because + "\n");
  EXPECT_EQ(dir.streams.output, "");
  EXPECT_NE(dir.ReadFile("commit.dat").find("VECTOR = ~\r\n"), std::string::npos);
  EXPECT_NE(dir.ReadFile("duke3d.cfg").find("PlayerName = \"Tester\"\r\n"), std::string::npos);
  EXPECT_EQ(ScreenText(1), kFarewell + std::string(80 - kFarewell.size(), ' '));
  EXPECT_TRUE(ScreenMemory.CursorVisible());
  EXPECT_EQ(device.events, (std::vector<std::string>{"suspend", "resume"}));
}

const std::string kScript = "#!/bin/sh\nexit 0\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchStartFailure,
    ::testing::Values(
        StartFailure{"Missing", "", 0, FileOp::Open, 0, 2, "No such file or directory"},
        StartFailure{"NotExecutable", kScript, 0644, FileOp::Open, 0, 5, "Permission denied"},
        StartFailure{"DosProgramWithoutDosBox", "MZ\x90\x00", 0755, FileOp::Open, 0, 11,
                     "it is a DOS program, and dosbox is not on PATH to run it"},
        StartFailure{"NoKnownFormat", "echo no interpreter line\n", 0755, FileOp::Open, 0, 11,
                     "Exec format error"},
        StartFailure{"RefusedForMemory", kScript, 0755, FileOp::Spawn, ENOMEM, 8,
                     "Cannot allocate memory"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// DOSBox cannot be given a game directory whose path holds a double quote.
// That is said, with path not found as the status, and DOSBox is not started
// only to fail at its mount and end as if the launcher had run.
TEST_F(Launch, GameDirectoryDosBoxCannotMountIsReported) {
  const std::string game = "duke \"3d\"";
  dir.MakeDirectory(game);
  for (const char* name : {"duke3d.cfg", "commit.dat", "FSTARTER.INF"}) {
    dir.WriteFile(game + "/" + name, dir.ReadFile(name));
  }
  dir.WriteFile(game + "/COMMIT.EXE", "MZ\x90");
  dir.MakeDirectory("bin");
  dir.WriteFile("bin/dosbox", "#!/bin/sh\ntouch \"$0.ran\"\n");
  chmod((dir.Path() + "/bin/dosbox").c_str(), 0755);
  ASSERT_EQ(chdir(game.c_str()), 0);
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  setenv("PATH", (dir.Path() + "/bin").c_str(), 1);
  device.Add(keys::F(10));

  const int status = RunFstarter();
  setenv("PATH", savedPath.c_str(), 1);

  EXPECT_EQ(status, 3);
  EXPECT_EQ(dir.streams.error, "fstarter: cannot start " + CanonicalPath(dir) + "/" + game +
                                   "/COMMIT.EXE: DOSBox cannot mount a directory whose path "
                                   "holds a double quote (byte 0x22)\n");
  EXPECT_FALSE(dir.Exists("bin/dosbox.ran"));
  EXPECT_NE(dir.ReadFile(game + "/commit.dat").find("VECTOR = ~\r\n"), std::string::npos);
}

// A launcher, or the DOSBox that runs it, that a signal ended did not run
// the match (DOSBox 0.74 aborts on a path it cannot mount): the status is a
// shell's for it, 128 + the signal, and a line names the program and the
// signal. One that exits, whatever its code, is not judged.
// The signal's number and its name as this system's C library words it
// (strsignal): "Aborted" on glibc, "Abort trap" on macOS and the BSDs.
std::string KilledLine(const std::string& program, int signal) {
  return "fstarter: " + program + " was killed by signal " + std::to_string(signal) + " (" +
         strsignal(signal) + ")\n";
}

TEST_F(Launch, AProgramEndedByASignalEndsTheRunWithItsStatus) {
  struct Case {
    const char* what;
    bool dos;  // the launcher a DOS program, the script the DOSBox on PATH
    const char* script;
    int status;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"launcher aborts", false, "kill -ABRT $$", 128 + SIGABRT, KilledLine("COMMIT.EXE", SIGABRT)},
      {"DOSBox aborts", true, "kill -ABRT $$", 128 + SIGABRT, KilledLine("dosbox", SIGABRT)},
      {"DOSBox killed", true, "kill -KILL $$", 128 + SIGKILL, KilledLine("dosbox", SIGKILL)},
      {"launcher fails", false, "exit 3", 0, ""},
  };
  dir.MakeDirectory("bin");
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  for (const Case& c : cases) {
    const std::string script = "#!/bin/sh\n" + std::string(c.script) + "\n";
    dir.WriteFile(c.dos ? "bin/dosbox" : "COMMIT.EXE", script);
    chmod((dir.Path() + (c.dos ? "/bin/dosbox" : "/COMMIT.EXE")).c_str(), 0755);
    if (c.dos) dir.WriteFile("COMMIT.EXE", "MZ\x90");
    setenv("PATH", (dir.Path() + "/bin:" + savedPath).c_str(), 1);
    dir.streams = {};
    ResetProgramState();
    AttachConsoleDevice(&device);
    device.Add(keys::F(10));

    const int status = RunFstarter();
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(dir.streams.error, c.line) << c.what;
    EXPECT_EQ(ScreenText(1), kFarewell + std::string(80 - kFarewell.size(), ' ')) << c.what;
  }
}

}  // namespace
