// Every file operation of a whole run (start-up, a key, the launch) made to
// fail in turn, at each of its calls, with each error it can really give.
// Whatever fails: the terminal is given back, the exit status and the lines
// on the standard streams agree, and the game's configuration files are
// each complete, old or new, with no temporary file left behind; a created
// FSTARTER.INF is complete or not there.
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "dos/seams.h"
#include "support/map_builder.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

struct OpErrors {
  FileOp op;
  std::vector<int> errors;
};

const std::vector<OpErrors> kRealErrors = {
    {FileOp::Open, {ENOENT, EACCES, EMFILE, ENFILE, ELOOP}},
    {FileOp::Create, {EACCES, ENOSPC, EROFS, EDQUOT, EMFILE}},
    {FileOp::Read, {EIO}},
    {FileOp::Write, {ENOSPC, EDQUOT, EIO, EFBIG}},
    {FileOp::Sync, {EIO, ENOSPC}},
    {FileOp::Close, {EIO, EDQUOT}},
    {FileOp::Rename, {EACCES, EIO, EROFS, EBUSY}},
    {FileOp::Remove, {EACCES}},
    {FileOp::Chmod, {EPERM, EROFS}},
    {FileOp::FindFirst, {EACCES, ENOENT, EMFILE}},
    {FileOp::Stat, {EACCES, EIO}},
    {FileOp::Spawn, {ENOENT, EACCES, ENOEXEC, ENOMEM}},
    {FileOp::Access, {EACCES, EIO}},
    {FileOp::Attributes, {EIO, ENOSPC}},
    {FileOp::MakeFolder, {EACCES, ENOSPC, EROFS}},
    {FileOp::Lock, {EACCES, ENOLCK, EMFILE}},
};

struct GameFiles {
  std::string commitDat;
  std::string duke3dCfg;
};

void LayOut(const TempGameDir& dir, bool withSettingsFile) {
  dir.WriteFile("DUKE3D.CFG", SampleGameConfig("Faulty"));
  dir.WriteFile("COMMIT.DAT", SampleLauncherConfig());
  if (withSettingsFile) dir.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
  dir.MakeDirectory("maps");
  dir.WriteFile("maps/E1.MAP", MapForEveryMatch());
  WriteStandInLauncher(dir);
}

std::vector<KeyPress> Script() {
  return {keys::kRight, keys::F(2), keys::kEnter, keys::F(10)};
}

GameFiles NewContents() {
  TempGameDir dir;
  LayOut(dir, true);
  ScriptedKeys device;
  for (const KeyPress& key : Script()) device.Add(key);
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 0);
  return {dir.ReadFile("COMMIT.DAT"), dir.ReadFile("DUKE3D.CFG")};
}

TEST(FileFaults, EveryOperationFailingAtEveryCallLeavesTheFilesWhole) {
  const GameFiles old = {SampleLauncherConfig(), SampleGameConfig("Faulty")};
  const GameFiles fresh = NewContents();
  const std::regex runtimeLine("Runtime error ([0-9]{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  int faultsTried = 0;
  int filesChecked = 0;
  for (bool withSettingsFile : {true, false}) {
    for (const OpErrors& entry : kRealErrors) {
      for (int err : entry.errors) {
        for (int skip = 0;; ++skip) {
          TempGameDir dir;
          LayOut(dir, withSettingsFile);
          ScriptedKeys device;
          for (const KeyPress& key : Script()) device.Add(key);
          AttachConsoleDevice(&device);
          InjectFault(entry.op, err, skip);
          const int status = RunFstarter();
          if (ArmedFaultCount() != 0) break;  // the run made fewer calls than that
          ++faultsTried;
          const std::string where = "op " + std::to_string(static_cast<int>(entry.op)) + " errno " +
                                    std::to_string(err) + " call " + std::to_string(skip);
          EXPECT_TRUE(device.Closed()) << where;
          std::smatch match;
          if (std::regex_match(dir.streams.output, match, runtimeLine)) {
            EXPECT_EQ(status, std::stoi(match[1])) << where;
            EXPECT_EQ(dir.streams.error.rfind("fstarter: ", 0), 0u) << where;
          } else {
            EXPECT_EQ(dir.streams.output, "") << where;
            // A map the fault made unreadable is named before the launch,
            // which goes on.
            const std::string& error = dir.streams.error;
            const bool started = error.empty() || (error.starts_with("fstarter: warning: ") &&
                                                   error.find('\n') == error.size() - 1);
            EXPECT_TRUE(started ? status == 0 : status != 0) << where << ": " << dir.streams.error;
          }
          const std::string commitDat = dir.ReadFile("COMMIT.DAT");
          const std::string duke3dCfg = dir.ReadFile("DUKE3D.CFG");
          EXPECT_TRUE(commitDat == old.commitDat || commitDat == fresh.commitDat) << where;
          EXPECT_TRUE(duke3dCfg == old.duke3dCfg || duke3dCfg == fresh.duke3dCfg) << where;
          EXPECT_FALSE(dir.Exists("commit.in")) << where;
          EXPECT_FALSE(dir.Exists("duke3d.in")) << where;
          EXPECT_FALSE(dir.Exists("FSTARTER.$$$")) << where;
          if (!withSettingsFile && dir.Exists("FSTARTER.INF")) {
            EXPECT_EQ(dir.ReadFile("FSTARTER.INF").size(), 54u) << where;
          }
          filesChecked += 2;
        }
      }
    }
  }
  EXPECT_GT(faultsTried, 100);
  RecordProperty("faults_tried", faultsTried);
  RecordProperty("files_checked", filesChecked);
}

}  // namespace
