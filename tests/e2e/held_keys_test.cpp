// Held keys over a slow link: the built program on a pseudo-terminal whose
// other end reads the frames slowly, with 1,000 arrow keys typed ahead at
// once. The terminal's buffer holds them all, so the program's reads end
// inside sequences while the frames for the keys before take longer than
// the escape delay. The program must neither end (a lone ESC) nor launch (a
// stray "D" of a Left), and the menu must end where the keys say.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "match/match_settings.h"
#include "pty_session.h"
#include "screens/main_screen.h"
#include "support/seeded_random.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"
#include "support/terminal_answers.h"
#include "support/vt_screen.h"
#include "tmux_terminal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The menu as the keys leave it, played by the menu's own rules.
struct Menu {
  int item = kPlayersItem;
  int players = 2, episode = 1, level = 1, skill = 1;
  bool monstersOff = false;

  void Press(char key) {
    const int step = key == 'C' ? 1 : key == 'D' ? -1 : 0;
    if (key == 'B' && item < kNameItem) ++item;
    if (key == 'A' && item > kPlayersItem) --item;
    if (step == 0) return;
    const auto bounded = [step](int& value, int low, int high) {
      value = std::min(high, std::max(low, value + step));
    };
    if (item == kPlayersItem) bounded(players, kFewestPlayers, kMostPlayersOffered);
    if (item == kEpisodeItem) {
      bounded(episode, 1, 3);
      level = 1;
    }
    if (item == kLevelItem) bounded(level, 1, episode == 1 ? 8 : 11);
    if (item == kSkillItem) bounded(skill, 1, 4);
    if (item == kMonstersItem) monstersOff = step > 0;
  }
};

std::string RowText(const VtScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.Columns(); ++column) {
    const char32_t glyph = screen.At(column, row).glyph;
    text += glyph < 0x80 ? static_cast<char>(glyph) : '?';
  }
  return text;
}

void RunHeldKeys(const TempGameDir& dir, const char* program, std::string& figures) {
  // Up and Down anywhere, Left and Right on the items they change (on the
  // name they would open its editor).
  SeededRandom random(16);
  Menu expected;
  std::string keys;
  for (int i = 0; i < 1000; ++i) {
    const char* choices = expected.item <= kMonstersItem ? "ABCD" : "AB";
    const char key = choices[random.Below(expected.item <= kMonstersItem ? 4 : 2)];
    expected.Press(key);
    keys += std::string("\x1b[") + key;
  }

  PtyProgram run(dir.Path(), program);
  ASSERT_TRUE(run.Started());
  run.Read(4096, std::chrono::milliseconds(0), std::chrono::milliseconds(1500));
  ASSERT_NE(run.Output().find("F10 GO!"), std::string::npos) << "no menu";
  const std::size_t firstFrame = run.Output().size();

  const Clock::time_point typed = Clock::now();
  run.Type(keys);
  // About 16 KB a second: the frames for the keys of one read take much
  // longer than the escape delay to go out.
  run.Read(16, std::chrono::milliseconds(1), std::chrono::milliseconds(1000));
  const auto perKey = std::chrono::duration<double, std::milli>(run.LastOutput() - typed) / 1000;
  const std::size_t burstBytes = run.Output().size() - firstFrame;
  ASSERT_TRUE(run.Running()) << "the program ended during the keys";
  figures = "1000 keys typed ahead: " + std::to_string(burstBytes) + " bytes, " +
            std::to_string(perKey.count()) + " ms a key\n";

  VtScreen shown(80, 25);
  shown.Play(run.Output());
  const int row = ItemRow[static_cast<std::size_t>(expected.item)];
  const int column = expected.item == kNameItem ? 49 : 57;
  EXPECT_EQ(VtScreen::PcColour(shown.At(column, row).back), 5)
      << "item " << expected.item << " not highlighted:\n"
      << RowText(shown, row);

  run.Type("\x1b[21~");  // F10: a dry run prints what it would start
  run.Read(4096, std::chrono::milliseconds(0), std::chrono::milliseconds(3000));
  EXPECT_EQ(run.WaitForExit(), 0);
  const std::string& output = run.Output();
  const std::string line = "/v" + std::to_string(expected.episode) + " /l" +
                           std::to_string(expected.level) + " /s" + std::to_string(expected.skill) +
                           (expected.monstersOff ? " /m" : "");
  EXPECT_NE(output.find(line), std::string::npos) << "expected " << line << " in:\n"
                                                  << output.substr(output.rfind("duke3d"));
  const std::string players = expected.players == 2
                                  ? "duke3d.cfg: no change"
                                  : "+NumberPlayers = " + std::to_string(expected.players);
  EXPECT_NE(output.find(players), std::string::npos) << players;
  EXPECT_TRUE(LauncherRecord(dir).empty()) << "a dry run started the launcher";
}

TEST(HeldKeys, AThousandKeysTypedAheadWhileTheReaderIsSlow) {
  const char* program = e2e::ProgramPath();
  ASSERT_NE(program, nullptr) << "run the end-to-end tests through ctest";
  std::string figures;
  {
    TempGameDir dir;
    dir.WriteFile("duke3d.cfg", SampleGameConfig());
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    WriteStandInLauncher(dir);
    RunHeldKeys(dir, program, figures);
  }
  std::cout << figures;
}

}  // namespace
