// Signals at random moments of a session in a real terminal (tmux): while
// keys are on their way, inside the other screens, amid storms of resizes.
// Whatever arrives, the terminal is given back as it was found (settings,
// normal screen, cursor shown) and the exit status says what ended the
// program. The moments come from a fixed seed, so a failure can be replayed.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>
#include <vector>

#include "config/game_config_reader.h"
#include "end_to_end_test.h"
#include "screen_check.h"
#include "support/seeded_random.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::JobControl;
using e2e::TmuxTerminal;

std::map<std::string, std::string> GameFiles() {
  return {{"duke3d.cfg", SampleGameConfig("Tester")},
          {"FSTARTER.INF", "MapPath = \"maps\"\r\n"},
          {"maps/a.map", ""},
          {"maps/b.map", ""}};
}

// Keys that move about the screens but neither quit nor launch: the macro
// editor (F1) and the map window (F2) are entered, used and left with Escape.
const std::vector<std::string> kWanderingKeys = {
    "Down", "Up", "Right", "Left", "PageDown", "Home", "F1 Down Escape", "F2 Down Escape"};

class Signals : public e2e::EndToEndTest {
 protected:
  // A random moment: some keys sent without waiting for them to be read,
  // with short random pauses; inside another screen now and then.
  void WanderRandomly(const TmuxTerminal& terminal) {
    const int keys = Below(12);
    for (int i = 0; i < keys; ++i) {
      const std::string& key =
          kWanderingKeys[static_cast<std::size_t>(Below(static_cast<int>(kWanderingKeys.size())))];
      terminal.SendKeys(key);
      if (Below(2) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(Below(15)));
    }
  }

  // ESC until the program ends: a stop throws away the keys typed ahead, so
  // the program may still be in another screen, or in a line editor (Right
  // on the name, F1 inside the macro editor), which takes no ESC: an Enter
  // after each ESC leaves it, and elsewhere changes nothing that matters.
  static int QuitWithEscape(const TmuxTerminal& terminal) {
    for (int tries = 0; tries < 4; ++tries) {
      terminal.SendKeys("Escape");
      if (e2e::WaitUntil([&] { return !terminal.Read("status.txt").empty(); },
                         std::chrono::milliseconds(1500))) {
        break;
      }
      terminal.SendKeys("Enter");
    }
    return terminal.WaitForExit();
  }

  int Below(int n) { return random_.Below(n); }

  SeededRandom random_{19960129};
};

// SIGTERM, SIGHUP and SIGINT (the Break key) at random moments.
TEST_F(Signals, EndingSignalsAtRandomMoments) {
  struct Case {
    int signal;
    int status;
  };
  const std::vector<Case> cases = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGINT, 255}};
  int sent = 0;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const std::string where =
          "signal " + std::to_string(c.signal) + ", round " + std::to_string(round);
      TmuxTerminal terminal(80, 25, GameFiles());
      ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
      WanderRandomly(terminal);
      ASSERT_EQ(kill(terminal.ProgramPid(), c.signal), 0);
      ++sent;
      ASSERT_EQ(terminal.WaitForExit(), c.status) << where << "\n" << terminal.Describe();
      ExpectGivenBack(terminal, where);
    }
  }
  RecordProperty("signals", sent);
}

// Every other signal whose default action ends a process ends the program
// as SIGTERM does: status 128 + the signal, the terminal given back.
TEST_F(Signals, EveryOtherEndingSignalGivesTheTerminalBack) {
  std::vector<int> signals = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
#ifdef __linux__
  signals.insert(signals.end(), {SIGIO, SIGPWR});
#endif
#if defined(__linux__) && defined(SIGSTKFLT)  // not on MIPS, SPARC or Alpha
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  signals.insert(signals.end(), {SIGRTMIN, SIGRTMAX});
#endif
  for (int signal : signals) {
    const std::string where = "signal " + std::to_string(signal);
    TmuxTerminal terminal(80, 25, GameFiles());
    ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
    ASSERT_EQ(kill(terminal.ProgramPid(), signal), 0);
    ASSERT_EQ(terminal.WaitForExit(), 128 + signal) << where << "\n" << terminal.Describe();
    ExpectGivenBack(terminal, where);
  }
  RecordProperty("signals", static_cast<int>(signals.size()));
}

// Stopped at random moments, by SIGTSTP or a typed Ctrl-Z, the program gives
// the terminal back to the shell; brought back (fg, which continues it), it
// takes the terminal again and repaints; ESC then ends it normally.
TEST_F(Signals, StopAndContinueAtRandomMoments) {
  TmuxTerminal terminal(80, 25, GameFiles(), JobControl::On);
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  const pid_t pid = terminal.ProgramPid();
  int stops = 0;
  for (int round = 0; round < 4; ++round) {
    const std::string where = "stop " + std::to_string(round);
    WanderRandomly(terminal);
    if (round % 2 == 0) {
      ASSERT_EQ(kill(pid, SIGTSTP), 0);
    } else {
      terminal.SendKeys("C-z");
    }
    ++stops;
    ASSERT_TRUE(terminal.WaitForStop()) << where << "\n" << terminal.Describe();
    // What the shell finds while the program is stopped.
    EXPECT_EQ(terminal.Read("stty.stopped"), terminal.Read("stty.before")) << where;
    EXPECT_EQ(terminal.Format("#{alternate_on} #{cursor_flag}"), "0 1") << where;
    terminal.ResumeJob();
    // Repainted on the full screen: the menu, or the screen it was in.
    ASSERT_TRUE(e2e::WaitUntil([&] {
      return terminal.Format("#{alternate_on}") == "1" &&
             terminal.Text().find("\u2550") != std::string::npos;
    })) << where
        << "\n"
        << terminal.Describe();
  }
  ASSERT_EQ(QuitWithEscape(terminal), 0) << terminal.Describe();
  ExpectGivenBack(terminal, "after the stops");
  RecordProperty("stops", stops);
}

// 200 resizes, to sizes the screen fits in and to ones it does not, and as
// many bare SIGWINCHs in between: afterwards the screen is whole again, cell
// for cell, and ESC ends the program normally.
TEST_F(Signals, ResizeStormLeavesAWholeScreen) {
  TmuxTerminal terminal(80, 25, GameFiles());
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  const pid_t pid = terminal.ProgramPid();
  struct Size {
    int columns, rows;
  };
  const std::vector<Size> sizes = {{80, 25}, {100, 30}, {60, 20}, {79, 25}, {80, 24}, {132, 43}};
  constexpr int kResizes = 200;
  for (int i = 0; i < kResizes; ++i) {
    const Size& size = sizes[static_cast<std::size_t>(Below(static_cast<int>(sizes.size())))];
    terminal.Resize(size.columns, size.rows);
    ASSERT_EQ(kill(pid, SIGWINCH), 0);
  }
  terminal.Resize(80, 25);
  const ScreenMemoryRecord expected = e2e::ExpectedStartScreen(GameFiles());
  ASSERT_TRUE(e2e::WaitUntil([&] {
    return e2e::FirstDifference(terminal.Cells(80, 25), expected).empty();
  })) << e2e::FirstDifference(terminal.Cells(80, 25), expected);
  terminal.SendKeys("Escape");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();
  ExpectGivenBack(terminal, "after the storm");
  RecordProperty("resizes", kResizes);
  RecordProperty("signals", 2 * kResizes + 1);
}

// Keys typed while resizes and continue signals pour in are neither lost nor
// doubled; a SIGTERM in the middle of a storm still ends the program cleanly.
TEST_F(Signals, KeysAmidSignalsAreKeptAndAnEndAmidAStormIsClean) {
  {
    TmuxTerminal terminal(80, 25, GameFiles());
    ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
    const pid_t pid = terminal.ProgramPid();
    std::thread storm([&] {
      for (int i = 0; i < 200; ++i) {
        kill(pid, i % 4 == 0 ? SIGCONT : SIGWINCH);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    for (int i = 0; i < 5; ++i) {  // players 2 -> 7
      terminal.SendKeys("Right");
      std::this_thread::sleep_for(std::chrono::milliseconds(Below(10)));
    }
    storm.join();
    ASSERT_TRUE(terminal.WaitForText("No. of Players                      [ 7 ]"))
        << terminal.Describe();
    terminal.SendKeys("Escape");
    ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();
    ExpectGivenBack(terminal, "keys amid signals");
  }
  {
    TmuxTerminal terminal(80, 25, GameFiles());
    ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
    const pid_t pid = terminal.ProgramPid();
    const int endAt = 50 + Below(100);
    for (int i = 0; i < 200; ++i) {
      if (i % 20 == 0) terminal.Resize(i % 40 == 0 ? 60 : 90, 25);
      kill(pid, i == endAt ? SIGTERM : SIGWINCH);
    }
    ASSERT_EQ(terminal.WaitForExit(), 128 + SIGTERM) << terminal.Describe();
    ExpectGivenBack(terminal, "an end amid a storm");
  }
  RecordProperty("signals", 400);
}

}  // namespace
