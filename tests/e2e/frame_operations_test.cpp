// The frames in a real terminal (tmux) with the operations the terminal's
// entry offers: under TERM=xterm-256color the writer repeats glyphs (rep),
// erases blanks in their background (ech, bce), moves by tabs and scrolls
// the map list in a scroll region; under tmux's own entry only tabs and the
// scroll region. After every key the pane shows, cell for cell, the screen
// memory the program's own code draws for the same keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "console/screen_memory.h"
#include "dos/failure.h"
#include "end_to_end_test.h"
#include "screen_check.h"
#include "screens/main_menu.h"
#include "support/scripted_keys.h"
#include "support/seeded_random.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::TmuxTerminal;

// Map names as a collection has them, each unlike the one before it in the
// sorted list, so that a scroll of the list is the shorter frame.
std::map<std::string, std::string> GameFiles() {
  std::map<std::string, std::string> files = {{"duke3d.cfg", SampleGameConfig("Tester")},
                                              {"FSTARTER.INF", "MapPath = \"maps\"\r\n"}};
  const char* const syllables[] = {"KA", "RO", "DU", "KE", "MI", "ZA", "TE",
                                   "LO", "BI", "NU", "SH", "OR", "EX", "AL"};
  SeededRandom random(31);
  while (files.size() < 2 + 45) {
    std::string name;
    for (int n = 2 + static_cast<int>(random.Below(3)); n > 0; --n)
      name += syllables[random.Below(14)];
    files["maps/" + name + ".MAP"] = "";
  }
  return files;
}

// A step: keys sent to tmux together, the same keys for the scripted run;
// the pane is compared once they have all been read.
struct Step {
  std::string tmux;
  std::vector<KeyPress> keys;
};

std::vector<Step> Steps() {
  const auto times = [](const char* name, KeyPress key, int n) {
    std::string sent;
    for (int i = 0; i < n; ++i) sent += std::string(i > 0 ? " " : "") + name;
    return Step{sent, std::vector<KeyPress>(static_cast<std::size_t>(n), key)};
  };
  return {{"F2", {keys::F(2)}},           {"PageDown", {keys::kPgDn}},
          times("Down", keys::kDown, 19),                              // to the page's last row
          times("Down", keys::kDown, 1),                               // the list scrolls up a line
          times("Down", keys::kDown, 1),  times("Up", keys::kUp, 19),  // to the page's first row
          times("Up", keys::kUp, 1),  // the list scrolls down a line
          times("Up", keys::kUp, 1),      {"Escape", {keys::kEscape}},
          times("Down", keys::kDown, 1)};
}

// The screen memory after each step, as the program's own code draws it:
// a run with the keys up to the step's end, as the read after them finds it.
std::vector<ScreenMemoryRecord> ExpectedScreens(const std::vector<Step>& steps) {
  std::vector<ScreenMemoryRecord> screens;
  std::vector<KeyPress> sofar;
  for (const Step& step : steps) {
    sofar.insert(sofar.end(), step.keys.begin(), step.keys.end());
    TempGameDir dir;
    std::filesystem::create_directory(dir.Path() + "/maps");
    for (const auto& [name, contents] : GameFiles()) dir.WriteFile(name, contents);
    ScriptedKeys device;
    device.KeepScreens();
    for (const KeyPress& key : sofar) device.Add(key);
    AttachConsoleDevice(&device);
    try {
      StartUp();
      MainMenuLoop();
    } catch (const ProgramEnd&) {
      // the keys ran out, at the read after the last
    }
    AttachConsoleDevice(nullptr);
    screens.push_back(device.ScreensAtEachRead().back());
  }
  return screens;
}

class FrameOperations : public e2e::EndToEndTest {};

// The program runs in a tmux inside the pane: that tmux draws its own
// screen on the pane's terminal, whose entry has no background erase, so
// it writes every cell it holds, and a capture of the pane shows the
// background of cells the program only erased too (a capture of the
// program's own pane leaves out erased cells beyond the last one written).
TEST_F(FrameOperations, EveryFrameLeavesTheScreenMemoryInTmux) {
  const std::vector<Step> steps = Steps();
  const std::vector<ScreenMemoryRecord> expected = ExpectedScreens(steps);
  for (const char* term : {"xterm-256color", ""}) {
    const std::string inner = "fstarter-e2e-inner-" + std::to_string(getpid());
    const std::string inside = "tmux -L " + inner +
                               " -f /dev/null start-server \\; set -g status off \\; "
                               "new-session";
    {
      TmuxTerminal terminal(80, 25, GameFiles(), e2e::JobControl::Off, "", term, inside);
      ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << term << terminal.Describe();
      for (std::size_t i = 0; i < steps.size(); ++i) {
        terminal.SendKeys(steps[i].tmux);
        const bool shown = e2e::WaitUntil(
            [&] { return e2e::FirstDifference(terminal.Cells(80, 25), expected[i]).empty(); });
        EXPECT_TRUE(shown) << "TERM=" << term << " after " << steps[i].tmux << ": "
                           << e2e::FirstDifference(terminal.Cells(80, 25), expected[i]);
        if (!shown) break;
      }
      terminal.SendKeys("Escape");
      EXPECT_EQ(terminal.WaitForExit(), 0) << term;
    }
    EXPECT_EQ(std::system(("tmux -L " + inner + " kill-server").c_str()), 0);
  }
}

}  // namespace
