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
      {"MAPS\\", "MAPS\\"},                // written for DOS: it ends in its separator
      {"MAPS\\E", "MAPS\\E/"},             // a backslash inside is a name's character
      {"maps/a ", "maps/a "},              // a blank stays part of the prefix
      {"abcdefghijk", "abcdefghijk/"},     // eleven characters leave room for it
      {"abcdefghijkl", "abcdefghijkl"},    // twelve do not
      {"abcdefghijklm/", "abcdefghijkl"},  // cut to twelve first, so its slash is gone
  };
  for (const auto& [value, mapPath] : cases) {
    EXPECT_EQ(MapPathFromSetting(value), mapPath) << '"' << value << '"';
  }
}

TEST(MapPath, SearchPattern) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", "*.map"},
      {"maps/", "maps/*.map"},
      {"MAPS\\", "MAPS\\*.map"},
      {"MAPS\\/", "MAPS\\/*.map"},
      {"maps/e", "maps/e*.map"},  // a name prefix
  };
  for (const auto& [mapPath, pattern] : cases) {
    MatchSettings.MapPath = mapPath;
    EXPECT_EQ(MapSearchPattern(), pattern) << mapPath;
  }
  ResetMatchSettings();
}

// The launcher gets the folder part of MapPath and the chosen map's name: the
// map's name already begins with the prefix, and the folder is written as it
// stands on disk, for a native launcher with "/" and for the DOS one with
// "\".
TEST(MapPath, LauncherSwitchNamesTheMapInItsFolder) {
  struct Case {
    const char* setting;  // MapPath's value in FSTARTER.INF
    const char* selectedMap;
    const char* native;
    const char* dos;
  };
  const std::vector<Case> cases = {
      {"", "DM1.MAP", " /map DM1.MAP", " /map DM1.MAP"},
      {"maps/", "KILLZONE.MAP", " /map maps/KILLZONE.MAP", " /map maps\\KILLZONE.MAP"},
      {"maps/e", "E1L1.MAP", " /map maps/E1L1.MAP", " /map maps\\E1L1.MAP"},
      {"MAPS\\", "A.MAP", " /map maps/A.MAP", " /map maps\\A.MAP"},
      {"maps/a ", "A.MAP", " /map maps/A.MAP", " /map maps\\A.MAP"},  // one argument
      {"MAPS", "E1.MAP", " /map maps/E1.MAP", " /map maps\\E1.MAP"},
      {"Maps\\DM/x", "X1.MAP", " /map maps/Dm/X1.MAP", " /map maps\\Dm\\X1.MAP"},
      {"./maps//", "A.MAP", " /map ./maps/A.MAP", " /map .\\maps\\A.MAP"},
      {"GONE\\", "A.MAP", " /map GONE/A.MAP", " /map GONE\\A.MAP"},  // as written
  };
  TempGameDir dir;
  dir.MakeDirectory("maps");
  dir.MakeDirectory("maps/Dm");
  for (const Case& c : cases) {
    MatchSettings.MapPath = MapPathFromSetting(c.setting);
    MatchSettings.SelectedMap = c.selectedMap;
    EXPECT_EQ(UserMapSwitch(MapPathForm::Native), c.native) << '"' << c.setting << '"';
    EXPECT_EQ(UserMapSwitch(MapPathForm::Dos), c.dos) << '"' << c.setting << '"';
  }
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
  return {firstMap, BuildCommandLine(ProgramKind::Native).str()};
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
