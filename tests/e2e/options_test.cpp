// The command line, on the built program. What ends at the command line
// (the usage, the version, a wrong option or directory) is run with no
// controlling terminal at all (setsid), which would end any run that
// touched the terminal with status 1; what goes on to the menu runs in tmux.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::Quoted;
using e2e::TmuxTerminal;

const char kTryHelp[] = "Try 'fstarter --help'.\n";

struct Outcome {
  int status = -1;
  std::string output;
  std::string error;
};

// The names in `directory`, to see that nothing was created there.
std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class CommandLine : public e2e::EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    if (!OnPath("setsid")) return MissingTool("setsid", "Debian package util-linux");
    scratch.MakeDirectory("cwd");
    scratch.WriteFile("cwd/a-file", "");
  }

  // The program with `arguments`, started in the folder "cwd" with no
  // terminal to open.
  Outcome RunWithoutTerminal(const std::string& arguments) const {
    Outcome outcome;
    outcome.output = e2e::Run("cd " + Quoted(scratch.Path() + "/cwd") + " && setsid -w " +
                                  Quoted(e2e::ProgramPath()) + " " + arguments + " 2> " +
                                  Quoted(scratch.Path() + "/stderr.txt") + " < /dev/null",
                              &outcome.status);
    outcome.error = scratch.ReadFile("stderr.txt");
    return outcome;
  }

  // Each command line is refused with status 2, nothing on standard output,
  // exactly its words on standard error, and the directory left alone.
  void ExpectRefused(const std::vector<std::pair<std::string, std::string>>& cases,
                     const std::string& after = {}) const {
    for (const auto& [arguments, line] : cases) {
      const Outcome outcome = RunWithoutTerminal(arguments);
      EXPECT_EQ(outcome.status, 2) << arguments;
      EXPECT_EQ(outcome.output, "") << arguments;
      EXPECT_EQ(outcome.error, line + after) << arguments;
    }
    EXPECT_EQ(Listing(scratch.Path() + "/cwd"), std::vector<std::string>{"a-file"});
  }

  TempGameDir scratch;
};

TEST_F(CommandLine, HelpAndVersionNeedNoTerminalAndLeaveTheDirectoryAlone) {
  for (const char* arguments : {"--help", "-h", "-C /nowhere --help"}) {
    const Outcome outcome = RunWithoutTerminal(arguments);
    EXPECT_EQ(outcome.status, 0) << arguments << "\n" << outcome.error;
    EXPECT_TRUE(outcome.output.starts_with("Usage: fstarter [OPTION]...\n")) << outcome.output;
    for (const char* option :
         {"-h, --help", "-V, --version", "-C, --directory=DIR", "--dosbox=COMMAND", "--dry-run",
          "--host", "--join=HOST[:PORT]", "--port=N", "FSTARTER_DOSBOX"}) {
      EXPECT_NE(outcome.output.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(outcome.error, "") << arguments;
  }
  for (const char* arguments : {"-V", "--version", "--vers"}) {
    const Outcome outcome = RunWithoutTerminal(arguments);
    EXPECT_EQ(outcome.status, 0) << arguments;
    EXPECT_EQ(outcome.output, "fstarter 1.12\n") << arguments;
    EXPECT_EQ(outcome.error, "") << arguments;
  }
  // Not a game directory: a run of the menu would have created FSTARTER.INF.
  EXPECT_EQ(Listing(scratch.Path() + "/cwd"), std::vector<std::string>{"a-file"});
}

// Each is refused with status 2 before the terminal is opened, standard
// output empty, and nothing made anywhere.
TEST_F(CommandLine, WrongCommandLinesEndWithStatusTwoAndTwoLines) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--x", "fstarter: unknown option '--x'\n"},
      {"--x=1 --help", "fstarter: unknown option '--x'\n"},  // before the help
      {"-x", "fstarter: unknown option '-x'\n"},
      {"-hq", "fstarter: unknown option '-q'\n"},
      {"--dosbox", "fstarter: option '--dosbox' needs a command\n"},
      {"-C", "fstarter: option '-C' needs a directory\n"},
      {"--directory", "fstarter: option '--directory' needs a directory\n"},
      {"--version=2", "fstarter: option '--version' takes no argument\n"},
      // Shortened, still named in full: what was given is what the option refuses.
      {"--dr=x", "fstarter: option '--dry-run' takes no argument\n"},
      {"--list=1", "fstarter: option '--list-maps' takes no argument\n"},
      {"--dir", "fstarter: option '--directory' needs a directory\n"},
      {"--d", "fstarter: option '--d' is ambiguous\n"},
      {"menu", "fstarter: unexpected argument 'menu'\n"},
  };
  ExpectRefused(cases, kTryHelp);
}

TEST_F(CommandLine, DirectoryThatCannotBeEnteredIsOneLineAndStatusTwo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"-C missing", "fstarter: cannot change to directory 'missing': No such file or directory\n"},
      {"--directory=a-file", "fstarter: cannot change to directory 'a-file': Not a directory\n"},
      {"-C ''", "fstarter: cannot change to directory '': No such file or directory\n"},
  };
  ExpectRefused(cases);
}

// What the program prints is its answer: one it could not print is a
// failure, status 2 and the reason on standard error.
TEST_F(CommandLine, OutputThatCannotBeWrittenEndsWithStatusTwo) {
  scratch.WriteFile("cwd/ROOM.MAP", "not a map");
  const std::string full = "fstarter: write error: No space left on device\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help > /dev/full", full},
      {"-V >&-", "fstarter: write error: Bad file descriptor\n"},
      {"--list-maps > /dev/full", full},
      {"--show-map=room --width=40 > /dev/full", full},
  };
  for (const auto& [arguments, line] : cases) {
    const Outcome outcome = RunWithoutTerminal(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_EQ(outcome.error, line) << arguments;
  }
}

// An option that would do nothing with the others given is refused, one
// line and status 2, before the directory is looked at; --help still wins.
TEST_F(CommandLine, OptionsThatWouldDoNothingAreRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--width=40", "fstarter: --width goes with --show-map\n"},
      {"--width=40 --list-maps", "fstarter: --width goes with --show-map\n"},
      {"--list-maps --show-map=ROOM",
       "fstarter: --list-maps and --show-map cannot be used together\n"},
      {"--show-map=ROOM --dry-run", "fstarter: --dry-run and --show-map cannot be used together\n"},
      {"--list-maps --dosbox=x", "fstarter: --dosbox and --list-maps cannot be used together\n"},
      {"--list-maps --host", "fstarter: --host and --list-maps cannot be used together\n"},
      {"--show-map=ROOM --join=h", "fstarter: --join and --show-map cannot be used together\n"},
      {"--port=30000 -C /nowhere",
       "fstarter: --port goes with --host, --join, --again, --lan or --find\n"},
      // Numbers are read as --port reads them: digits only.
      {"--show-map=ROOM --width=+12", "fstarter: width '+12' is not a number from 8 to 1000\n"},
      {"--show-map=ROOM --width=' 12' -C /nowhere",
       "fstarter: width ' 12' is not a number from 8 to 1000\n"},
      {"--show-map=ROOM --width=1001", "fstarter: width '1001' is not a number from 8 to 1000\n"},
      {"--show-map=ROOM --width=7", "fstarter: width '7' is not a number from 8 to 1000\n"},
  };
  ExpectRefused(cases);
  const Outcome help = RunWithoutTerminal("--width=40 --help");
  EXPECT_EQ(help.status, 0) << help.error;
  EXPECT_TRUE(help.output.starts_with("Usage: fstarter")) << help.output;
}

// Each -C is taken from where the one before led, as make -C and git -C
// take theirs: "-C a -C b" is a/b, and an absolute one starts afresh.
TEST_F(CommandLine, EveryDirectoryOptionIsTakenInTurn) {
  scratch.MakeDirectory("cwd/a");
  scratch.MakeDirectory("cwd/a/b");
  scratch.MakeDirectory("cwd/a/b/maps");
  scratch.WriteFile("cwd/a/b/FSTARTER.INF", "MapPath = \"maps\"\r\n");
  scratch.WriteFile("cwd/a/b/maps/ROOM.MAP", "not a map");
  const std::string b = scratch.Path() + "/cwd/a/b";
  for (const std::string& arguments :
       std::vector<std::string>{"-C a -C b", "-C a -C " + Quoted(b), "-C a/b"}) {
    const Outcome outcome = RunWithoutTerminal(arguments + " --list-maps");
    EXPECT_EQ(outcome.status, 0) << arguments << ": " << outcome.error;
    EXPECT_TRUE(outcome.output.starts_with("ROOM.MAP\twill not start: not a Build map"))
        << arguments << ": " << outcome.output;
  }
  const Outcome outcome = RunWithoutTerminal("-C a -C a --list-maps");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.error, "fstarter: cannot change to directory 'a': No such file or directory\n");
}

// Each is one line on standard error and status 2, before the terminal is
// opened and before the directory is looked at.
TEST_F(CommandLine, WrongNetworkOptionsEndWithStatusTwoAndOneLine) {
  // Hosting below 1024 is root's; joining any port is anyone's.
  const std::string notAHostPort = geteuid() == 0 ? " is not a number from 1 to 65535\n"
                                                  : " is not a number from 1024 to 65535\n";
  const std::string notAPort = " is not a number from 1 to 65535\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--host --join 10.0.0.1",
       "fstarter: --host and --join cannot be used together: one machine hosts, the others join\n"},
      {"--host --port 0", "fstarter: port '0'" + notAHostPort},
      {"--host --port=65536", "fstarter: port '65536'" + notAHostPort},
      {"--host --port x -C /nowhere", "fstarter: port 'x'" + notAHostPort},
      {"--join 10.0.0.1:0", "fstarter: port '0'" + notAPort},
      {"--join 10.0.0.1 --wait 0",
       "fstarter: wait '0' is not a number of seconds from 1 to 3600\n"},
      {"--join 10.0.0.1 --wait=3601",
       "fstarter: wait '3601' is not a number of seconds from 1 to 3600\n"},
      {"--port=30000 -C /nowhere",
       "fstarter: --port goes with --host, --join, --again, --lan or --find\n"},
      {"--join ''", "fstarter: --join needs the host's name or IPv4 address\n"},
      {"--join=::1",
       "fstarter: '::1' is an IPv6 address; DOSBox's IPX network runs over IPv4 only, give the "
       "host's IPv4 address or name\n"},
      {"--join 'a;b'", "fstarter: 'a;b' is not a host name or an IPv4 address\n"},
      {"--port=30000 -C /nowhere",
       "fstarter: --port goes with --host, --join, --again, --lan or --find\n"},
  };
  ExpectRefused(cases);
}

// The network runs inside DOSBox, so a launcher that is not a DOS program is
// refused at once rather than after the menu; a DOS one, or one not there
// yet, goes on to the menu (which, with no terminal, ends with status 1).
TEST_F(CommandLine, NetworkOptionsNeedTheDosLauncher) {
  scratch.WriteFile("cwd/commit.exe", "#!/bin/sh\n");
  const std::string launcher =
      std::filesystem::canonical(scratch.Path()).string() + "/cwd/commit.exe";
  for (const char* arguments : {"--host", "--join 10.0.0.1:30000"}) {
    const Outcome outcome = RunWithoutTerminal(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_EQ(outcome.output, "") << arguments;
    EXPECT_EQ(outcome.error,
              "fstarter: --host and --join apply to the DOS launcher run through "
              "DOSBox, and " +
                  launcher + " is not a DOS program\n")
        << arguments;
  }
  EXPECT_EQ(RunWithoutTerminal("--dry-run").status, 1);  // without a network option: the menu
  scratch.WriteFile("cwd/commit.exe", "MZ\x90");
  EXPECT_EQ(RunWithoutTerminal("--host").status, 1);
  std::filesystem::remove(scratch.Path() + "/cwd/commit.exe");
  EXPECT_EQ(RunWithoutTerminal("--host").status, 1);
}

// Before the menu, so that no one waits or advises in vain: a port this
// machine cannot host on (another host holds it), and a DOSBox that cannot
// be started, on either side. A join that fails so sends nothing: the host's
// socket here hears no datagram.
TEST_F(CommandLine, ANetworkMatchThatCannotBePlayedEndsBeforeTheMenu) {
  scratch.WriteFile("cwd/commit.exe", "MZ\x90");
  const int held = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(held, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));
  const std::string launcher =
      std::filesystem::canonical(scratch.Path()).string() + "/cwd/commit.exe";
  struct Case {
    std::string arguments;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"--host --port " + port, 2,
       "fstarter: UDP port " + port + " is in use on this machine: another host may be running\n"},
      {"--join 127.0.0.1:" + port + " --dosbox /nowhere/dosbox", 2,
       "fstarter: cannot start " + launcher +
           ": cannot start /nowhere/dosbox: No such file or directory\n"},
      {"--join 127.0.0.1:" + port + " --dosbox /tmp", 5,
       "fstarter: cannot start " + launcher + ": cannot start /tmp: Permission denied\n"},
      {"--host --dosbox no-such-dosbox", 11,
       "fstarter: cannot start " + launcher +
           ": it is a DOS program, and no-such-dosbox is not on PATH to run it; the network "
           "match needs DOSBox, name it with --dosbox\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunWithoutTerminal(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    EXPECT_EQ(outcome.output, "") << c.arguments << ": no advice";
    EXPECT_EQ(outcome.error, c.error) << c.arguments;
  }
  pollfd heard{held, POLLIN, 0};
  EXPECT_EQ(poll(&heard, 1, 200), 0) << "a join that cannot be played sent a datagram";
  close(held);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "/cwd/FSTARTER.INF"))
      << "the menu was reached";
}

// A launcher that leaves a mark when it runs.
const char kMarkingLauncher[] = "#!/bin/sh\npwd > ran.txt\n";

std::map<std::string, std::string> GameIn(const std::string& folder, const std::string& launcher) {
  return {{folder + "duke3d.cfg", SampleGameConfig("Tester")},
          {folder + "commit.dat", SampleLauncherConfig()},
          {folder + "COMMIT.EXE", launcher}};
}

class MenuOptions : public e2e::EndToEndTest {};

// -C: the run is the one a start in that directory would be, and the
// directory it was started in is left alone.
TEST_F(MenuOptions, DirectoryOptionRunsThereAsIfStartedThere) {
  TmuxTerminal terminal(80, 25, GameIn("duke/", kMarkingLauncher), e2e::JobControl::Off, "-C duke");
  ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
  terminal.SendKeys("F10");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();
  const std::string game = std::filesystem::canonical(terminal.Directory() + "/game").string();
  EXPECT_EQ(terminal.Read("game/duke/ran.txt"), game + "/duke\n");
  EXPECT_NE(terminal.Read("game/duke/commit.dat").find("VECTOR = ~"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(terminal.Directory() + "/game/duke/FSTARTER.INF"));
  EXPECT_EQ(Listing(terminal.Directory() + "/game"), std::vector<std::string>{"duke"});
  ExpectGivenBack(terminal);
}

// --dry-run with a DOS launcher: the DOSBox named by the option, else by
// FSTARTER_DOSBOX, else the default, is the first word of the line; nothing
// is written and neither DOSBox nor the launcher runs.
TEST_F(MenuOptions, DryRunPrintsTheChangesAndTheDosBoxCommandAndDoesNothing) {
  struct Case {
    std::string arguments;
    const char* environment;  // FSTARTER_DOSBOX, or nullptr
    std::string program;      // in the folder of stand-ins on PATH, unless a path
  };
  TempGameDir boxes;  // the DOSBoxes, each marking the directory it ran in
  boxes.MakeDirectory("bin");
  boxes.MakeDirectory("opt");
  for (const char* box : {"bin/dosbox", "bin/mybox", "opt/dosbox"}) {
    boxes.WriteFile(box, kMarkingLauncher);
    std::filesystem::permissions(boxes.Path() + "/" + box, std::filesystem::perms::owner_all);
  }
  const std::string bin = std::filesystem::canonical(boxes.Path()).string() + "/bin";
  const std::string opt = std::filesystem::canonical(boxes.Path()).string() + "/opt/dosbox";
  const std::vector<Case> cases = {
      {"--dry-run", nullptr, "dosbox"},
      {"--dry-run", "mybox", "mybox"},
      {"--dosbox=" + opt + " --dry-run", "mybox", opt},
  };
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  for (const Case& c : cases) {
    // The program gets the environment of the tmux server, started here.
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    if (c.environment != nullptr) setenv("FSTARTER_DOSBOX", c.environment, 1);
    TmuxTerminal terminal(80, 25, GameIn("", "MZ\x90"), e2e::JobControl::Off, c.arguments);
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("FSTARTER_DOSBOX");
    const std::string run = std::filesystem::canonical(terminal.Directory()).string();
    ASSERT_TRUE(terminal.WaitForText("[F10 GO!]")) << terminal.Describe();
    terminal.SendKeys("Right F10");
    EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Describe();

    const std::string program = c.program.front() == '/' ? c.program : bin + "/" + c.program;
    EXPECT_EQ(terminal.Read("stdout.txt"),
              "commit.dat:2: -COMMTYPE = 1\ncommit.dat:2: +COMMTYPE = 3\n"
              "commit.dat:3: -VECTOR = 0x65\ncommit.dat:3: +VECTOR = ~\n"
              "commit.dat:4: -NUMPLAYERS = 2\ncommit.dat:4: +NUMPLAYERS = 3\n"
              "duke3d.cfg:6: -NumberPlayers = 2\nduke3d.cfg:6: +NumberPlayers = 3\n" +
                  program + " -c 'mount c \"" + run +
                  "/game\"' -c c: -c 'COMMIT.EXE /v1 /l1 /s1 /tx /c0' -c exit\n")
        << c.arguments;
    EXPECT_EQ(terminal.Read("stderr.txt"), "") << c.arguments;
    EXPECT_EQ(terminal.Read("game/commit.dat"), SampleLauncherConfig());
    EXPECT_EQ(terminal.Read("game/duke3d.cfg"), SampleGameConfig("Tester"));
    EXPECT_EQ(Listing(run + "/game").size(), 3u);  // no FSTARTER.INF, no ran.txt
    EXPECT_EQ(Listing(bin).size(), 2u);
    ExpectGivenBack(terminal, c.arguments);
  }
}

}  // namespace
