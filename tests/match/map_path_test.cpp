// MapPath's rules: the value read from the settings file, the catalogue's
// pattern, the launcher's switch, and the map directory DOS could not name.
#include "match/map_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "launch/command_line.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/map_picker.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

TEST(MapPath, FromTheSettingsValue) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},                            // the game directory
      {"maps", "maps/"},                   // a directory gets its slash
      {"maps/", "maps/"},                  //
      {"maps/e", "maps/e"},                // a slash anywhere: the rest is a name prefix
      {"/e", "/e"},                        //
      {"MAPS\\", "MAPS\\/"},               // a backslash is no slash
      {"abcdefghijk", "abcdefghijk/"},     // eleven characters leave room for it
      {"abcdefghijkl", "abcdefghijkl"},    // twelve do not
      {"abcdefghijklm/", "abcdefghijkl"},  // cut to twelve first, so its slash is gone
  };
  for (const auto& [value, mapPath] : cases) {
    EXPECT_EQ(MapPathFromSetting(value), mapPath) << '"' << value << '"';
  }
}

TEST(MapPath, SearchPatternAndLauncherSwitch) {
  struct Case {
    const char* mapPath;
    const char* selectedMap;
    const char* pattern;
    const char* mapSwitch;
  };
  const std::vector<Case> cases = {
      {"", "DM1.MAP", "*.map", " /map DM1.MAP"},
      {"maps/", "KILLZONE.MAP", "maps/*.map", " /map maps/KILLZONE.MAP"},
      {"MAPS\\/", "A.MAP", "MAPS\\/*.map", " /map MAPS\\/A.MAP"},
      // A name prefix stands in front of the chosen name as well.
      {"maps/e", "E1L1.MAP", "maps/e*.map", " /map maps/eE1L1.MAP"},
  };
  for (const Case& c : cases) {
    MatchSettings.MapPath = c.mapPath;
    MatchSettings.SelectedMap = c.selectedMap;
    EXPECT_EQ(MapSearchPattern(), c.pattern) << c.mapPath;
    EXPECT_EQ(UserMapSwitch(), c.mapSwitch) << c.mapPath;
  }
  ResetMatchSettings();
}

// A map in a directory named `directory`, MapPath naming it, start-up, and
// Enter in the picker: what the catalogue found and the launcher's command
// line then.
struct Chosen {
  std::string firstMap;
  std::string commandLine;
};

Chosen ChooseTheMapIn(const std::string& directory) {
  TempGameDir dir;
  dir.MakeDirectory(directory);
  dir.WriteFile(directory + "/a.map", "");
  dir.WriteFile("duke3d.cfg", SampleGameConfig());
  dir.WriteFile("FSTARTER.INF", "MapPath = \"" + directory + "\"\r\n");
  ScriptedKeys device{keys::kEnter};
  AttachConsoleDevice(&device);
  StartUp();
  const std::string firstMap = MapList.FirstMap->Name.str();
  PickMap();
  AttachConsoleDevice(nullptr);
  return {firstMap, BuildCommandLine().str()};
}

TEST(MapPath, DirectoryDosCouldNotNameNeverReachesTheLauncher) {
  const Chosen plain = ChooseTheMapIn("maps");
  EXPECT_EQ(plain.firstMap, "a.map");
  EXPECT_EQ(plain.commandLine, "/v1 /l8 /s1 /tx /c0 /map maps/a.map");
  for (const char* odd : {"my maps", "m>x", "a|b", "c<d"}) {
    const Chosen chosen = ChooseTheMapIn(odd);
    EXPECT_EQ(chosen.firstMap, NoMapSentinel) << odd;
    EXPECT_EQ(chosen.commandLine, "/v1 /l1 /s1 /tx /c0") << odd;
  }
}

}  // namespace
