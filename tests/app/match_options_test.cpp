// The match options: each sets the value the menu starts with, as its keys
// would; the menu's first frame draws them, F10 launches them, and a value
// the menu would not take ends the program with status 2 and one line
// before the terminal is opened.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/command_line_run.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

// A game directory with two user maps and the stand-in launcher, and a
// device that presses F10 at once and keeps each frame it was shown.
struct Game {
  Game() {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    dir.WriteFile("FSTARTER.INF", "MapPath = \"maps/\"\r\n");
    dir.MakeDirectory("maps");
    dir.WriteFile("maps/CTF.MAP", MapForEveryMatch());
    dir.WriteFile("maps/lobby.map", MapForEveryMatch());
    WriteStandInLauncher(dir);
    device.KeepScreens();
    AttachConsoleDevice(&device);
  }
  std::string FirstFrame() const {
    if (device.ScreensAtEachRead().empty()) return "no frame";
    return DrawnMatch(device.ScreensAtEachRead().front());
  }
  // The launcher's arguments after F10, joined by blanks, and the players
  // F10 wrote into commit.dat.
  std::string Launched() const {
    const std::vector<std::string> record = LauncherRecord(dir);
    std::string text;
    for (std::size_t i = 1; i < record.size(); ++i) text += (i > 1 ? " " : "") + record[i];
    const std::string commit = dir.ReadFile("commit.dat");
    const std::size_t players = commit.find("NUMPLAYERS = ");
    return text + " | " + commit.substr(players + 13, 1);
  }
  TempGameDir dir;
  ScriptedKeys device{keys::F(10)};
};

TEST(MatchOptions, EachSetsTheMenusStartAndF10LaunchesIt) {
  struct Case {
    std::vector<std::string> words;
    std::string drawn;     // DrawnMatch of the first frame
    std::string launched;  // the launcher's arguments | NUMPLAYERS
  };
  const std::vector<Case> cases = {
      {{}, "2 1 1 1 On ___X X__ Not Selected", "/v1 /l1 /s1 /tx /c0 | 2"},
      {{"--players=8", "--skill=4"}, "8 1 1 4 On ___X X__ Not Selected", "/v1 /l1 /s4 /tx /c0 | 8"},
      {{"--episode=3", "--level=11"},
       "2 3 11 1 On ___X X__ Not Selected",
       "/v3 /l11 /s1 /tx /c0 | 2"},
      // The level is applied after the episode, whatever their order here.
      {{"--level=9", "--episode=2"}, "2 2 9 1 On ___X X__ Not Selected", "/v2 /l9 /s1 /tx /c0 | 2"},
      // An episode alone starts at level 1, as the menu's episode item does.
      {{"--episode=2"}, "2 2 1 1 On ___X X__ Not Selected", "/v2 /l1 /s1 /tx /c0 | 2"},
      {{"--monsters=off", "--respawn=items", "--type=coop"},
       "2 1 1 1 Off _X__ _X_ Not Selected",
       "/v1 /l1 /s1 /m /t1 /c1 | 2"},
      {{"--respawn=monsters", "--type=olddm"},
       "2 1 1 1 On X___ __X Not Selected",
       "/v1 /l1 /s1 /t0 /c2 | 2"},
      {{"--respawn=inventory", "--monsters=on"},
       "2 1 1 1 On __X_ X__ Not Selected",
       "/v1 /l1 /s1 /t2 /c0 | 2"},
      // The map as the picker's Enter chooses it: the catalogue's own name.
      {{"--map=CTF.MAP"},
       "2 1 1 1 On ___X X__ CTF.MAP",
       "/v1 /l8 /s1 /tx /c0 /map maps/CTF.MAP | 2"},
      {{"--map=LOBBY.MAP", "--players=3"},
       "3 1 1 1 On ___X X__ lobby.map",
       "/v1 /l8 /s1 /tx /c0 /map maps/lobby.map | 3"},
  };
  for (const Case& c : cases) {
    const std::string words = ::testing::PrintToString(c.words);
    Game game;
    ASSERT_EQ(RunCommandLine(c.words), 0) << words << game.dir.streams.error;
    EXPECT_EQ(game.FirstFrame(), c.drawn) << words;
    // The cursor on the first item, so that F10 is one key away.
    EXPECT_EQ(ColoursOf(game.device.ScreensAtEachRead().front(), 2, 57, 59), "10/5") << words;
    EXPECT_EQ(game.Launched(), c.launched) << words;
    EXPECT_EQ(game.dir.streams.error, "") << words;
  }
}

// What the menu would not take: one line and status 2, before the terminal
// (no frame drawn), and nothing written.
TEST(MatchOptions, WhatTheMenuWouldNotTakeEndsBeforeTheTerminal) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--players=1"}, "fstarter: players '1' is not a number from 2 to 8\n"},
      {{"--players=9"}, "fstarter: players '9' is not a number from 2 to 8\n"},
      {{"--episode=4"}, "fstarter: episode '4' is not a number from 1 to 3\n"},
      {{"--episode=0"}, "fstarter: episode '0' is not a number from 1 to 3\n"},
      {{"--level=12"}, "fstarter: level '12' is not a number from 1 to 11\n"},
      {{"--skill=5"}, "fstarter: skill '5' is not a number from 1 to 4\n"},
      {{"--skill=+2"}, "fstarter: skill '+2' is not a number from 1 to 4\n"},
      // Episode 1 has eight levels, and a level alone is in episode 1.
      {{"--level=9"}, "fstarter: level 9 is not in episode 1, which has levels 1 to 8\n"},
      {{"--episode=1", "--level=11"},
       "fstarter: level 11 is not in episode 1, which has levels 1 to 8\n"},
      {{"--monsters=yes"}, "fstarter: monsters 'yes' is not on or off\n"},
      {{"--respawn=everything"},
       "fstarter: respawn 'everything' is not one of monsters, items, inventory or all\n"},
      {{"--type=DM"}, "fstarter: type 'DM' is not one of dm, coop or olddm\n"},
      {{"--map=TOOLONGNAME.MAP"},
       "fstarter: map 'TOOLONGNAME.MAP' is not a DOS name (up to 8 characters, a dot and 3 "
       "more)\n"},
      {{"--map=a b.map"},
       "fstarter: map 'a b.map' is not a DOS name (up to 8 characters, a dot and 3 more)\n"},
      {{"--map=GONE.MAP"}, "fstarter: no map 'GONE.MAP' in the map directory\n"},
      {{"--players=4", "--list-maps"},
       "fstarter: --players and --list-maps cannot be used together\n"},
      {{"--again", "--show-map=CTF"}, "fstarter: --again and --show-map cannot be used together\n"},
  };
  for (const Case& c : cases) {
    const std::string words = ::testing::PrintToString(c.words);
    Game game;
    const std::string before = game.dir.ReadFile("commit.dat");
    EXPECT_EQ(RunCommandLine(c.words), 2) << words;
    EXPECT_EQ(game.dir.streams.error, c.error) << words;
    EXPECT_EQ(game.FirstFrame(), "no frame") << words;
    EXPECT_EQ(game.dir.ReadFile("commit.dat"), before) << words;
  }
}

// --dry-run names where each setting the menu started with came from, and
// records nothing; without match options it prints what it always has.
TEST(MatchOptions, DryRunShowsWhereTheStartCameFrom) {
  Game game;
  ASSERT_EQ(RunCommandLine({"--players=6", "--map=ctf"}), 0);
  std::ifstream in(game.dir.StateHome() + "/fstarter/last-match", std::ios::binary);
  const std::string recorded{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(recorded.find("players = 6"), std::string::npos);

  ResetProgramState();
  ScriptedKeys device{keys::F(10)};
  AttachConsoleDevice(&device);
  ASSERT_EQ(RunCommandLine({"--again", "--dry-run", "--episode=2"}), 0);
  const std::string& output = game.dir.streams.output;
  EXPECT_EQ(output.substr(0, output.find("commit.dat")),
            "menu: players 6 (--again)\n"
            "menu: episode 2 (--episode)\n"
            "menu: level 1 (--episode)\n"
            "menu: skill 1 (--again)\n"
            "menu: monsters on (--again)\n"
            "menu: respawn all (--again)\n"
            "menu: type dm (--again)\n"
            "menu: map CTF.MAP (--again)\n");
  std::ifstream after(game.dir.StateHome() + "/fstarter/last-match", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), recorded);

  // A start value is named as one.
  ResetProgramState();
  game.dir.streams.output.clear();
  ScriptedKeys plain{keys::F(10)};
  AttachConsoleDevice(&plain);
  ASSERT_EQ(RunCommandLine({"--dry-run", "--skill=2"}), 0);
  EXPECT_EQ(output.substr(0, output.find("commit.dat")),
            "menu: players 2 (start value)\n"
            "menu: episode 1 (start value)\n"
            "menu: level 1 (start value)\n"
            "menu: skill 2 (--skill)\n"
            "menu: monsters on (start value)\n"
            "menu: respawn all (start value)\n"
            "menu: type dm (start value)\n"
            "menu: map none (start value)\n");

  // --again with no record for this directory (a damaged one, none at all):
  // the warning, and still the menu's lines, all start values.
  for (const std::string record : {"", "[damaged\n"}) {
    ResetProgramState();
    game.dir.streams = {};
    std::ofstream(game.dir.StateHome() + "/fstarter/last-match", std::ios::binary) << record;
    ScriptedKeys again{keys::F(10)};
    AttachConsoleDevice(&again);
    ASSERT_EQ(RunCommandLine({"--again", "--dry-run"}), 0);
    EXPECT_TRUE(output.starts_with("menu: players 2 (start value)\n")) << output;
    EXPECT_NE(output.find("menu: map none (start value)\ncommit.dat"), std::string::npos) << output;
    EXPECT_NE(game.dir.streams.error.find("--again"), std::string::npos) << record;
  }
}

}  // namespace
