// What the record of the last match keeps and for whom it is written: one
// damaged section costs only that section, a port is read by the option
// reader's rules (root's below 1024 included), and a state folder that is
// not the user's, or a run as root through sudo, gets no record: one
// warning, and the launch goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/failure.h"
#include "match/match_record.h"
#include "record_runs.h"

namespace {

std::string SectionText(const std::string& directory, std::string_view extra = "") {
  return "[" + directory +
         "]\nplayers = 4\nepisode = 1\nlevel = 2\nskill = 1\nmonsters = on\nrespawn = all\n"
         "type = dm\n" +
         std::string(extra);
}

// A section F10 never wrote between two good ones: --again in either good
// directory gets its match, in the damaged one a line says so, and the next
// F10 rewrites the good ones whole and drops the damaged one.
TEST(RecordKeeping, OneDamagedSectionCostsOnlyThatSection) {
  TempGameDir dir;
  LayOutGame(dir);
  const std::string game = CanonicalPath(dir);
  std::filesystem::create_directories(dir.StateHome() + "/fstarter");
  const std::string bad = geteuid() == 0 ? "colour = 5\n" : "network = host\nport = 80\n";
  {
    std::ofstream out(RecordPath(dir), std::ios::binary);
    out << SectionText("/first") << SectionText(game, bad) << SectionText("/last");
  }
  RunSeen run = RunIn(dir.Path(), {"--again", "--dry-run"});
  EXPECT_EQ(run.drawn, std::string(kStartValues));
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: --again: the match recorded for this directory "
            "in " +
                RecordPath(dir) + " is damaged; the menu starts from its start values\n");
  dir.streams.error.clear();
  run = RunIn(dir.Path(), {"--players=6"});
  EXPECT_EQ(dir.streams.error, "");
  std::ifstream in(RecordPath(dir), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto kept = ParseMatchRecord(text);
  ASSERT_TRUE(kept.has_value());
  ASSERT_EQ(kept->size(), 3u);
  EXPECT_EQ((*kept)[0].directory, game);
  EXPECT_EQ((*kept)[0].match.players, 6);
  EXPECT_EQ((*kept)[1].directory, "/first");
  EXPECT_EQ((*kept)[2].directory, "/last");
}

TEST(RecordKeeping, APortIsReadByTheOptionReadersRule) {
  const std::string hostsLow = SectionText("/g", "network = host\nport = 80\n");
  std::vector<std::string> damaged;
  const auto asUser = ParseMatchRecord(hostsLow + SectionText("/h"), false, &damaged);
  ASSERT_TRUE(asUser.has_value());
  ASSERT_EQ(asUser->size(), 1u);
  EXPECT_EQ(asUser->front().directory, "/h");
  EXPECT_EQ(damaged, std::vector<std::string>{"/g"});
  const auto asRoot = ParseMatchRecord(hostsLow, true);
  ASSERT_TRUE(asRoot.has_value());
  ASSERT_EQ(asRoot->size(), 1u);
  EXPECT_EQ(asRoot->front().network.port, 80);
  // A join may name any port, as --join may.
  EXPECT_EQ(ParseMatchRecord(SectionText("/j", "network = join\nhost = h\nport = 80\n"))->size(),
            1u);
}

// As the superuser the test makes the folder another user's; sudo -E once
// left such a root-owned folder in a user's home.
TEST(RecordKeeping, AStateFolderOfAnotherUserIsNotWritten) {
  if (geteuid() != 0) return;  // only the superuser can give a folder away
  TempGameDir dir;
  LayOutGame(dir);
  const std::string folder = dir.StateHome() + "/fstarter/";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(chown(folder.c_str(), 12345, 12345), 0);
  const RunSeen run = RunIn(dir.Path(), {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.streams.error, "fstarter: warning: the match is not recorded for --again: " +
                                   folder + " belongs to another user (uid 12345)\n");
  EXPECT_FALSE(std::filesystem::exists(folder + "last-match"));
  EXPECT_EQ(LauncherRecord(dir).size(), 6u);
}

TEST(RecordKeeping, RootThroughSudoWritesNoRecord) {
  TempGameDir dir;
  LayOutGame(dir);
  setenv("SUDO_UID", "1000", 1);
  const RunSeen run = RunIn(dir.Path(), {});
  unsetenv("SUDO_UID");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(LauncherRecord(dir).size(), 6u);
  if (geteuid() != 0) {  // SUDO_UID left over in a user's shell changes nothing
    EXPECT_EQ(dir.streams.error, "");
    EXPECT_TRUE(std::filesystem::exists(RecordPath(dir)));
    return;
  }
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: the match is not recorded for --again: run as root through sudo "
            "(SUDO_UID is set); the user's own runs record\n");
  EXPECT_FALSE(std::filesystem::exists(RecordPath(dir)));
}

// The keys of a script, and an ending signal that has arrived by the
// `at`-th look for one (as the terminal device ends the program then).
class SignalledAtLook : public ScriptedKeys {
 public:
  explicit SignalledAtLook(int at) : at_(at) {}
  bool BreakArrived() override {
    if (++looks_ == at_) throw ProgramEnd{128 + SIGTERM};
    return false;
  }

 private:
  int at_;
  int looks_ = 0;
};

// Another fstarter holds the record's lock: an ending signal during the
// wait for it acts at once, not when the two seconds are over.
TEST(RecordKeeping, AnEndingSignalActsDuringTheLockWait) {
  TempGameDir dir;
  LayOutGame(dir);
  const std::string folder = dir.StateHome() + "/fstarter/";
  std::filesystem::create_directories(folder);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = open((folder + "last-match.lock").c_str(), O_RDWR | O_CREAT, 0600);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
    (void)!write(ready[1], "L", 1);
    sleep(30);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  // The two looks before the record are those between the two files.
  SignalledAtLook device(3);
  device.Add(keys::F(10));
  ResetProgramState();
  AttachConsoleDevice(&device);
  const auto start = std::chrono::steady_clock::now();
  const int status = RunCommandLine({});
  const auto took = std::chrono::steady_clock::now() - start;
  AttachConsoleDevice(nullptr);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_LT(took, std::chrono::milliseconds(1500));  // the lock's wait is 2 s
  EXPECT_TRUE(LauncherRecord(dir).empty());
}

}  // namespace
