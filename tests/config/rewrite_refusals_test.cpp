// What stops F10 before it writes anything, and which file it writes: where
// a symbolic link leads, and never an entry that is no file. A refusal of either file
// leaves both files, and whatever was in the way, exactly as they were, and
// the launcher does not run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "dos/failure.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

// The layout every case starts from: both files in the game directory, and
// a folder `shared` for the targets of links.
class GameDirectory : public ::testing::Test {
 public:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    dir.WriteFile("FSTARTER.INF", "MapPath = \"\"\r\n");
    dir.MakeDirectory("shared");
    WriteStandInLauncher(dir);
    AttachConsoleDevice(&device);
  }

  // Moves `name` to shared/`target` and leaves a link `name` to it in its place.
  void LinkInto(const std::string& name, const std::string& target, bool relative = true) const {
    std::filesystem::rename(dir.Path() + "/" + name, dir.Path() + "/shared/" + target);
    const std::string to = relative ? "shared/" + target : dir.Path() + "/shared/" + target;
    ASSERT_EQ(symlink(to.c_str(), (dir.Path() + "/" + name).c_str()), 0);
  }

  void Chmod(const std::string& name, mode_t mode) const {
    ASSERT_EQ(chmod((dir.Path() + "/" + name).c_str(), mode), 0);
  }

  // Every regular file under the game directory with its contents.
  std::vector<std::pair<std::string, std::string>> Files() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
      if (entry.is_symlink() || !entry.is_regular_file()) continue;
      const std::string name = entry.path().lexically_relative(dir.Path()).string();
      if (name != kLauncherLog) files.emplace_back(name, dir.ReadFile(name));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  TempGameDir dir;
  LaunchWatchingKeys device{keys::kRight, keys::F(10)};
};

struct Refusal {
  const char* name;
  std::function<void(GameDirectory&)> layOut;
  int code;
  std::string line;   // the runtime error line
  std::string words;  // what the line on standard error says
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

const Refusal kRefusals[] = {
    {"CommitInThere", [](GameDirectory& g) { g.dir.WriteFile("commit.in", "good copy"); }, 5,
     "Runtime error 005 at 0003:0010.\r\n", "commit.in is in the way"},
    {"Duke3dInThere", [](GameDirectory& g) { g.dir.WriteFile("duke3d.in", "good copy"); }, 5,
     "Runtime error 005 at 0003:0110.\r\n", "duke3d.in is in the way"},
    {"Duke3dInInCapitals", [](GameDirectory& g) { g.dir.WriteFile("DUKE3D.IN", "good copy"); }, 5,
     "Runtime error 005 at 0003:0110.\r\n", "DUKE3D.IN is in the way"},
    {"Duke3dInAFolder", [](GameDirectory& g) { g.dir.MakeDirectory("Duke3D.In"); }, 5,
     "Runtime error 005 at 0003:0110.\r\n", "Duke3D.In is in the way"},
    // With a link, the temporary file would go beside the link's target.
    {"Duke3dInBesideTheLinksTarget",
     [](GameDirectory& g) {
       g.LinkInto("duke3d.cfg", "DUKE3D.CFG");
       g.dir.WriteFile("shared/duke3d.in", "good copy");
     },
     5, "Runtime error 005 at 0003:0110.\r\n", "shared/duke3d.in is in the way"},
    {"CommitDatReadOnly", [](GameDirectory& g) { g.Chmod("commit.dat", 0444); }, 5,
     "Runtime error 005 at 0003:0020.\r\n", "commit.dat: it is read-only"},
    {"Duke3dCfgReadOnly", [](GameDirectory& g) { g.Chmod("duke3d.cfg", 0444); }, 5,
     "Runtime error 005 at 0003:0120.\r\n", "duke3d.cfg: it is read-only"},
    {"Duke3dCfgReadableByItsOwnerOnly", [](GameDirectory& g) { g.Chmod("duke3d.cfg", 0400); }, 5,
     "Runtime error 005 at 0003:0120.\r\n", "duke3d.cfg: it is read-only"},
    // Write bits, but not for this user: the test asks commit.dat first.
    {"Duke3dCfgThisUserMayNotWrite",
     [](GameDirectory& g) { g.device.FailOnLaunch(FileOp::Access, EACCES, 1); }, 5,
     "Runtime error 005 at 0003:0120.\r\n", "duke3d.cfg: it is read-only"},
    {"LinkToAReadOnlyCommitDat",
     [](GameDirectory& g) {
       g.LinkInto("commit.dat", "COMMIT.DAT");
       g.Chmod("shared/COMMIT.DAT", 0444);
     },
     5, "Runtime error 005 at 0003:0020.\r\n", "COMMIT.DAT: it is read-only"},
    // A link that leads nowhere is the missing file, or a path that cannot be
    // followed, as it always was.
    {"DanglingLink",
     [](GameDirectory& g) {
       std::filesystem::remove(g.dir.Path() + "/commit.dat");
       ASSERT_EQ(symlink("shared/gone.dat", (g.dir.Path() + "/commit.dat").c_str()), 0);
     },
     2, "Runtime error 002 at 0003:0020.\r\n", "No such file"},
    {"LinkLoop",
     [](GameDirectory& g) {
       std::filesystem::remove(g.dir.Path() + "/commit.dat");
       ASSERT_EQ(symlink("commit.dat", (g.dir.Path() + "/commit.dat").c_str()), 0);
     },
     3, "Runtime error 003 at 0003:0020.\r\n", "symbolic links"},
};

class RewriteRefusal : public GameDirectory, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RewriteRefusal, TouchesNeitherFile) {
  GetParam().layOut(*this);
  const auto before = Files();
  EXPECT_EQ(RunFstarter(), GetParam().code);
  EXPECT_EQ(dir.streams.output, GetParam().line);
  EXPECT_NE(dir.streams.error.find(GetParam().words), std::string::npos) << dir.streams.error;
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(LauncherRecord(dir).empty());
  EXPECT_TRUE(device.events.empty());  // the terminal was never handed over
}

INSTANTIATE_TEST_SUITE_P(EachRefusal, RewriteRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A configuration reached through a link is rewritten where the link leads;
// the link stays a link to it, and no temporary file is left in either folder.
TEST_F(GameDirectory, LinkedFilesAreRewrittenWhereTheyLie) {
  LinkInto("commit.dat", "COMMIT.DAT");  // relative
  LinkInto("duke3d.cfg", "real.cfg", false);
  ASSERT_EQ(symlink("real.cfg", (dir.Path() + "/shared/chain.cfg").c_str()), 0);
  std::filesystem::remove(dir.Path() + "/duke3d.cfg");
  ASSERT_EQ(symlink("shared/chain.cfg", (dir.Path() + "/duke3d.cfg").c_str()), 0);

  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_FALSE(LauncherRecord(dir).empty());
  EXPECT_EQ(std::filesystem::read_symlink(dir.Path() + "/commit.dat"), "shared/COMMIT.DAT");
  EXPECT_EQ(std::filesystem::read_symlink(dir.Path() + "/duke3d.cfg"), "shared/chain.cfg");
  EXPECT_EQ(std::filesystem::read_symlink(dir.Path() + "/shared/chain.cfg"), "real.cfg");
  EXPECT_NE(dir.ReadFile("shared/COMMIT.DAT").find("NUMPLAYERS = 3\r\n"), std::string::npos);
  EXPECT_NE(dir.ReadFile("shared/real.cfg").find("NumberPlayers = 3\r\n"), std::string::npos);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    names.push_back(entry.path().lexically_relative(dir.Path()).string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "COMMIT.EXE", "FSTARTER.INF", "commit.dat", "duke3d.cfg", "launcher.log",
                       "shared", "shared/COMMIT.DAT", "shared/chain.cfg", "shared/real.cfg"}));
}

// A folder of the exact name does not hide the launcher's COMMIT.DAT.
TEST_F(GameDirectory, AFolderOfTheExactNameDoesNotHideTheFile) {
  std::filesystem::rename(dir.Path() + "/commit.dat", dir.Path() + "/COMMIT.DAT");
  dir.MakeDirectory("commit.dat");
  EXPECT_EQ(RunFstarter(), 0) << dir.streams.error;
  EXPECT_NE(dir.ReadFile("COMMIT.DAT").find("NUMPLAYERS = 3\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/commit.dat"));
}

}  // namespace
