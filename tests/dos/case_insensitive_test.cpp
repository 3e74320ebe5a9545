// A file system that ignores letter case (APFS as macOS formats it, FAT):
// the look-up finds DUKE3D.CFG under duke3d.cfg at once, and the rewrite must
// still rename onto the name the file has on the disk. The file system is
// simulated at the look-up's seam (dos/entry_lookup.h), as no such file
// system can be mounted here; a real second hard link stands for the one
// case where a name in other letters is a different entry of the same file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_rewriter.h"
#include "dos/dos_names.h"
#include "dos/entry_lookup.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/temp_game_dir.h"

namespace {

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Where case counts the stored name costs one look-up and no listing (the
// armed listing fault stays armed); only where case is ignored is the
// directory read.
TEST(StoredPath, IsTheNameTheDirectoryHolds) {
  struct Case {
    const char* what;
    bool ignoringCase;
    std::vector<std::string> files;
    std::string asked;
    std::string stored;
    bool listed;
  };
  const std::vector<Case> cases = {
      {"capitals on disk", true, {"DUKE3D.CFG"}, "duke3d.cfg", "DUKE3D.CFG", true},
      {"mixed case on disk", true, {"Duke3D.Cfg"}, "DUKE3D.CFG", "Duke3D.Cfg", true},
      {"stored as asked", true, {"duke3d.cfg"}, "duke3d.cfg", "duke3d.cfg", true},
      {"in a folder", true, {"shared/COMMIT.DAT"}, "shared/commit.dat", "shared/COMMIT.DAT", true},
      {"no letters to fold", true, {"1234.567"}, "1234.567", "1234.567", false},
      {"case counts", false, {"DUKE3D.CFG", "duke3d.cfg"}, "duke3d.cfg", "duke3d.cfg", false},
      {"missing", true, {"other.cfg"}, "duke3d.cfg", "duke3d.cfg", false},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.MakeDirectory("shared");
    for (const std::string& file : c.files) dir.WriteFile(file, "");
    SimulateCaseInsensitiveLookUp(c.ignoringCase);
    InjectFault(FileOp::ListDirectory, EIO);
    StoredPath(c.asked);
    EXPECT_EQ(ArmedFaultCount(), c.listed ? 0u : 1u) << c.what;
    ClearInjectedFaults();
    EXPECT_EQ(StoredPath(c.asked), c.stored) << c.what;
  }
}

// Two hard links that differ in case are two names where case counts: the
// one asked for is kept, though the other leads to the same file.
TEST(StoredPath, AHardLinkInOtherLettersIsNotAFoldedName) {
  TempGameDir dir;
  dir.WriteFile("DUKE3D.CFG", "");
  ASSERT_EQ(link("DUKE3D.CFG", "duke3d.cfg"), 0);
  EXPECT_EQ(StoredPath("duke3d.cfg"), "duke3d.cfg");
  EXPECT_EQ(StoredPath("DUKE3D.CFG"), "DUKE3D.CFG");
}

// The fault itself: the rename onto the name asked for would have given the
// file a name in small letters. Both files of a launch, through the
// rewriters the launch uses, one in capitals and one in mixed case. (Links
// are left out: the kernel follows them without asking the seam.)
TEST(CaseInsensitiveFileSystem, TheRewrittenFilesKeepTheirNames) {
  TempGameDir dir;
  dir.WriteFile("COMMIT.DAT", "NUMPLAYERS = 2\r\n");
  dir.WriteFile("Duke3D.Cfg", SampleGameConfig("Old"));
  SimulateCaseInsensitiveLookUp(true);
  SetStartValues();
  MatchSettings.OptionValue[kPlayersItem] = 4;
  MatchSettings.PlayerName = "Duke";
  WriteLauncherConfig();
  WriteGameConfig();
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"COMMIT.DAT", "Duke3D.Cfg"}));
  EXPECT_EQ(dir.ReadFile("COMMIT.DAT"), "NUMPLAYERS = 4\r\n");
  EXPECT_NE(dir.ReadFile("Duke3D.Cfg").find("PlayerName = \"Duke\""), std::string::npos);
}

}  // namespace
