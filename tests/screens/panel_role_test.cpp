// The network role at the head of the main screen's side panel, through the
// whole program (RunFstarter, from the launch's options): hosting, joining,
// a host name longer than the panel is wide, with a map chosen and without;
// and the 80 x 25 screen the same with a role as without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/side_panel.h"
#include "net/seams.h"
#include "screens/main_screen.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

LaunchOptions WithRole(NetworkSettingsRecord::Role role, const std::string& host, int port) {
  LaunchOptions options;
  options.network.role = role;
  options.network.host = host;
  options.network.port = port;
  return options;
}

class PanelRole : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig());
    MapBuilder room = SquareRoom();
    room.Starts(2, 0);
    dir.WriteFile("ROOM.MAP", room.Bytes());
  }
  // The screens and panels at each key read of one whole run.
  void Run(const LaunchOptions& options, const PanelRoom& room) {
    ResetProgramState();
    SetLobbyOnAnyPort(true);  // a host here never meets one the machine runs
    using namespace keys;
    ScriptedKeys script{F(2), kEnter, kEscape};  // the one map chosen, then quit
    script.SetPanelRoom(room);
    script.KeepScreens();
    AttachConsoleDevice(&script);
    EXPECT_EQ(RunFstarter(options), 0);
    AttachConsoleDevice(nullptr);
    screens = script.ScreensAtEachRead();
    panels = script.PanelsAtEachRead();
  }
  TempGameDir dir;
  std::vector<ScreenMemoryRecord> screens;
  std::vector<SidePanelRecord> panels;
};

TEST_F(PanelRole, TheRoleHeadsThePanelAboveTheMap) {
  struct Case {
    LaunchOptions options;
    std::vector<std::string> heading;  // the panel's first rows
  };
  const std::vector<Case> cases = {
      // The host's lobby under its role: who is in (the host alone); a
      // joiner's, which a script of keys never waits on: no lobby yet.
      {WithRole(NetworkSettingsRecord::Host, "", kDefaultIpxPort),
       {"Hosting on UDP port 21213", "1 player in: Tester"}},
      {WithRole(NetworkSettingsRecord::Host, "", 30000),
       {"Hosting on UDP port 30000", "1 player in: Tester"}},
      {WithRole(NetworkSettingsRecord::Join, "192.168.1.20", kDefaultIpxPort),
       {"Joining 192.168.1.20:21213", "No lobby answered yet"}},
      {WithRole(NetworkSettingsRecord::Join, "game-server.example.org", 213),
       {"Joining game-server.example.", "org:213", "No lobby answered yet"}},
  };
  for (const Case& c : cases) {
    const std::string& first = c.heading.front();
    Run(c.options, {28, 25, true});
    // The reads: the menu with no map, the picker, the menu with the map.
    ASSERT_EQ(panels.size(), 3U) << first;
    const int nameRow = static_cast<int>(c.heading.size()) + 2;
    for (const std::size_t menu : {0U, 2U}) {
      ASSERT_TRUE(panels[menu].shown) << first << ", read " << menu;
      for (std::size_t row = 0; row < c.heading.size(); ++row)
        EXPECT_EQ(PanelRow(panels[menu], static_cast<int>(row) + 1), c.heading[row]) << first;
      EXPECT_EQ(PanelRow(panels[menu], nameRow - 1), "") << first;
    }
    EXPECT_EQ(PanelRow(panels[0], nameRow), "") << first << ": no map chosen yet";
    EXPECT_EQ(PanelRow(panels[2], nameRow), "ROOM.MAP") << first;
    EXPECT_EQ(PanelRow(panels[1], 1), "ROOM.MAP") << first << ": the picker's panel is the map's";
  }
  Run({}, {28, 25, true});
  ASSERT_EQ(panels.size(), 3U);
  EXPECT_FALSE(panels[0].shown) << "a match on one machine, no map: no panel";
  EXPECT_EQ(PanelRow(panels[2], 1), "ROOM.MAP");
}

// With room for the panel or without, a role changes no cell of the screen.
TEST_F(PanelRole, TheScreenIsTheSameWithARoleAsWithout) {
  for (const PanelRoom& room : {PanelRoom{}, PanelRoom{28, 25, true}}) {
    Run({}, room);
    const std::vector<ScreenMemoryRecord> plain = screens;
    for (const LaunchOptions& options :
         {WithRole(NetworkSettingsRecord::Host, "", kDefaultIpxPort),
          WithRole(NetworkSettingsRecord::Join, "192.168.1.20", kDefaultIpxPort)}) {
      Run(options, room);
      ASSERT_EQ(screens.size(), plain.size());
      for (std::size_t read = 0; read < plain.size(); ++read) {
        EXPECT_TRUE(screens[read].cells == plain[read].cells &&
                    screens[read].writeCount == plain[read].writeCount)
            << "room " << room.columns << ", read " << read;
      }
      if (room.columns == 0) {
        EXPECT_FALSE(panels[0].shown) << "80 x 25: no panel";
      }
    }
  }
}

}  // namespace
