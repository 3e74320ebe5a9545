// --log and FSTARTER_LOG on a whole F10: the trace names what was read and
// rewritten and what was started, and nothing of it reaches the terminal;
// a file it may not write ends the program before anything is done.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/command_line_run.h"
#include "support/program_state.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

// Whole runs of the program are driven in a temporary game directory and judged by the log file
// they leave, their exit status and their captured streams. A shared layout supplies the two
// configuration files and a launcher script, which a test may move or replace before the run.
// Scripted keys then stand in for the terminal, F10 being the one that launches. The last test
// stops at the parser and checks only which log name is chosen.
void LayOutGame(const TempGameDir& dir) {
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  dir.WriteFile("commit.dat", SampleLauncherConfig());
  WriteStandInLauncher(dir);
}

// The device lives on this function's stack, so it is detached before returning; otherwise the
// console would keep a pointer to a dead object. An empty key list suits a run that should end
// before it reads a key.
int RunWithKeys(const std::vector<std::string>& words, std::vector<KeyPress> keys) {
  ScriptedKeys device;
  for (const KeyPress& key : keys) device.Add(key);
  AttachConsoleDevice(&device);
  const int status = RunCommandLine(words);
  AttachConsoleDevice(nullptr);
  return status;
}

TEST(Trace, NamesTheFilesReadAndRewrittenAndTheLauncherStarted) {
  TempGameDir dir;
  LayOutGame(dir);
  dir.MakeDirectory("game");
  // With the files moved, the start directory no longer holds a game, so the run depends on -C
  // taking effect.
  for (const char* name : {"duke3d.cfg", "commit.dat", "COMMIT.EXE"}) {
    std::filesystem::rename(name, std::string("game/") + name);
  }
  // Named from where the program starts, before -C moves it.
  ASSERT_EQ(RunWithKeys({"--log=trace.log", "-C", "game"}, {keys::F(10)}), 0);
  const std::string trace = dir.ReadFile("trace.log");
  // Each piece is searched from the top of the trace, so their order is not checked. A closing
  // newline pins the end of a message; pieces without one leave a varying tail open.
  for (const char* said :
       {"] fstarter 1.12 started in ", "'--log=trace.log' -C game\n",
        "] changing to the directory game\n", "] reading duke3d.cfg\n",
        "] duke3d.cfg: the player's name is \"Tester\"\n", "] writing commit.in\n",
        "] commit.in: NUMPLAYERS = ", "] renamed commit.in to commit.dat\n",
        "] renamed duke3d.in to duke3d.cfg\n", "] the match is recorded for ", "] the launcher ",
        "] running ", "COMMIT.EXE ended\n"}) {
    EXPECT_NE(trace.find(said), std::string::npos) << said << "\n" << trace;
  }
  EXPECT_EQ(dir.streams.error, "");
  EXPECT_EQ(dir.streams.output.find("reading"), std::string::npos);
}

// A DOS launcher: the trace holds the whole DOSBox command, as a line a
// shell would take back.
TEST(Trace, NamesTheDosBoxCommandWithEveryArgument) {
  TempGameDir dir;
  LayOutGame(dir);
  // This replaces the script from the layout with a file bearing the DOS executable signature,
  // which sends the launch through DOSBox.
  dir.WriteFile("COMMIT.EXE", "MZ\x90");
  dir.MakeDirectory("bin");
  dir.WriteFile("bin/dosbox", "#!/bin/sh\nexit 0\n");
  ASSERT_EQ(chmod("bin/dosbox", 0755), 0);
  const std::string dosBox = dir.Path() + "/bin/dosbox";
  ASSERT_EQ(RunWithKeys({"--log=trace.log", "--dosbox=" + dosBox}, {keys::F(10)}), 0);
  const std::string trace = dir.ReadFile("trace.log");
  const std::size_t running = trace.find("] running " + dosBox + ": dosbox ");
  // Stops here on a miss, because substr throws when its start is npos.
  ASSERT_NE(running, std::string::npos) << trace;
  const std::string line = trace.substr(running, trace.find('\n', running) - running);
  for (const char* word : {" -c ", "mount c", " c: ", "COMMIT.EXE", " exit"}) {
    EXPECT_NE(line.find(word), std::string::npos) << word << " in " << line;
  }
  EXPECT_NE(trace.find("] " + dosBox + " ended\n"), std::string::npos) << trace;
}

TEST(Trace, ALogThatCannotBeWrittenEndsTheProgramBeforeTheDirectoryIsTouched) {
  TempGameDir dir;
  LayOutGame(dir);
  // The log's name leads to the game's own configuration, so writing through the link would damage
  // duke3d.cfg; the comparison below would show it.
  ASSERT_EQ(symlink("duke3d.cfg", "trace.log"), 0);
  EXPECT_EQ(RunWithKeys({"--log=trace.log"}, {}), 2);
  EXPECT_TRUE(dir.streams.error.starts_with("fstarter: cannot write the log 'trace.log': "))
      << dir.streams.error;
  EXPECT_EQ(dir.ReadFile("duke3d.cfg"), SampleGameConfig("Tester"));
  EXPECT_FALSE(dir.Exists("FSTARTER.INF"));
}

// The pointers in argv refer to the strings' own buffers, so the program name is inserted before
// they are taken. The closing null is not counted in the size passed on.
ParsedCommandLine Parse(std::vector<std::string> words, const char* logFromEnvironment) {
  words.insert(words.begin(), "fstarter");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data(), nullptr, logFromEnvironment);
}

// As for the DOSBox: the option wins over FSTARTER_LOG, and empty is none.
TEST(Trace, TheOptionWinsOverTheEnvironmentAndEmptyIsNone) {
  struct Case {
    std::vector<std::string> words;
    const char* environment;
    // An empty string would not equal nullopt, so these cases prove that an empty name is dropped,
    // not passed on.
    std::optional<std::string> log;
  };
  const std::vector<Case> cases = {
      {{}, nullptr, std::nullopt},
      {{}, "", std::nullopt},
      {{}, "/tmp/a", "/tmp/a"},
      {{"--log=b"}, "/tmp/a", "b"},
      {{"--log="}, "/tmp/a", std::nullopt},
      {{"--list-maps", "--log", "c"}, nullptr, "c"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = Parse(c.words, c.environment);
    EXPECT_EQ(parsed.usageError, "");
    EXPECT_EQ(parsed.options.log, c.log) << ::testing::PrintToString(c.words);
  }
}

}  // namespace
