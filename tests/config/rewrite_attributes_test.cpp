// A rewrite keeps what the file carries beside its permission bits: its
// access list (ACL) and its user attributes, set and read back with the
// system's own tools (setfacl, getfacl, setfattr, getfattr). Where the file
// system refuses them the rewrite goes on with the bits alone and says
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "config/config_rewriter.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/required_tool.h"
#include "support/temp_game_dir.h"

namespace {

struct CommandRun {
  bool succeeded;
  std::string output;  // standard output and standard error
};

CommandRun RunShell(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {false, "popen failed"};
  std::string output;
  char buffer[512];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  return {pclose(pipe) == 0, output};
}

// The access list and the user attributes of a file in the current
// directory, as the tools print them; values in hex, so that bytes of any
// value compare.
std::string Carried(const std::string& name) {
  return RunShell("getfacl --omit-header -- " + name).output +
         RunShell("getfattr -d -e hex -m '^user\\.' -- " + name).output;
}

mode_t ModeOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
  return info.st_mode & 07777;
}

class RewriteAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kLinuxTests) {
      return NotHere("access lists and user attributes",
                     "the rewrite carries them on Linux only; FSTARTER_LINUX_TESTS is off");
    }
    for (const char* tool : {"setfacl", "getfacl", "setfattr", "getfattr"}) {
      if (!OnPath(tool)) {
        return MissingTool(tool, "scripts/install-deps, Debian packages acl and attr");
      }
    }
    SetStartValues();
    dir.WriteFile("DUKE3D.CFG", "NumberPlayers = 8\r\n");
    ASSERT_EQ(chmod("DUKE3D.CFG", 0640), 0);
    const CommandRun probe =
        RunShell("setfacl -m u:nobody:r -- DUKE3D.CFG && setfacl -b DUKE3D.CFG");
    if (!probe.succeeded) {
      return MissingTool("ACLs on the file system of " + dir.Path() + " (" + probe.output + ")",
                         "run the tests with TMPDIR on ext4, or tmpfs of Linux 5.x or later");
    }
  }
  TempGameDir dir;
};

struct CarriedCase {
  const char* name;
  std::string setUp;  // commands run in the game directory
};

void PrintTo(const CarriedCase& c, std::ostream* os) {
  *os << c.name;
}

class CarriedAcrossTheRewrite : public RewriteAttributes,
                                public ::testing::WithParamInterface<CarriedCase> {};

// With an access list the mode's group bits are its mask: a new file with
// the bits alone would give the owning group what the named entries have.
TEST_P(CarriedAcrossTheRewrite, AsTheOldFileHadIt) {
  ASSERT_TRUE(RunShell(GetParam().setUp).succeeded) << GetParam().setUp;
  const std::string before = Carried("DUKE3D.CFG");
  const mode_t mode = ModeOf("DUKE3D.CFG");

  WriteGameConfig();

  EXPECT_EQ(dir.ReadFile("DUKE3D.CFG"), "NumberPlayers = 2\r\n");
  EXPECT_EQ(Carried("DUKE3D.CFG"), before);
  EXPECT_EQ(ModeOf("DUKE3D.CFG"), mode) << std::oct << mode;
  EXPECT_EQ(dir.streams.error, "");
}

const std::string kLongValue = "0x" + std::string(3000, 'a');  // 1,500 bytes

INSTANTIATE_TEST_SUITE_P(
    Table, CarriedAcrossTheRewrite,
    ::testing::Values(
        CarriedCase{"NamedUserAndGroup", "setfacl -m u:nobody:rw-,g:nogroup:r-- DUKE3D.CFG"},
        CarriedCase{"MaskNarrowerThanAnEntry", "setfacl -m u:nobody:rwx,m::r-- DUKE3D.CFG"},
        CarriedCase{"UserAttributesOfAnyBytes",
                    "setfattr -n user.origin -v 'LAN party' DUKE3D.CFG && "
                    "setfattr -n user.blob -v 0x00ff0000 DUKE3D.CFG && "
                    "setfattr -n user.empty DUKE3D.CFG && "
                    "setfattr -n user.long -v " +
                        kLongValue + " DUKE3D.CFG"},
        CarriedCase{"AccessListAndAttributesTogether",
                    "setfacl -m u:nobody:r-- DUKE3D.CFG && "
                    "setfattr -n user.origin -v x DUKE3D.CFG"},
        // The temporary file would inherit the folder's default list; the
        // old file had none, and neither has the new one.
        CarriedCase{"NoListWhereTheFolderHasADefault", "setfacl -d -m u:nobody:rwx ."}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A file system without access lists, or one that will not let this user set
// them: the rewrite goes on with the permission bits, as it did before there
// were lists to keep, and nothing is said.
TEST_F(RewriteAttributes, RefusedTheRewriteKeepsTheBitsAndSaysNothing) {
  for (const int refusal : {ENOTSUP, EOPNOTSUPP, EPERM}) {
    dir.WriteFile("DUKE3D.CFG", "NumberPlayers = 8\r\n");
    ASSERT_TRUE(RunShell("setfacl -m u:nobody:rw- DUKE3D.CFG").succeeded);
    InjectFault(FileOp::Attributes, refusal);

    WriteGameConfig();

    EXPECT_EQ(dir.ReadFile("DUKE3D.CFG"), "NumberPlayers = 2\r\n") << refusal;
    EXPECT_EQ(ModeOf("DUKE3D.CFG"), 0660u) << refusal;  // the mask, as the bits showed it
    EXPECT_EQ(RunShell("getfacl --skip-base DUKE3D.CFG").output, "") << refusal;
    EXPECT_EQ(dir.streams.error, "") << refusal;
    EXPECT_EQ(ArmedFaultCount(), 0u) << refusal;
  }
}

}  // namespace
