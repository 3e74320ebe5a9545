// A real DOS launcher: a tiny MZ program of our own (fixtures/tail_dump.asm)
// named COMMIT.EXE writes the command tail DOS gives it to TAIL.TXT. The
// launch runs it inside DOSBox with no window and no sound. Without nasm or
// DOSBox the test skips, and fails under CI.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run_fstarter.h"
#include "dos/files.h"
#include "dos/program_execution.h"
#include "match/match_settings.h"
#include "support/required_tool.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

std::string DosFixture() {
#ifdef FSTARTER_DOS_FIXTURE
  return FSTARTER_DOS_FIXTURE;
#else
  return {};
#endif
}

// DOSBox as quick as it gets: the fastest CPU, no sound devices.
constexpr const char* kQuietDosBoxConf =
    "[cpu]\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
    "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n";

TEST(DosLaunch, CommandTailReachesTheDosProgram) {
  const std::string fixture = DosFixture();
  if (fixture.empty() || !std::filesystem::exists(fixture)) {
    return MissingTool("nasm (the DOS program of this test is assembled with it)",
                       "scripts/install-deps, Debian package nasm, then configure again");
  }
  if (!OnPath("dosbox"))
    return MissingTool("dosbox", "scripts/install-deps, Debian package dosbox");

  TempGameDir dir;
  // A blank in the game directory's path, as "C:\GAMES\DUKE 3D" might have.
  dir.MakeDirectory("duke 3d");
  std::filesystem::current_path(dir.Path() + "/duke 3d");
  std::filesystem::copy_file(fixture, "COMMIT.EXE");
  std::ofstream("dosbox.conf") << kQuietDosBoxConf;
  std::ofstream("duke3d.cfg", std::ios::binary) << SampleGameConfig("Tester");
  std::ofstream("commit.dat", std::ios::binary) << SampleLauncherConfig();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MatchSettings.SelectedMap = "KILLZONE.MAP";
  LaunchWatchingKeys device{keys::kRight, keys::F(10)};
  AttachConsoleDevice(&device);

  EXPECT_EQ(RunFstarter(), 0);

  const auto tailName = FindEntryIgnoringCase("TAIL.TXT");
  ASSERT_TRUE(tailName.has_value()) << "the DOS program did not run";
  std::ifstream tail(*tailName, std::ios::binary);
  std::stringstream tailText;
  tailText << tail.rdbuf();
  // DOS puts the blank after the program's name in front of the tail.
  EXPECT_EQ(tailText.str(), " /v1 /l8 /s1 /tx /c0 /map KILLZONE.MAP");
  EXPECT_EQ(dir.streams.error, "");
}

}  // namespace
