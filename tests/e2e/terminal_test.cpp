// The built program in a real terminal (tmux): what it draws, the keys it
// reads, and the terminal it leaves behind on every way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "config/game_config_reader.h"
#include "console/cp437.h"
#include "console/screen_memory.h"
#include "end_to_end_test.h"
#include "match/match_settings.h"
#include "match/version.h"
#include "screen_check.h"
#include "screens/main_menu.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::ExpectedStartScreen;
using e2e::FirstDifference;
using e2e::TmuxTerminal;

std::map<std::string, std::string> GameFiles() {
  return {{"duke3d.cfg", SampleGameConfig("Tester")}};
}

std::string Farewell() {
  std::string line = FarewellLine();
  return line.substr(0, line.size() - 2);
}

class Terminal : public e2e::EndToEndTest {};

TEST_F(Terminal, StartScreenCellForCell) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  const VtScreen shown = terminal.Cells(80, 25);
  EXPECT_EQ(FirstDifference(shown, ExpectedStartScreen(GameFiles())), "");
  EXPECT_TRUE(shown.Unknown().empty()) << shown.Unknown().front();
  EXPECT_EQ(terminal.Format("#{alternate_on} #{cursor_flag}"), "1 0");
  EXPECT_EQ(terminal.Read("stdout.txt"), "");  // a file: the menu went to the terminal
}

TEST_F(Terminal, KeysChangeTheValues) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("Right");
  ASSERT_TRUE(terminal.WaitForText("No. of Players                      [ 3 ]")) << terminal.Text();
  terminal.SendKeys("Down Right");
  ASSERT_TRUE(terminal.WaitForText("Lunar Apocalypse")) << terminal.Text();
  const VtScreen shown = terminal.Cells(80, 25);
  for (int column = 57; column <= 59; ++column) {
    EXPECT_EQ(VtScreen::PcColour(shown.At(column, 2).back), 1) << "players' value " << column;
    EXPECT_EQ(VtScreen::PcColour(shown.At(column, 4).back), 5) << "episode's value " << column;
  }
  terminal.SendKeys("Escape");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST_F(Terminal, EscapeLeavesTheFarewellOnTheNormalScreen) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("Escape");
  ASSERT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(terminal.Row(1), e2e::kShellLine);
  EXPECT_EQ(terminal.Row(2), Farewell());  // below where the shell left the cursor
  EXPECT_EQ(terminal.Text().find("F10 GO!"), std::string::npos);
  ExpectGivenBack(terminal);
  EXPECT_EQ(terminal.Read("stdout.txt") + terminal.Read("stderr.txt"), "");
}

// xterm-color's alternate screen saves the shell's cursor on the way in
// (smcup ESC 7) and restores it on the way out: the map panel beside the
// picker must not have saved one of its own, or the farewell lands where the
// panel was drawn, in the screen's colours.
TEST_F(Terminal, FarewellAfterTheMapPanelUnderAnEntryThatSavesTheCursor) {
  if (e2e::Run("infocmp xterm-color >/dev/null 2>&1 && echo yes") != "yes\n") {
    return MissingTool("the terminfo entry xterm-color", "apt-get install ncurses-base");
  }
  std::map<std::string, std::string> files = GameFiles();
  files["FSTARTER.INF"] = "MapPath = \"maps\"\r\n";
  files["maps/DM1.MAP"] = "";
  files["maps/DM2.MAP"] = "";
  TmuxTerminal terminal(130, 40, files, e2e::JobControl::Off, "", "xterm-color");
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("F2");
  ASSERT_TRUE(terminal.WaitForText("DM2.MAP")) << terminal.Describe();
  terminal.SendKeys("Down");
  terminal.SendKeys("Escape");
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("Escape");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();
  EXPECT_EQ(terminal.Row(2), Farewell()) << terminal.Text();
  const VtScreen shown = terminal.Cells(130, 40);
  EXPECT_EQ(shown.At(1, 2).fore, -1);
  EXPECT_EQ(shown.At(1, 2).back, -1);
  ExpectGivenBack(terminal);
}

// GNU screen with altscreen off, as Debian's screenrc has it, takes the
// entry's switch to the alternate screen and stays on its one screen: the
// menu must be gone before a stopped program's shell or the farewell write.
TEST_F(Terminal, GnuScreenWithoutItsAlternateScreenKeepsNothingOfTheMenu) {
  if (!OnPath("screen"))
    return MissingTool("GNU screen", "scripts/install-deps, Debian package screen");
  std::map<std::string, std::string> files = GameFiles();
  files["screenrc"] = "altscreen off\nstartup_message off\nautodetach off\n";
  const std::string screen =
      "env -u STY sh -c 'mkdir -m 700 -p screens && SCREENDIR=\"$PWD/screens\" exec screen -c "
      "game/screenrc \"$@\"' screen";
  TmuxTerminal terminal(80, 25, files, e2e::JobControl::On, "", "", screen);
  // screen's server outlives the pane: it is told of the pane's end through
  // its socket in the run's directory, which the terminal's teardown removes
  // at once. The session is ended here through that socket, also when the
  // test fails, before the terminal goes; then none is left.
  const std::string screens = "SCREENDIR=" + e2e::Quoted(terminal.Directory() + "/screens") + " ";
  struct QuitSession {
    std::string screens;
    ~QuitSession() { e2e::Run(screens + "screen -X quit >/dev/null 2>&1"); }
  } quit{screens};
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("C-z");
  ASSERT_TRUE(terminal.WaitForStop()) << terminal.Describe();
  EXPECT_EQ(terminal.Text().find("F10 GO!"), std::string::npos) << terminal.Text();
  terminal.ResumeJob();
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("Escape");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();
  EXPECT_EQ(terminal.Row(1), Farewell()) << terminal.Text();
  EXPECT_EQ(terminal.Text().find("F10 GO!"), std::string::npos) << terminal.Text();
  e2e::Run(screens + "screen -X quit >/dev/null 2>&1");
  EXPECT_TRUE(e2e::WaitUntil([&] {
    return e2e::Run(screens + "screen -ls 2>&1").find("No Sockets found") != std::string::npos;
  })) << "a screen session is left: "
      << e2e::Run(screens + "screen -ls 2>&1");
}

TEST_F(Terminal, MissingConfigurationMessageStays) {
  TmuxTerminal terminal(80, 25, {});
  ASSERT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(terminal.Row(2), std::string(kNotInGameDirectoryMessage));
  ExpectGivenBack(terminal);
}

TEST_F(Terminal, CtrlCIsTheBreakKey) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("C-c");
  ASSERT_EQ(terminal.WaitForExit(), 255);
  EXPECT_EQ(terminal.Row(2), "^C");
  ExpectGivenBack(terminal);
}

TEST_F(Terminal, EndingSignalsGiveTheTerminalBack) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    TmuxTerminal terminal(80, 25, GameFiles());
    ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
    ASSERT_EQ(kill(terminal.ProgramPid(), signal), 0);
    ASSERT_EQ(terminal.WaitForExit(), 128 + signal) << "signal " << signal;
    // Nothing is left standing but what the shell wrote.
    EXPECT_EQ(terminal.Text().find_first_not_of('\n', e2e::kShellLine.size() + 1),
              std::string::npos)
        << terminal.Text();
    ExpectGivenBack(terminal);
  }
}

// A crash cannot wait for the key loop: its handler gives the terminal back
// before the signal takes its course.
TEST_F(Terminal, CrashSignalGivesTheTerminalBack) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  ASSERT_EQ(kill(terminal.ProgramPid(), SIGSEGV), 0);
  EXPECT_NE(terminal.WaitForExit(), 0);
  ExpectGivenBack(terminal);
}

TEST_F(Terminal, SmallTerminalGrownToFit) {
  TmuxTerminal terminal(60, 20, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("fstarter needs 80x25 (this one is 60x20)")) << terminal.Text();
  terminal.SendKeys("Right");  // read while the screen cannot be shown
  terminal.Resize(80, 25);
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  ASSERT_TRUE(terminal.WaitForText("[ 3 ]")) << terminal.Text();
  EXPECT_EQ(terminal.Row(1).find("fstarter needs"), std::string::npos);
  terminal.SendKeys("Escape");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  ExpectGivenBack(terminal);
}

// Stopped and continued by someone else, the program repaints everything,
// including what another writer put over its screen meanwhile.
TEST_F(Terminal, ContinuedAfterAStopRepaints) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  const pid_t pid = terminal.ProgramPid();
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  const int tty = open(terminal.Format("#{pane_tty}").c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(tty, 0);
  const std::string scribble = "\x1b[2;1HSCRIBBLED OVER";
  ASSERT_EQ(write(tty, scribble.data(), scribble.size()), static_cast<ssize_t>(scribble.size()));
  close(tty);
  ASSERT_TRUE(terminal.WaitForText("SCRIBBLED OVER"));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  ASSERT_TRUE(e2e::WaitUntil([&] {
    return terminal.Text().find("SCRIBBLED") == std::string::npos;
  })) << terminal.Text();
  EXPECT_EQ(FirstDifference(terminal.Cells(80, 25), ExpectedStartScreen(GameFiles())), "");
  terminal.SendKeys("Escape");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  ExpectGivenBack(terminal);
}

TEST(NoTerminal, SaysSoAndEnds) {
  const char* program = e2e::ProgramPath();
  if (program == nullptr) return MissingTool("FSTARTER_BINARY", e2e::kHowToGetTheProgram);
  if (!OnPath("setsid"))
    return MissingTool("setsid", "scripts/install-deps, Debian package util-linux");
  int status = -1;
  // A new session has no controlling terminal, as under cron.
  const std::string words = e2e::Run(
      "timeout 10 setsid -w " + e2e::Quoted(program) + " </dev/null 2>&1 >/dev/null", &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(words.rfind("fstarter: no terminal: cannot open /dev/tty: ", 0), 0u) << words;
}

}  // namespace
