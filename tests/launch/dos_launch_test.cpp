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
#include <vector>

#include "app/run_fstarter.h"
#include "dos/files.h"
#include "launch/dosbox_command.h"
#include "match/match_settings.h"
#include "support/headless_dosbox.h"
#include "support/map_builder.h"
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

// The game in the current directory: the DOS program as COMMIT.EXE, a quiet
// dosbox.conf, the configuration and an FSTARTER.INF with `mapPath`.
void WriteDosGame(const std::string& fixture, const char* mapPath) {
  std::filesystem::copy_file(fixture, "COMMIT.EXE");
  std::ofstream("dosbox.conf") << kQuietDosBoxConf;
  std::ofstream("duke3d.cfg", std::ios::binary) << SampleGameConfig("Tester");
  std::ofstream("commit.dat", std::ios::binary) << SampleLauncherConfig();
  std::ofstream("FSTARTER.INF", std::ios::binary) << "MapPath = \"" << mapPath << "\"\r\n";
}

// A game directory, the MapPath of its FSTARTER.INF with the folder it names,
// the chosen map, and the tail the DOS program gets.
struct DosLaunchCase {
  const char* gameDirectory;
  const char* mapPath;
  const char* mapFolder;  // made in the game directory when not empty
  const char* selectedMap;
  const char* tail;
};

TEST(DosLaunch, CommandTailReachesTheDosProgram) {
  const std::string fixture = DosFixture();
  if (!DosFixtureThere(fixture) || !DosBoxThere()) return;

  // DOS puts the blank after the program's name in front of the tail; the map
  // is named by a DOS path on drive C, the game directory.
  const std::vector<DosLaunchCase> cases = {
      // A blank in the game directory's path, as "C:\GAMES\DUKE 3D" might have.
      {"duke 3d", "", "", "KILLZONE.MAP", " /v1 /l8 /s1 /tx /c0 /map KILLZONE.MAP"},
      // DOSBox runs its commands as a batch file, where % is special.
      {"100% duke", "MAPS", "maps", "50%.MAP", " /v1 /l8 /s1 /tx /c0 /map maps\\50%.MAP"},
      {"duke%PATH%", "Maps/Dm/", "maps/dm", "%PATH%.MAP",
       " /v1 /l8 /s1 /tx /c0 /map maps\\dm\\%PATH%.MAP"},
  };
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const DosLaunchCase& c : cases) {
    TempGameDir dir;
    dir.MakeDirectory(c.gameDirectory);
    std::filesystem::current_path(dir.Path() + "/" + c.gameDirectory);
    WriteDosGame(fixture, c.mapPath);
    if (*c.mapFolder != '\0') {
      std::filesystem::create_directories(c.mapFolder);
      std::ofstream(std::string(c.mapFolder) + "/" + c.selectedMap) << MapForEveryMatch();
    } else {
      std::ofstream(c.selectedMap) << MapForEveryMatch();
    }
    MatchSettings.SelectedMap = c.selectedMap;
    LaunchWatchingKeys device{keys::kRight, keys::F(10)};
    AttachConsoleDevice(&device);

    EXPECT_EQ(RunFstarter(), 0) << c.gameDirectory;

    const auto tailName = FindEntryIgnoringCase("TAIL.TXT");
    if (!tailName.has_value()) {
      ADD_FAILURE() << "the DOS program did not run in " << c.gameDirectory;
      continue;
    }
    std::ifstream tail(*tailName, std::ios::binary);
    std::stringstream tailText;
    tailText << tail.rdbuf();
    EXPECT_EQ(tailText.str(), c.tail) << c.gameDirectory;
    EXPECT_EQ(dir.streams.error, "") << c.gameDirectory;
  }
}

// The installed DOSBox 0.74 mounts a game directory of the longest path it
// is given and runs the launcher; the next length, which it would abort on,
// is refused without starting it. Either side failing means the limit is
// not this DOSBox's.
TEST(DosLaunch, TheLongestPathClassicDosBoxMountsRunsAndTheNextIsRefused) {
  const std::string fixture = DosFixture();
  if (!DosFixtureThere(fixture) || !DosBoxThere()) return;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const std::size_t length : {kClassicDosBoxLongestMount, kClassicDosBoxLongestMount + 1}) {
    TempGameDir dir;
    const std::string top = std::filesystem::canonical(dir.Path()).string();
    const std::string game = top + "/" + std::string(length - top.size() - 1, 'g');
    std::filesystem::create_directory(game);
    std::filesystem::current_path(game);
    WriteDosGame(fixture, "");
    LaunchWatchingKeys device{keys::F(10)};
    AttachConsoleDevice(&device);

    const int status = RunFstarter();

    const bool fits = length == kClassicDosBoxLongestMount;
    EXPECT_EQ(status, fits ? 0 : 3) << length << ": " << dir.streams.error;
    EXPECT_EQ(FindEntryIgnoringCase("TAIL.TXT").has_value(), fits) << length;
  }
}

}  // namespace
