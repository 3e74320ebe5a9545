// A file operation of the rewrite fails, in turn, with an error it really
// gives: the file being rewritten stays byte for byte as it was, no
// temporary file is left, the runtime error line names the step, and the
// launcher does not run.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/run_fstarter.h"
#include "console/screen_memory.h"
#include "dos/failure.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

enum ConfigFile { kCommitDat, kDuke3dCfg };

struct FaultCase {
  const char* name;
  FileOp op;
  int err;
  int skip;  // calls of `op` since the launch key that succeed first
  ConfigFile failing;
  int code;
  std::uint16_t offset;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

// After the launch key the operations come in this order, commit.dat first:
// open commit.dat, create commit.in, read commit.dat (twice: its bytes, then
// the end), write commit.in, set its permissions, close commit.dat, sync and
// close commit.in, rename, sync the directory; then the same for duke3d.cfg.
const FaultCase kFaultCases[] = {
    {"OpenNoHandleFree", FileOp::Open, EMFILE, 0, kCommitDat, 4, 0x0020},
    {"OpenRefused", FileOp::Open, EACCES, 1, kDuke3dCfg, 5, 0x0120},
    {"CreateDirectoryFull", FileOp::Create, ENOSPC, 0, kCommitDat, 101, 0x0030},
    {"CreateDirectoryReadOnly", FileOp::Create, EACCES, 1, kDuke3dCfg, 5, 0x0130},
    {"ReadDeviceFailure", FileOp::Read, EIO, 2, kDuke3dCfg, 162, 0x0140},
    {"WriteDiskFull", FileOp::Write, ENOSPC, 0, kCommitDat, 101, 0x0050},
    {"WriteQuotaExceeded", FileOp::Write, EDQUOT, 1, kDuke3dCfg, 101, 0x0150},
    {"PermissionsRefused", FileOp::Chmod, EPERM, 0, kCommitDat, 5, 0x0060},
    // A refusal of the access list is no failure (rewrite_attributes_test.cpp); this is.
    {"AttributesDiskFailure", FileOp::Attributes, EIO, 1, kDuke3dCfg, 101, 0x0160},
    {"CloseOfTheOldFile", FileOp::Close, EIO, 2, kDuke3dCfg, 162, 0x0170},
    {"SyncDiskFailure", FileOp::Sync, EIO, 0, kCommitDat, 101, 0x0080},
    {"SyncDiskFull", FileOp::Sync, ENOSPC, 2, kDuke3dCfg, 101, 0x0180},
    {"CloseQuotaExceeded", FileOp::Close, EDQUOT, 1, kCommitDat, 101, 0x0090},
    {"CloseDiskFailure", FileOp::Close, EIO, 3, kDuke3dCfg, 101, 0x0190},
    {"RenameRefused", FileOp::Rename, EACCES, 0, kCommitDat, 5, 0x00A0},
    {"RenameBusy", FileOp::Rename, EBUSY, 1, kDuke3dCfg, 5, 0x01A0},
};

class RewriteFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    WriteStandInLauncher(dir);
    AttachConsoleDevice(&device);
  }
  TempGameDir dir;
  LaunchWatchingKeys device{keys::kRight, keys::F(10)};
};

TEST_P(RewriteFault, LeavesTheFileWholeAndDoesNotLaunch) {
  const FaultCase& fault = GetParam();
  device.FailOnLaunch(fault.op, fault.err, fault.skip);
  const std::string oldCommit = dir.ReadFile("commit.dat");
  const std::string oldDuke = dir.ReadFile("duke3d.cfg");

  EXPECT_EQ(RunFstarter(), fault.code);

  EXPECT_EQ(dir.streams.output, RuntimeErrorLine(fault.code, {0x0003, fault.offset}));
  EXPECT_EQ(dir.streams.error.rfind("fstarter: ", 0), 0u) << dir.streams.error;
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), oldDuke);
  if (fault.failing == kCommitDat) {
    EXPECT_EQ(dir.ReadFile("commit.dat"), oldCommit);
  } else {  // commit.dat is rewritten first and stays rewritten
    EXPECT_NE(dir.ReadFile("commit.dat").find("NUMPLAYERS = 3\r\n"), std::string::npos);
  }
  EXPECT_FALSE(dir.Exists("commit.in"));
  EXPECT_FALSE(dir.Exists("duke3d.in"));
  EXPECT_TRUE(LauncherRecord(dir).empty());
  EXPECT_TRUE(device.events.empty());  // the terminal was never handed over
  EXPECT_FALSE(ScreenMemory.CursorVisible());
  EXPECT_NE(ScreenText(2).find("No. of Players"), std::string::npos);  // the menu still stands
}

INSTANTIATE_TEST_SUITE_P(EachStep, RewriteFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

class RewriteFaultEdge : public RewriteFault {};

// Once the rename is done the file holds its new contents whole; a failing
// sync of the directory is still reported, and the launch does not go on.
TEST_F(RewriteFaultEdge, DirectorySyncFailureKeepsTheNewFile) {
  device.FailOnLaunch(FileOp::Sync, EIO, 1);
  const std::string oldDuke = dir.ReadFile("duke3d.cfg");
  EXPECT_EQ(RunFstarter(), 101);
  EXPECT_EQ(dir.streams.output, "Runtime error 101 at 0003:00B0.\r\n");
  // The words say what failed, and no clean-up of a temporary file already
  // renamed into place.
  EXPECT_EQ(dir.streams.error, "fstarter: cannot write the game directory: Input/output error\n");
  EXPECT_NE(dir.ReadFile("commit.dat").find("NUMPLAYERS = 3\r\n"), std::string::npos);
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), oldDuke);
  EXPECT_FALSE(dir.Exists("commit.in"));
  EXPECT_TRUE(LauncherRecord(dir).empty());
}

// When even the clean-up fails the user is told which file is left over,
// since it blocks every later launch until it is moved away.
TEST_F(RewriteFaultEdge, TemporaryFileThatCannotBeRemovedIsNamed) {
  device.FailOnLaunch(FileOp::Write, ENOSPC);
  device.FailOnLaunch(FileOp::Remove, EPERM);
  const std::string oldCommit = dir.ReadFile("commit.dat");
  EXPECT_EQ(RunFstarter(), 101);
  EXPECT_EQ(dir.streams.output, "Runtime error 101 at 0003:0050.\r\n");
  EXPECT_NE(dir.streams.error.find("commit.in could not be removed"), std::string::npos)
      << dir.streams.error;
  EXPECT_EQ(dir.ReadFile("commit.dat"), oldCommit);
  EXPECT_TRUE(LauncherRecord(dir).empty());
}

}  // namespace
