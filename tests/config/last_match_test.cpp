// --again and the record of the last match: each game directory gets its
// own match back, a record that is not what F10 writes gives one line and
// the start values, and the record's place follows XDG_STATE_HOME.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/last_match_file.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "record_runs.h"
#include "support/command_line_run.h"
#include "support/lock_holder.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "support/scripted_keys.h"
#include "support/seeded_random.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

// Two game directories launched alternately: each --again is its own
// directory's last match, the keys pressed in the menu included, and the
// options given with --again change it in menu order.
TEST(Again, EachGameDirectoryGetsItsOwnLastMatchBack) {
  TempGameDir second;
  LayOutGame(second);
  TempGameDir first;  // the state home of this one is the one in use
  LayOutGame(first);

  EXPECT_EQ(RunIn(first.Path(), {"--players=8", "--episode=2", "--level=10", "--map=ctf"}).status,
            0);
  // In the second: Right on the players item, down to Monsters, Right.
  EXPECT_EQ(RunIn(second.Path(), {"--type=coop"},
                  {keys::kRight, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kRight,
                   keys::F(10)})
                .status,
            0);
  EXPECT_EQ(RunIn(first.Path(), {"--again"}).drawn, "8 2 10 1 On ___X X__ CTF.MAP");
  EXPECT_EQ(RunIn(second.Path(), {"--again"}).drawn, "3 1 1 1 Off ___X _X_ Not Selected");
  EXPECT_EQ(RunIn(first.Path(), {"--again"}).drawn, "8 2 10 1 On ___X X__ CTF.MAP");
  // The episode starts at level 1 again; the level alone is checked against
  // the recorded episode.
  EXPECT_EQ(RunIn(first.Path(), {"--again", "--episode=3", "--skill=2"}).drawn,
            "8 3 1 2 On ___X X__ CTF.MAP");
  EXPECT_EQ(RunIn(first.Path(), {"--again", "--level=11"}).drawn, "8 3 11 2 On ___X X__ CTF.MAP");
  EXPECT_EQ(first.streams.error, "");
  // The record names each directory by its real path, the latest first.
  const std::string record =
      first.ReadFile("../" + std::filesystem::path(first.StateHome()).filename().string() +
                     "/fstarter/last-match");
  EXPECT_LT(record.find("[" + CanonicalPath(first) + "]"),
            record.find("[" + CanonicalPath(second) + "]"));
}

TEST(Again, ARecordedMapThatIsGoneIsOneWarningAndNoMap) {
  TempGameDir dir;
  LayOutGame(dir);
  ASSERT_EQ(RunIn(dir.Path(), {"--map=CTF.MAP", "--players=5"}).status, 0);
  std::filesystem::remove(dir.Path() + "/maps/CTF.MAP");
  dir.streams.error.clear();
  EXPECT_EQ(RunIn(dir.Path(), {"--again"}).drawn, "5 1 1 1 On ___X X__ Not Selected");
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: --again: the recorded map CTF.MAP is no longer in the map "
            "directory; no map\n");
}

void WriteWhole(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Section(const std::string& directory, std::string_view level) {
  return "[" + directory + "]\nplayers = 4\nepisode = 1\nlevel = " + std::string(level) +
         "\nskill = 1\nmonsters = on\nrespawn = all\ntype = dm\n";
}

// What is not a record F10 wrote: one line, and the start values with the
// options given; the launch goes on, and F10 replaces it with a good one.
TEST(Again, ARecordThatCannotServeIsOneLineAndTheStartValues) {
  SeededRandom random(20);
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(random.Below(256));
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const std::string& game)> make;
    std::string line;  // after "fstarter: warning: --again: ", with PATH for the record's
  };
  const std::vector<Case> cases = {
      {"missing", [](const std::string&, const std::string&) {},
       "no match has been recorded yet (PATH)"},
      {"random bytes",
       [&](const std::string& path, const std::string&) { WriteWhole(path, bytes); },
       "PATH is damaged"},
      {"a level its episode has not",
       [](const std::string& path, const std::string& game) {
         WriteWhole(path, Section(game, "9"));
       },
       "the match recorded for this directory in PATH is damaged"},
      {"1 GiB",
       [](const std::string& path, const std::string&) {
         WriteWhole(path, "");
         ASSERT_EQ(truncate(path.c_str(), 1L << 30), 0);
       },
       "PATH is too large"},
      {"a folder",
       [](const std::string& path, const std::string&) { std::filesystem::create_directory(path); },
       "cannot read PATH: Is a directory"},
      {"a FIFO",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       "PATH: not a regular file"},
      {"a device",
       [](const std::string& path, const std::string&) {
         std::filesystem::create_symlink("/dev/zero", path);
       },
       "PATH: not a regular file"},
      {"another directory's only",
       [](const std::string& path, const std::string&) {
         WriteWhole(path, Section("/elsewhere", "1"));
       },
       "no match recorded for this directory in PATH"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    LayOutGame(dir);
    const std::string path = RecordPath(dir);
    std::filesystem::create_directories(dir.StateHome() + "/fstarter");
    c.make(path, CanonicalPath(dir));
    std::string line =
        "fstarter: warning: --again: " + c.line + "; the menu starts from its start values\n";
    line.replace(line.find("PATH"), 4, path);
    const RunSeen run = RunIn(dir.Path(), {"--again", "--skill=3"});
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.drawn, "2 1 1 3 On ___X X__ Not Selected") << c.what;
    EXPECT_EQ(dir.streams.error.substr(0, dir.streams.error.find('\n') + 1), line) << c.what;
    EXPECT_EQ(LauncherRecord(dir).size(), 6u) << c.what;  // launched: the directory and 5 switches
    if (std::filesystem::is_directory(path)) continue;    // a folder is not replaced
    dir.streams.error.clear();
    EXPECT_EQ(RunIn(dir.Path(), {"--again"}).drawn, "2 1 1 3 On ___X X__ Not Selected") << c.what;
    EXPECT_EQ(dir.streams.error, "") << c.what;
  }
}

// The writers' lock is never followed where it is a symlink (its target is
// not made), nor waited on where it is a FIFO: the match is not recorded,
// one warning says why, and the launch goes on.
TEST(Again, ALockThatIsNoFileOfItsOwnIsNotUsed) {
  struct Case {
    const char* what;
    std::function<void(const std::string& lock, const std::string& target)> make;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a symlink",
       [](const std::string& lock, const std::string& target) {
         std::filesystem::create_symlink(target, lock);
       },
       std::string("cannot open ") + "%s" + ": " + std::strerror(ELOOP)},
      {"a FIFO",
       [](const std::string& lock, const std::string&) {
         ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
       },
       "%s: not a regular file"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    LayOutGame(dir);
    const std::string folder = dir.StateHome() + "/fstarter/";
    std::filesystem::create_directories(folder);
    c.make(folder + "last-match.lock", dir.Path() + "/made");
    const RunSeen run = RunIn(dir.Path(), {});
    EXPECT_EQ(run.status, 0) << c.what;
    std::string why = c.why;
    why.replace(why.find("%s"), 2, folder + "last-match.lock");
    EXPECT_EQ(dir.streams.error,
              "fstarter: warning: the match is not recorded for --again: " + why + "\n")
        << c.what;
    EXPECT_FALSE(dir.Exists("made")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder + "last-match")) << c.what;
    EXPECT_EQ(LauncherRecord(dir).size(), 6u) << c.what;
  }
}

// XDG_STATE_HOME as the XDG rule takes it: unset or relative, the record
// is under HOME; where no folder can be made, F10 warns and launches.
TEST(Again, TheRecordFollowsXdgStateHome) {
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  TempGameDir dir;
  LayOutGame(dir);
  const std::string home = dir.StateHome() + "/home";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  const std::string underHome = home + "/.local/state/fstarter/last-match";

  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(RunIn(dir.Path(), {"--players=6"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(underHome));
  std::filesystem::remove(underHome);

  setenv("XDG_STATE_HOME", "state", 1);  // relative: ignored
  EXPECT_EQ(RunIn(dir.Path(), {"--players=7"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(underHome));
  EXPECT_FALSE(dir.Exists("state"));
  EXPECT_EQ(RunIn(dir.Path(), {"--again"}).drawn, "7 1 1 1 On ___X X__ Not Selected");
  EXPECT_EQ(dir.streams.error, "");

  // A folder under a file cannot be made, not even by root.
  dir.WriteFile("plain", "");
  setenv("XDG_STATE_HOME", (dir.Path() + "/plain").c_str(), 1);
  EXPECT_EQ(RunIn(dir.Path(), {"--players=8"}).status, 0);
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: the match is not recorded for --again: cannot make the folder " +
                dir.Path() + "/plain/fstarter: Not a directory\n");
  EXPECT_EQ(LauncherRecord(dir).size(), 6u);

  dir.streams.error.clear();
  unsetenv("XDG_STATE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(RunIn(dir.Path(), {"--again"}).drawn, std::string(kStartValues));
  EXPECT_EQ(dir.streams.error,
            "fstarter: warning: --again: neither XDG_STATE_HOME nor HOME is an absolute path, so "
            "there is no record; the menu starts from its start values\n"
            "fstarter: warning: the match is not recorded for --again: neither XDG_STATE_HOME nor "
            "HOME is an absolute path, so there is no record\n");
  if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
  setenv("XDG_STATE_HOME", dir.StateHome().c_str(), 1);  // for the directory's own clean-up
}

// A kill at any step of the record's replacement leaves the old record or
// the new one, whole, and the next F10 records again (a temporary file a
// killed writer left is no obstacle).
TEST(Again, TheRecordSurvivesAKillDuringItsWrite) {
  TempGameDir dir;
  MatchValues old;
  old.players = 4;
  ASSERT_EQ(RecordLastMatch(old, {}), "");
  const std::string path = RecordPath(dir);
  const std::string oldText = dir.ReadFile(
      "../" + std::filesystem::path(dir.StateHome()).filename().string() + "/fstarter/last-match");
  MatchValues fresh;
  fresh.players = 8;
  fresh.map = "CTF.MAP";
  int kills = 0;
  for (FileOp op : {FileOp::Open, FileOp::Read, FileOp::Remove, FileOp::Create, FileOp::Write,
                    FileOp::Sync, FileOp::Close, FileOp::Rename}) {
    for (int skip = 0;; ++skip) {
      WriteWhole(path, oldText);
      const pid_t child = fork();
      if (child == 0) {
        InjectFault(op, kKillProcessFault, skip);
        RecordLastMatch(fresh, {});
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFSIGNALED(status)) break;
      ++kills;
      const std::string where =
          "op " + std::to_string(static_cast<int>(op)) + " call " + std::to_string(skip);
      const LastMatchLookup after = ReadLastMatch();
      ASSERT_TRUE(after.match.has_value()) << where << ": " << after.problem;
      EXPECT_TRUE(after.match->match == old || after.match->match == fresh) << where;
      ASSERT_EQ(RecordLastMatch(fresh, {}), "") << where;
      EXPECT_EQ(ReadLastMatch().match->match, fresh) << where;
    }
  }
  EXPECT_GT(kills, 6);
}

// Two players pressing F10 together: the second writer waits for the first
// one's lock, and gives the record up (one warning, the record as the first
// left it) only when the lock stays held past its patience.
TEST(Again, ASecondWriterWaitsForTheLockAndGivesUpWhenItStaysHeld) {
  TempGameDir dir;
  MatchValues first;
  first.players = 4;
  ASSERT_EQ(RecordLastMatch(first, {}), "");
  const std::string folder = dir.StateHome() + "/fstarter/";
  MatchValues second;
  second.players = 6;
  {
    const LockHolder holder(folder + "last-match.lock", std::chrono::milliseconds(0));
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(RecordLastMatch(second, {}),
              "fstarter: warning: the match is not recorded for --again: " + folder +
                  "last-match.lock: another program holds its lock\n");
    EXPECT_EQ(ReadLastMatch().match->match, first);
  }
  const LockHolder brief(folder + "last-match.lock", std::chrono::milliseconds(300));
  ASSERT_TRUE(brief.Held());
  EXPECT_EQ(RecordLastMatch(second, {}), "");
  EXPECT_EQ(ReadLastMatch().match->match, second);
}

// The record's folders are the user's alone, as the XDG rule asks, whatever
// the umask would let others have.
TEST(Again, TheRecordsFoldersAreForTheUserAlone) {
  TempGameDir dir;
  const std::string home = dir.StateHome() + "/a/b";
  setenv("XDG_STATE_HOME", home.c_str(), 1);
  const mode_t previous = umask(022);
  const std::string recorded = RecordLastMatch({}, {});
  umask(previous);
  setenv("XDG_STATE_HOME", dir.StateHome().c_str(), 1);
  ASSERT_EQ(recorded, "");
  for (const std::string& folder : {home, home + "/fstarter", dir.StateHome() + "/a"}) {
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

}  // namespace
