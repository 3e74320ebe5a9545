// The program's settings file: reading MapPath, and creating the file.
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include "app/run_fstarter.h"
#include "dos/failure.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

const std::string kCreatedFile =
    "# FragStarter v1.12 configuration file\r\n"
    "MapPath = \"\"\r\n";

struct MapPathCase {
  std::string file;
  std::string mapPath;
};

void PrintTo(const MapPathCase& c, std::ostream* out) {
  *out << c.mapPath;
}

class MapPathReading : public ::testing::TestWithParam<MapPathCase> {};

TEST_P(MapPathReading, ValueAsRead) {
  TempGameDir dir;
  dir.WriteFile("fstarter.inf", GetParam().file);
  ASSERT_TRUE(SettingsFileExists());
  LoadSettingsFile();
  EXPECT_EQ(MatchSettings.MapPath, GetParam().mapPath) << GetParam().file;
  EXPECT_EQ(dir.ReadFile("fstarter.inf"), GetParam().file);  // never changed
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapPathReading,
    ::testing::Values(MapPathCase{kCreatedFile, ""}, MapPathCase{"", ""},
                      MapPathCase{"# FragStarter v1.12 configuration file\r\n", ""},
                      MapPathCase{"MapPath = \"maps\"\r\n", "maps/"},
                      MapPathCase{"MAPPATH = \"maps/\"\n", "maps/"},
                      MapPathCase{"mApPaTh \"x\"", "x/"},
                      MapPathCase{"MapPath = \"abcdefghijk\"", "abcdefghijk/"},
                      MapPathCase{"MapPath = \"abcdefghijkl\"", "abcdefghijkl"},
                      MapPathCase{"MapPath = \"abcdefghijklmnopqrst\"", "abcdefghijkl"},
                      MapPathCase{"MapPath = \"a/b\"", "a/b"},
                      MapPathCase{"MapPath = \"MAPS\\\"", "MAPS\\"},
                      MapPathCase{"MapPath= \"maps\"", ""}, MapPathCase{" MapPath = \"maps\"", ""},
                      MapPathCase{"MapPath = \"a\"\r\nMapPath = \"\"\r\n", ""},
                      MapPathCase{"MapPath = \"a\"\r\nMapPath = \"b\r\n", ""},
                      MapPathCase{"MapPath = \"\x8e\x99\"", "\x8e\x99/"},
                      MapPathCase{"MapPath = \"a\"\x1aMapPath = \"b\"", "a/"},
                      // A NUL ends the value, as it ends the name the system is given.
                      MapPathCase{std::string("MapPath = \"maps\0x\"", 18), "maps/"},
                      MapPathCase{std::string("MapPath = \"maps/\0\"", 18), "maps/"},
                      MapPathCase{std::string("MapPath = \"\0maps\"", 17), ""}));

TEST(SettingsFile, OutsideAGameDirectoryItIsCreatedAndTheProgramStops) {
  TempGameDir dir;
  ScriptedKeys device;
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_EQ(dir.ReadFile("FSTARTER.INF"), kCreatedFile);
  EXPECT_EQ(device.KeysRead(), 0u);
  EXPECT_EQ(ScreenText(1, 1, 59), "FragStart'er MUST be run from the Duke Nuke'em 3D directory");
  EXPECT_EQ(device.ClosingText(),
            "FragStart'er MUST be run from the Duke Nuke'em 3D directory\r\n");
  EXPECT_TRUE(ScreenMemory.CursorVisible());
}

TEST(SettingsFile, ADirectoryOfThatNameIsAReadError) {
  TempGameDir dir;
  dir.MakeDirectory("FStarter.inf");
  dir.WriteFile("duke3d.cfg", "");
  ScriptedKeys device;
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 5);
  EXPECT_EQ(dir.streams.output, "Runtime error 005 at 0001:0010.\r\n");
  EXPECT_EQ(dir.streams.error, "fstarter: cannot read FStarter.inf: Is a directory\n");
  EXPECT_TRUE(device.Closed());
  EXPECT_EQ(device.ClosingText(), "");
}

TEST(SettingsFile, FailuresOfEachStepGiveTheirCodeAndPlace) {
  struct Case {
    FileOp op;
    int err;
    bool fileThere;
    std::string line;
  };
  const std::vector<Case> cases = {
      {FileOp::Open, EMFILE, true, "Runtime error 004 at 0001:0010.\r\n"},
      // An unreadable file (as after chmod 0, which root would read anyway).
      {FileOp::Open, EACCES, true, "Runtime error 005 at 0001:0010.\r\n"},
      {FileOp::Read, EIO, true, "Runtime error 162 at 0001:0020.\r\n"},
      {FileOp::Create, EROFS, false, "Runtime error 150 at 0001:0040.\r\n"},
      {FileOp::Write, ENOSPC, false, "Runtime error 101 at 0001:0050.\r\n"},
      {FileOp::Close, EIO, false, "Runtime error 101 at 0001:0060.\r\n"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.WriteFile("duke3d.cfg", "");
    if (c.fileThere) dir.WriteFile("FSTARTER.INF", kCreatedFile);
    InjectFault(c.op, c.err);
    ScriptedKeys device;
    AttachConsoleDevice(&device);
    const int status = RunFstarter();
    EXPECT_EQ(dir.streams.output, c.line);
    EXPECT_EQ(status, std::stoi(c.line.substr(14, 3)));
    EXPECT_EQ(device.KeysRead(), 0u) << "nothing drawn, no key read";
  }
}

// The file is created whole or not at all: a failure at any step of the
// first run leaves no FSTARTER.INF (an empty one would be taken by every
// later run) and no temporary file, and the next run creates it in full.
TEST(SettingsFile, AFailedCreationLeavesNothingAndTheNextRunCreatesIt) {
  struct Case {
    FileOp op;
    int err;
    int skip;
    std::string line;
  };
  const std::vector<Case> cases = {
      {FileOp::Write, ENOSPC, 0, "Runtime error 101 at 0001:0050.\r\n"},
      // A full disk that shows only when the data reach it.
      {FileOp::Sync, ENOSPC, 0, "Runtime error 101 at 0001:0050.\r\n"},
      {FileOp::Close, EIO, 0, "Runtime error 101 at 0001:0060.\r\n"},
      {FileOp::Rename, EIO, 0, "Runtime error 101 at 0001:0070.\r\n"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.WriteFile("duke3d.cfg", "");
    {
      InjectFault(c.op, c.err, c.skip);
      ScriptedKeys device;
      AttachConsoleDevice(&device);
      EXPECT_EQ(RunFstarter(), 101);
      EXPECT_EQ(dir.streams.output, c.line);
    }
    EXPECT_FALSE(dir.Exists("FSTARTER.INF")) << c.line;
    EXPECT_FALSE(dir.Exists("FSTARTER.$$$")) << c.line;
    ClearInjectedFaults();
    ScriptedKeys device{keys::kEscape};
    AttachConsoleDevice(&device);
    EXPECT_EQ(RunFstarter(), 0);
    EXPECT_EQ(dir.ReadFile("FSTARTER.INF"), kCreatedFile) << c.line;
  }
}

// The creation shares the launch's rewrites' way out of a failure: once
// the rename is done the file stands whole, though the failing flush of the
// folder still ends the run; a temporary file that cannot be removed is named.
TEST(SettingsFile, AFailureAfterTheRenameKeepsTheFileAndALeftOverIsNamed) {
  {
    TempGameDir dir;
    dir.WriteFile("duke3d.cfg", "");
    InjectFault(FileOp::Sync, EIO, 1);  // the folder's, after the file's
    ScriptedKeys device;
    AttachConsoleDevice(&device);
    EXPECT_EQ(RunFstarter(), 101);
    EXPECT_EQ(dir.streams.output, "Runtime error 101 at 0001:0070.\r\n");
    EXPECT_EQ(dir.ReadFile("FSTARTER.INF"), kCreatedFile);
    EXPECT_FALSE(dir.Exists("FSTARTER.$$$"));
  }
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", "");
  InjectFault(FileOp::Write, ENOSPC);
  InjectFault(FileOp::Remove, EPERM, 1);  // the second: the first clears a left-over
  ScriptedKeys device;
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 101);
  EXPECT_EQ(dir.streams.output, "Runtime error 101 at 0001:0050.\r\n");
  EXPECT_NE(dir.streams.error.find("FSTARTER.$$$ could not be removed"), std::string::npos)
      << dir.streams.error;
  EXPECT_FALSE(dir.Exists("FSTARTER.INF"));
}

// What a run killed while creating the file leaves holds nothing but the
// same bytes: it is replaced, never in the way.
TEST(SettingsFile, ALeftOverTemporaryFileIsReplaced) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", "");
  dir.WriteFile("FSTARTER.$$$", "# FragStarter");
  ScriptedKeys device{keys::kEscape};
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_EQ(dir.ReadFile("FSTARTER.INF"), kCreatedFile);
  EXPECT_FALSE(dir.Exists("FSTARTER.$$$"));
}

}  // namespace
