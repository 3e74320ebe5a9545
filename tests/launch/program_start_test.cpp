// Starting the launcher: the DOSBox command, the DOSBox that runs a DOS
// launcher, and a native launcher's arguments.
#include "launch/program_start.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch/dosbox_command.h"
#include "support/launch_values.h"
#include "support/temp_game_dir.h"

namespace {

TEST(DosBoxArguments, MountRunAndExit) {
  EXPECT_EQ(DosBoxArguments("/home/ann/games/duke 3d", "COMMIT.EXE", "/v1 /l1 /s1 /tx /c0"),
            (std::vector<std::string>{"dosbox", "-c", "mount c \"/home/ann/games/duke 3d\"", "-c",
                                      "c:", "-c", "COMMIT.EXE /v1 /l1 /s1 /tx /c0", "-c", "exit"}));
  EXPECT_EQ(DosBoxArguments("/games", "commit.exe", "")[6], "commit.exe");
  // DOSBox has no way to take a double quote inside a quoted path.
  EXPECT_TRUE(DosBoxArguments("/games/\"duke\"", "COMMIT.EXE", "/v1").empty());
}

// DOSBox reads each -c command as a batch line: %PATH% would be replaced by
// the variable, a lone % dropped, so each is doubled wherever it stands.
TEST(DosBoxArguments, PercentSignsAreDoubled) {
  const std::vector<std::string> arguments =
      DosBoxArguments("/g/100% duke/%PATH%", "COMMIT.EXE", "/map maps\\50%.MAP %PATH%.MAP");
  ASSERT_EQ(arguments.size(), 9u);
  EXPECT_EQ(arguments[2], "mount c \"/g/100%% duke/%%PATH%%\"");
  EXPECT_EQ(arguments[6], "COMMIT.EXE /map maps\\50%%.MAP %%PATH%%.MAP");
}

// A native launcher gets the tail split at blanks and no shell in between.
TEST(NativeRun, SplitsTheTailAtBlanks) {
  TempGameDir dir;
  dir.WriteFile("launcher", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > args\n");
  chmod((dir.Path() + "/launcher").c_str(), 0755);
  const ProgramRun run = RunProgram(
      LauncherCommand(dir.Path() + "/launcher", ProgramKind::Native, "/v1  /map $HOME;x`id`"), "");
  EXPECT_EQ(run.dosCode, 0) << run.reason;
  EXPECT_EQ(dir.ReadFile("args"), "[/v1][/map][$HOME;x`id`]");
}

// Which DOSBox runs a DOS launcher: the one named (a path as it stands, a
// name on PATH), else dosbox and then dosbox-x, wherever each is on PATH. A
// named file that could not be started is refused as its start would fail.
TEST(DosBoxChoice, NamedOrTheDefaultsInTheirOrder) {
  TempGameDir dir;
  dir.MakeDirectory("a");
  dir.MakeDirectory("b");
  dir.MakeDirectory("empty");
  for (const char* name : {"a/dosbox-x", "a/mybox", "b/dosbox"}) {
    dir.WriteFile(name, "#!/bin/sh\n");
    chmod((dir.Path() + "/" + name).c_str(), 0755);
  }
  dir.WriteFile("a/text", "not a program\n");
  const std::string a = dir.Path() + "/a";
  const std::string b = dir.Path() + "/b";
  const std::string empty = dir.Path() + "/empty";
  struct Case {
    std::string command, path, program;
    int code = 0;
    std::string reason = "";
  };
  const std::string notOnPath = " is not on PATH to run it";
  const std::vector<Case> cases = {
      {"", a, a + "/dosbox-x"},
      {"", a + ":" + b, b + "/dosbox"},
      {"mybox", b + ":" + a, a + "/mybox"},
      {a + "/mybox", b, a + "/mybox"},
      {"nobox", a, "", 11, "it is a DOS program, and nobox" + notOnPath},
      {"", empty, "", 11, "it is a DOS program, and dosbox" + notOnPath},
      {"/opt/none/dosbox", a, "", 2, "cannot start /opt/none/dosbox: No such file or directory"},
      {a + "/text", a, "", 5, "cannot start " + a + "/text: Permission denied"},
      {a, a, "", 5, "cannot start " + a + ": Permission denied"},
  };
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  for (const Case& c : cases) {
    setenv("PATH", c.path.c_str(), 1);
    const ProgramStart start =
        PrepareProgram(LauncherCommand("/g/COMMIT.EXE", ProgramKind::Dos, "/v1"), c.command);
    EXPECT_EQ(start.refusal.dosCode, c.code) << c.command << " on " << c.path;
    if (c.code == 0) {
      EXPECT_EQ(start.program, c.program) << c.command << " on " << c.path;
      ASSERT_EQ(start.arguments.size(), 9u);
      // Started under its own name, with the mount and the run as ever.
      EXPECT_EQ(start.arguments[0], c.program.substr(c.program.rfind('/') + 1));
      EXPECT_EQ(start.arguments[6], "COMMIT.EXE /v1");
    } else {
      EXPECT_EQ(start.refusal.reason, "cannot start /g/COMMIT.EXE: " + c.reason);
    }
  }
  setenv("PATH", savedPath.c_str(), 1);
}

// Classic DOSBox 0.74 aborts on a game directory path longer than it can
// mount, before the launcher runs: refused with path not found, and only a
// DOSBox that says it is another flavour is given the path.
TEST(DosBoxChoice, AGameDirectoryPathClassicDosBoxCannotMountIsRefused) {
  TempGameDir dir;
  dir.MakeDirectory("bin");
  for (const auto& [box, version] :
       {std::pair<std::string, std::string>{"bin/dosbox", "DOSBox version 0.74-3"},
        {"bin/staging", "dosbox-staging 0.81.0"}}) {
    dir.WriteFile(box, "#!/bin/sh\necho '" + version + "'\n");
    chmod((dir.Path() + "/" + box).c_str(), 0755);
  }
  const std::string bin = dir.Path() + "/bin/";
  const std::string top = std::filesystem::canonical(dir.Path()).string();
  struct Case {
    std::size_t length;  // of the game directory's path
    std::string dosbox;
    int code;
  };
  const std::size_t longest = kClassicDosBoxLongestMount;
  for (const Case& c : {Case{longest, bin + "dosbox", 0}, Case{longest + 1, bin + "dosbox", 3},
                        Case{longest + 1, bin + "staging", 0}}) {
    const std::string game = top + "/" + std::string(c.length - top.size() - 1, 'd');
    std::filesystem::create_directory(game);
    std::filesystem::current_path(game);
    const ProgramStart start =
        PrepareProgram(LauncherCommand(game + "/COMMIT.EXE", ProgramKind::Dos, "/v1"), c.dosbox);
    EXPECT_EQ(start.refusal.dosCode, c.code) << c.length << " " << c.dosbox;
    if (c.code == 0) {
      EXPECT_EQ(start.arguments.at(2), "mount c \"" + game + "\"");
    } else {
      EXPECT_EQ(start.refusal.reason,
                "cannot start " + game +
                    "/COMMIT.EXE: DOSBox 0.74 cannot mount a directory whose path is longer "
                    "than 238 bytes, and " +
                    game + " has 239; move the game, or name another DOSBox with --dosbox");
    }
  }
}

}  // namespace
