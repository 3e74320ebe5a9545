// Whole matches set up in a real terminal (tmux): the macro editor, the map
// picker, and the typical run from the menu to the launcher and back.
#include <gtest/gtest.h>

#include "end_to_end_test.h"
#include "match/match_settings.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::TmuxTerminal;

// A launcher that records what it was given: its arguments, its working
// directory and the terminal's settings as it found them.
const char kRecordingLauncher[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$*\" > args.txt\n"
    "pwd > cwd.txt\n"
    "stty -g < /dev/tty > stty.txt\n"
    "echo 'launcher says hello' > /dev/tty\n";

std::map<std::string, std::string> GameFiles() {
  return {{"duke3d.cfg", SampleGameConfig("Tester")},
          {"commit.dat", SampleLauncherConfig()},
          {"FSTARTER.INF", "MapPath = \"maps\"\r\n"},
          {"COMMIT.EXE", kRecordingLauncher},
          {"maps/DM1.MAP", ""},
          {"maps/DM2.MAP", ""},
          {"maps/E1L1.MAP", ""}};
}

class MatchFlow : public e2e::EndToEndTest {};

TEST_F(MatchFlow, MacroEditorRetypesAMacroAndReturns) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("F1");
  ASSERT_TRUE(terminal.WaitForText("[ Macro Editing! ]")) << terminal.Describe();
  EXPECT_NE(terminal.Text().find("F3 [ Macro 3"), std::string::npos) << terminal.Text();
  terminal.SendKeys("F3 H i Space t h e r e Enter");
  ASSERT_TRUE(terminal.WaitForText("F3 [ Hi there")) << terminal.Text();
  terminal.SendKeys("Escape");
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Text();
  EXPECT_EQ(terminal.Text().find("Macro Editing"), std::string::npos);
  terminal.SendKeys("Escape");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST_F(MatchFlow, MapPickerChoosesAMapAndReturns) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("F2");
  ASSERT_TRUE(terminal.WaitForText("Select MAP")) << terminal.Describe();
  EXPECT_NE(terminal.Text().find("E1L1.MAP"), std::string::npos) << terminal.Text();
  terminal.SendKeys("Down");
  terminal.SendKeys("Enter");
  ASSERT_TRUE(terminal.WaitForText("User Map                 [ DM2.MAP")) << terminal.Text();
  terminal.SendKeys("Escape");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// Players 4, a map chosen, F10: both files rewritten, the launcher started in
// the game directory on a terminal in its normal mode, with the match's
// switches, and the farewell line after what the launcher wrote.
TEST_F(MatchFlow, TypicalRunFromTheMenuToTheLauncher) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("Right Right");
  ASSERT_TRUE(terminal.WaitForText("No. of Players                      [ 4 ]")) << terminal.Text();
  terminal.SendKeys("F2");
  ASSERT_TRUE(terminal.WaitForText("Select MAP")) << terminal.Text();
  terminal.SendKeys("Enter");
  ASSERT_TRUE(terminal.WaitForText("[ DM1.MAP")) << terminal.Text();
  terminal.SendKeys("F10");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();

  EXPECT_EQ(terminal.Read("game/args.txt"), "/v1 /l8 /s1 /tx /c0 /map maps/DM1.MAP\n");
  std::string cwd = terminal.Read("game/cwd.txt");
  EXPECT_EQ(std::filesystem::path(cwd.substr(0, cwd.size() - 1)),
            std::filesystem::canonical(terminal.Directory() + "/game"));
  EXPECT_EQ(terminal.Read("game/stty.txt"), terminal.Read("stty.before"))
      << "the launcher found the terminal as the user had it";

  const std::string commitDat = terminal.Read("game/commit.dat");
  EXPECT_NE(commitDat.find("\r\nNUMPLAYERS = 4\r\n"), std::string::npos) << commitDat;
  EXPECT_NE(commitDat.find("\r\nVECTOR = ~\r\n"), std::string::npos) << commitDat;
  EXPECT_NE(commitDat.find("\r\nCOMMTYPE = 3\r\n"), std::string::npos) << commitDat;
  const std::string duke3dCfg = terminal.Read("game/duke3d.cfg");
  EXPECT_NE(duke3dCfg.find("\r\nNumberPlayers = 4\r\n"), std::string::npos) << duke3dCfg;
  EXPECT_NE(duke3dCfg.find("\r\nPlayerName = \"Tester\"\r\n"), std::string::npos) << duke3dCfg;
  EXPECT_NE(duke3dCfg.find("\r\nCommbatMacro#9 = \"Macro 10\"\r\n"), std::string::npos);

  // The launcher's line, then the farewell where it left the cursor.
  const std::string screen = terminal.Text();
  const auto launcherLine = screen.find("launcher says hello");
  const auto farewell = screen.find("You have been using FragStart'er v1.12 by Ansgar Wellmut");
  ASSERT_NE(launcherLine, std::string::npos) << screen;
  ASSERT_NE(farewell, std::string::npos) << screen;
  EXPECT_LT(launcherLine, farewell);
  ExpectGivenBack(terminal);
}

// A launcher that ends inside its full screen: alternate screen, hidden
// cursor, mouse and focus reporting, bracketed paste, keypad and cursor-key
// modes, no wrapping, insert mode. The modes come back as the user had them,
// and the farewell stands on the normal screen after the launcher's line.
TEST_F(MatchFlow, ScreenModesTheLauncherLeavesOnAreUndone) {
  std::map<std::string, std::string> files = GameFiles();
  files["COMMIT.EXE"] =
      "#!/bin/sh\n"
      "echo 'launcher says hello' > /dev/tty\n"
      "printf '\\033[?1049h\\033[?25l\\033[?1000h\\033[?1002h\\033[?1006h\\033[?1004h"
      "\\033[?2004h\\033[?1h\\033=\\033[?7l\\033[4h\\033[7minside the launcher' > /dev/tty\n";
  TmuxTerminal terminal(80, 25, files);
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("F10");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();

  EXPECT_EQ(terminal.Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_flag} "
                            "#{keypad_cursor_flag} #{wrap_flag} #{insert_flag}"),
            "0 1 0 0 0 1 0");
  const std::string screen = terminal.Text();
  EXPECT_EQ(screen.find("inside the launcher"), std::string::npos) << screen;
  const auto launcherLine = screen.find("launcher says hello");
  const auto farewell = screen.find("You have been using FragStart'er v1.12 by Ansgar Wellmut");
  ASSERT_NE(launcherLine, std::string::npos) << screen;
  ASSERT_NE(farewell, std::string::npos) << screen;
  EXPECT_LT(launcherLine, farewell);
  ExpectGivenBack(terminal);
}

}  // namespace
