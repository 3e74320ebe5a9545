// The launcher's command line from the match settings, and the launcher's path.
#include "launch/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "match/match_settings.h"
#include "support/temp_game_dir.h"

namespace {

// One row of the table: the settings to load and the exact text they must give. mapPath ends in
// its own slash when not empty, and an empty selectedMap means no user map.
struct CommandLineCase {
  const char* name;
  std::array<std::uint8_t, 13> values;
  const char* mapPath;
  const char* selectedMap;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandLineCase; a failure then shows the case's name instead of the struct's raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

//                                       pl ep lv sk mo rM rI rV rA DM CO OD
constexpr std::array<std::uint8_t, 13> kStart = {0, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0};
// The column names start at the second element. Here 2, 11 and 4 give /v2 /l11 /s4, the monsters
// flag gives /m, and the player count 8 yields no switch.
constexpr std::array<std::uint8_t, 13> kEp2 = {0, 8, 2, 11, 4, 1, 0, 1, 0, 0, 0, 1, 0};
// Of the four respawn flags at most one is set in a row: rM gives /t0, rI /t1, rV /t2, and none of
// them /tx.
constexpr std::array<std::uint8_t, 13> kEp3 = {0, 3, 3, 9, 2, 0, 1, 0, 0, 0, 0, 0, 1};
constexpr std::array<std::uint8_t, 13> kInv = {0, 5, 1, 8, 3, 0, 0, 0, 1, 0, 1, 0, 0};

class CommandLineOf : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineOf, Settings) {
  TempGameDir dir;
  const CommandLineCase& c = GetParam();
  MatchSettings.OptionValue = c.values;
  MatchSettings.MapPath = c.mapPath;
  MatchSettings.SelectedMap = c.selectedMap;
  // Building the line must leave the settings alone, even when a user map puts /v1 /l8 in place of
  // the chosen episode and level.
  const MatchSettingsRecord before = MatchSettings;
  EXPECT_EQ(BuildCommandLine(ProgramKind::Native).str(), c.expected);
  EXPECT_EQ(MatchSettings.SelectedMap, before.SelectedMap);
  EXPECT_EQ(MatchSettings.OptionValue, before.OptionValue);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineOf,
    ::testing::Values(
        CommandLineCase{"StartValues", kStart, "", "", "/v1 /l1 /s1 /tx /c0"},
        CommandLineCase{"MonstersOffItemsCoOp", kEp2, "", "", "/v2 /l11 /s4 /m /t1 /c1"},
        CommandLineCase{"RespawnMonstersOldDukeMatch", kEp3, "", "", "/v3 /l9 /s2 /t0 /c2"},
        CommandLineCase{"RespawnInventory", kInv, "", "", "/v1 /l8 /s3 /t2 /c0"},
        CommandLineCase{"UserMapWithItsPath", kStart, "maps/", "KILLZONE.MAP",
                        "/v1 /l8 /s1 /tx /c0 /map maps/KILLZONE.MAP"},
        CommandLineCase{"UserMapTakesThePlaceOfEpisodeAndLevel", kEp2, "ABCDEFGHIJK/", "E.MAP",
                        "/v1 /l8 /s4 /m /t1 /c1 /map ABCDEFGHIJK/E.MAP"},
        CommandLineCase{"UserMapWithoutPath", kStart, "", "DM1.MAP",
                        "/v1 /l8 /s1 /tx /c0 /map DM1.MAP"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(LauncherPath, TheNameAsItStandsInTheGameDirectory) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {nullptr, "COMMIT.EXE"},  // none there: the name as the program asks for it
      {"commit.exe", "commit.exe"},
      {"Commit.Exe", "Commit.Exe"},
      {"COMMIT.EXE", "COMMIT.EXE"},
  };
  for (const auto& [onDisk, expectedName] : cases) {
    // A fresh directory for each spelling, so that no earlier file can match.
    TempGameDir dir;
    if (onDisk != nullptr) dir.WriteFile(onDisk, "x");
    const std::string directory = std::filesystem::current_path().string();
    EXPECT_EQ(ExpandLauncherPath().str(), directory + "/" + expectedName) << expectedName;
  }
}

// A path cut to 255 characters would name another file; the launcher runs in
// the game directory, so the path relative to it names the right one.
TEST(LauncherPath, RelativeWhenTheFullPathIsTooLong) {
  TempGameDir dir;
  // These 241 characters, a slash on either side and "commit.exe" make 253 before the temporary
  // directory's own path is added, which takes the total past 255.
  const std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b');
  dir.MakeDirectory(deep);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  dir.WriteFile(deep + "/commit.exe", "x");
  // The lower case proves the name was still looked up on disk, since a missing launcher would
  // give COMMIT.EXE.
  EXPECT_EQ(ExpandLauncherPath().str(), "./commit.exe");
}

}  // namespace
