// What the record of the last match keeps and for whom it is written: one
// damaged section costs only that section, a port is read by the option
// reader's rules (root's below 1024 included), and a state folder that is
// not the user's, or a run as root through sudo, gets no record: one
// warning, and the launch goes on.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
