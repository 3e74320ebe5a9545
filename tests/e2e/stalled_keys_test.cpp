// A link that stalls inside a key's bytes (a segment lost on ssh): the
// built program on a pseudo-terminal gets ESC [ or ESC O, then the rest
// 600 ms later, on each screen. The key is the key: nothing launches (the
// D of Left is F10's code), nothing quits, nothing is typed into a field.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty_session.h"
#include "support/map_builder.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"
#include "tmux_terminal.h"

namespace {

using std::chrono::milliseconds;

constexpr const char* kLeft = "D";
constexpr milliseconds kStall(600);

struct Stalled {
  Stalled() {
    dir.WriteFile("duke3d.cfg", SampleGameConfig());
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    dir.WriteFile("FSTARTER.INF", "MapPath = \"\"\r\n");
    dir.WriteFile("ARENA.MAP", MapForEveryMatch());
    dir.WriteFile("BASE.MAP", MapForEveryMatch());
    WriteStandInLauncher(dir);
  }
  // Reads what the program writes until it is quiet; keys typed meanwhile
  // wait in the terminal's buffer in their order, so only a stall, a lone
  // ESC and the end need it.
  void Settle(PtyProgram& run) const { run.Read(4096, milliseconds(0), milliseconds(300)); }
  // ESC [ now, the rest of the key after the stall.
  void TypeStalled(PtyProgram& run, const std::string& rest, milliseconds stall = kStall) const {
    run.Type("\x1b[");
    std::this_thread::sleep_for(stall);
    run.Type(rest);
    Settle(run);
  }
  TempGameDir dir;
};

TEST(StalledKeys, OnEachScreenAKeyCutByAStallIsTheKey) {
  const char* program = e2e::ProgramPath();
  ASSERT_NE(program, nullptr) << "run the end-to-end tests through ctest";
  Stalled game;
  PtyProgram run(game.dir.Path(), program);
  ASSERT_TRUE(run.Started());
  game.Settle(run);
  ASSERT_NE(run.Output().find("F10 GO!"), std::string::npos) << "no menu";

  // The main menu: Left on the players, after the stall and after more
  // than the second a sequence waits (then it is dropped).
  game.TypeStalled(run, kLeft);
  ASSERT_TRUE(run.Running()) << "the main menu launched or quit";
  game.TypeStalled(run, kLeft, milliseconds(1500));
  ASSERT_TRUE(run.Running()) << "the remains of a cut Left launched";

  // The map picker (F2, ESC O Q): Down moves to the second map, which
  // Enter chooses.
  run.Type("\x1bOQ");
  game.TypeStalled(run, "B");
  ASSERT_TRUE(run.Running()) << "the picker ended the program";
  run.Type("\r");

  // The name editor: down to the name (the last item), Enter, "ab", a cut
  // Left.
  for (int i = 0; i < 20; ++i) run.Type("\x1b[B");
  run.Type("\r");
  run.Type("ab");
  game.TypeStalled(run, kLeft);
  run.Type("\r");
  game.Settle(run);

  // The macro editor (F1), its first macro (F1 again), "xy", a cut Left.
  run.Type("\x1bOP");
  run.Type("\x1bOP");
  run.Type("xy");
  game.TypeStalled(run, kLeft);
  run.Type("\r");
  game.Settle(run);
  run.Type("\x1b");  // a lone ESC leaves the macro editor
  game.Settle(run);
  ASSERT_TRUE(run.Running()) << "an editor ended the program";

  run.Type("\x1b[21~");  // F10: the dry run prints what it would change and run
  run.Read(4096, milliseconds(0), milliseconds(3000));
  EXPECT_EQ(run.WaitForExit(), 0);
  const std::string& output = run.Output();
  EXPECT_NE(output.find("/map BASE.MAP"), std::string::npos) << "Down was not Down";
  EXPECT_NE(output.find("\"ab\""), std::string::npos) << "the name is not ab:\n"
                                                      << output.substr(output.find("duke3d.cfg"));
  EXPECT_NE(output.find("\"xy\""), std::string::npos) << "the macro is not xy";
  EXPECT_TRUE(LauncherRecord(game.dir).empty()) << "a dry run started the launcher";
}

}  // namespace
