// F10 under --dry-run: the lines the launch would change and the command it
// would run are printed once the terminal is given back; no file is written
// and nothing is run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "match/match_settings.h"
#include "support/launch_values.h"
#include "support/map_builder.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

class DryRunLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    dir.WriteFile("FSTARTER.INF", "MapPath = \"maps/\"\r\n");
    AttachConsoleDevice(&device);
  }
  // Every file of the game directory as it is now.
  std::vector<std::string> Files() const {
    std::vector<std::string> contents;
    for (const char* name : {"duke3d.cfg", "commit.dat", "FSTARTER.INF"}) {
      contents.push_back(dir.ReadFile(name));
    }
    return contents;
  }
  TempGameDir dir;
  LaunchWatchingKeys device;
  const LaunchOptions dryRun = DryRunOptions();
};

TEST_F(DryRunLaunch, PrintsTheChangedLinesAndTheCommandAndDoesNeither) {
  WriteStandInLauncher(dir);
  dir.MakeDirectory("maps");
  dir.WriteFile("maps/KILLZONE.MAP", MapForEveryMatch());
  MatchSettings.SelectedMap = "KILLZONE.MAP";
  const std::vector<std::string> before = Files();
  device.Add({keys::kRight, keys::kRight, keys::F(10)});

  EXPECT_EQ(RunFstarter(dryRun), 0);

  EXPECT_EQ(dir.streams.output,
            "commit.dat:2: -COMMTYPE = 1\n"
            "commit.dat:2: +COMMTYPE = 3\n"
            "commit.dat:3: -VECTOR = 0x65\n"
            "commit.dat:3: +VECTOR = ~\n"
            "commit.dat:4: -NUMPLAYERS = 2\n"
            "commit.dat:4: +NUMPLAYERS = 4\n"
            "duke3d.cfg:6: -NumberPlayers = 2\n"
            "duke3d.cfg:6: +NumberPlayers = 4\n" +
                CanonicalPath(dir) + "/COMMIT.EXE /v1 /l8 /s1 /tx /c0 /map maps/KILLZONE.MAP\n");
  EXPECT_EQ(dir.streams.error, "");
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(LauncherRecord(dir).empty());
  EXPECT_TRUE(device.events.empty());  // the terminal is never handed to a launcher
  EXPECT_EQ(device.ClosingText(), "");
}

// The warning F10 gives about the chosen map, on standard error as F10
// gives it, beside the command that still follows.
TEST_F(DryRunLaunch, WarnsAboutTheChosenMapAsTheLaunchWould) {
  WriteStandInLauncher(dir);
  dir.MakeDirectory("maps");
  MapBuilder map = SquareRoom();
  map.Starts(1, 0);
  dir.WriteFile("maps/KILLZONE.MAP", map.Bytes());
  MatchSettings.SelectedMap = "KILLZONE.MAP";
  device.Add({keys::kRight, keys::kRight, keys::F(10)});  // 4 players
  EXPECT_EQ(RunFstarter(DryRunOptions()), 0);
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: KILLZONE.MAP has 1 deathmatch start: enough for 2 players, not "
            "4\n");
  EXPECT_TRUE(dir.streams.output.ends_with("/map maps/KILLZONE.MAP\n")) << dir.streams.output;
  EXPECT_TRUE(LauncherRecord(dir).empty());
}

// A line past 255 characters loses its tail in the rewrite, so it changes
// even when its beginning is already the new line; a file with nothing to
// change says so.
TEST_F(DryRunLaunch, LongLinesAndUnchangedFiles) {
  WriteStandInLauncher(dir, "commit.exe");
  dir.WriteFile("commit.dat", "COMMTYPE = 3\r\nVECTOR = ~\r\nNUMPLAYERS = 2\r\n");
  std::string config = SampleGameConfig("Tester");
  config.replace(config.find("NumberPlayers = 2"), 17, "NumberPlayers = 2" + std::string(300, ' '));
  dir.WriteFile("duke3d.cfg", config);
  device.Add(keys::F(10));

  EXPECT_EQ(RunFstarter(dryRun), 0);

  EXPECT_EQ(dir.streams.output,
            "commit.dat: no change\n"
            "duke3d.cfg:6: -NumberPlayers = 2" +
                std::string(238, ' ') + " [and 62 more bytes]\n" +
                "duke3d.cfg:6: +NumberPlayers = 2\n" + CanonicalPath(dir) +
                "/commit.exe /v1 /l1 /s1 /tx /c0\n");
}

// What would stop F10 stops the dry run in the same way: a refusal with its
// runtime error, a launcher that cannot be started with its code and line
// after the changes. Nothing is written either way.
TEST(DryRunStops, WhatStopsTheLaunchStopsTheDryRun) {
  struct Case {
    const char* what;
    const char* leftOver;  // a file left by an earlier run, or ""
    bool launcher;
    int status;
  };
  for (const Case& c :
       {Case{"left-over commit.in", "COMMIT.IN", true, 5}, Case{"no launcher", "", false, 2}}) {
    TempGameDir game;
    game.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    game.WriteFile("commit.dat", SampleLauncherConfig());
    if (*c.leftOver != '\0') game.WriteFile(c.leftOver, "old copy");
    if (c.launcher) WriteStandInLauncher(game);
    LaunchWatchingKeys keys({keys::F(10)});
    AttachConsoleDevice(&keys);

    EXPECT_EQ(RunFstarter(DryRunOptions()), c.status) << c.what;

    EXPECT_EQ(game.ReadFile("commit.dat"), SampleLauncherConfig()) << c.what;
    EXPECT_EQ(game.ReadFile("duke3d.cfg"), SampleGameConfig("Tester")) << c.what;
    EXPECT_FALSE(game.Exists("FSTARTER.INF")) << c.what;  // a dry run creates nothing
    if (c.status == 5) {
      EXPECT_EQ(game.streams.output, "Runtime error 005 at 0003:0010.\r\n") << c.what;
    } else {
      EXPECT_EQ(game.streams.error, "fstarter: cannot start " + CanonicalPath(game) +
                                        "/COMMIT.EXE: No such file or directory\n");
      EXPECT_NE(game.streams.output.find("commit.dat:3: +VECTOR = ~\n"), std::string::npos);
      EXPECT_EQ(game.streams.output.find("COMMIT.EXE"), std::string::npos);
    }
  }
}

// A program that cannot be started stops the dry run with F10's own status
// and line: a DOSBox that is not there, is not a program or is a folder, is
// in no format exec runs or names an interpreter exec cannot run, and a
// launcher nobody may run.
TEST(DryRunStops, AProgramThatCannotStartStopsItAsItStopsTheLaunch) {
  struct Case {
    const char* what;
    std::string dosbox;  // "": a native launcher that is not executable
    int status;
    std::string script = {};  // written to `dosbox` in the game directory, executable
  };
  for (const Case& c :
       {Case{"DOSBox not there", "/nonexistent/dosbox", 2}, Case{"DOSBox a text", "/etc/passwd", 5},
        Case{"DOSBox a folder", "/", 5}, Case{"launcher not executable", "", 5},
        Case{"DOSBox's interpreter not there", "box", 2, "#!/nonexistent\n"},
        Case{"DOSBox empty", "box", 11, "\n"}, Case{"DOSBox garbage", "box", 11, "\x01\x02garbage"},
        Case{"DOSBox's interpreter a folder", "box", 5, "#!/tmp\n"}}) {
    std::vector<std::pair<int, std::string>> endings;
    for (const bool dryRun : {false, true}) {
      TempGameDir game;
      game.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
      game.WriteFile("commit.dat", SampleLauncherConfig());
      LaunchOptions options;
      options.dryRun = dryRun;
      if (c.dosbox.empty()) {
        WriteStandInLauncher(game, "COMMIT.EXE", 0, 0644);
      } else {
        game.WriteFile("COMMIT.EXE", "MZ\x90");
        options.dosBoxCommand = c.dosbox;
      }
      if (!c.script.empty()) {
        game.WriteFile(c.dosbox, c.script == "\n" ? "" : c.script);
        chmod((game.Path() + "/" + c.dosbox).c_str(), 0755);
        options.dosBoxCommand = game.Path() + "/" + c.dosbox;
      }
      LaunchWatchingKeys keys({keys::F(10)});
      AttachConsoleDevice(&keys);
      const int status = RunFstarter(options);
      std::string line = game.streams.error;  // the game directory named alike
      for (const std::string& path : {CanonicalPath(game), game.Path()}) {
        for (auto at = line.find(path); at != std::string::npos; at = line.find(path)) {
          line.replace(at, path.size(), "GAME");
        }
      }
      endings.emplace_back(status, line);
      EXPECT_EQ(status, c.status) << c.what << (dryRun ? ", dry run" : "");
    }
    EXPECT_EQ(endings[1], endings[0]) << c.what;
    EXPECT_TRUE(endings[0].second.starts_with("fstarter: cannot start GAME/COMMIT.EXE: "))
        << endings[0].second;
  }
}

}  // namespace
