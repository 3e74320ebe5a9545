// DOSBox's IPX network: telling the DOSBoxes apart, and the argument vector
// each is given to host or join.
#include "launch/dosbox_network.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "dos/failure.h"
#include "launch/dosbox_command.h"
#include "launch/program_start.h"
#include "support/launch_values.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

using Words = std::vector<std::string>;

TEST(DosBoxFlavour, FromTheVersionTextOrTheName) {
  struct Case {
    const char* program;
    const char* versionText;
    DosBoxFlavour flavour;
  };
  const std::vector<Case> cases = {
      // What Debian's 0.74-3 prints, a blank line first.
      {"/usr/bin/dosbox", "\nDOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.\n",
       DosBoxFlavour::Classic},
      {"/usr/bin/dosbox", "dosbox-staging, version 0.81.1\n", DosBoxFlavour::Staging},
      {"/usr/bin/dosbox", "DOSBox Staging (dosbox-staging) 0.80.1\n", DosBoxFlavour::Staging},
      {"/usr/bin/dosbox", "DOSBox-X version 2024.03.01 SDL2, 64-bit\n", DosBoxFlavour::X},
      {"/usr/bin/dosbox-x", "", DosBoxFlavour::X},  // said nothing in time
      {"dosbox-x", "DOSBox-X version 2024.03.01\n", DosBoxFlavour::X},
      {"/opt/DOSBox-X", "", DosBoxFlavour::X},
      {"/usr/bin/dosbox", "", DosBoxFlavour::Classic},
      {"/home/ann/dosbox-x/bin/dosbox", "", DosBoxFlavour::Classic},  // the file's name counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlavourOfDosBox(c.program, c.versionText), c.flavour)
        << c.program << " " << c.versionText;
  }
}

// Real processes: a stand-in that prints like Staging, one that never ends
// (killed when the patience runs out), one that cannot be started.
TEST(DosBoxFlavour, AskedByRunningItWithVersion) {
  TempGameDir dir;
  const auto program = [&dir](const std::string& name, const std::string& script) {
    dir.WriteFile(name, "#!/bin/sh\n" + script);
    chmod((dir.Path() + "/" + name).c_str(), 0755);
    return dir.Path() + "/" + name;
  };
  // It is given --version, and its standard error counts as well.
  const std::string staging =
      program("dosbox", "[ \"$1\" = --version ] && echo 'dosbox-staging, version 0.81' >&2\n");
  EXPECT_EQ(AskDosBoxFlavour(staging), DosBoxFlavour::Staging);
  const std::string reader = program("reader", "cat; echo dosbox-x\n");  // stdin is empty
  EXPECT_EQ(AskDosBoxFlavour(reader), DosBoxFlavour::X);

  const std::string hanging = program("hanging", "exec sleep 30\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(AskDosBoxFlavour(hanging, std::chrono::milliseconds(200)), DosBoxFlavour::Classic);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  EXPECT_EQ(AskDosBoxFlavour(dir.Path() + "/missing"), DosBoxFlavour::Classic);
}

TEST(DosBoxArguments, IpxNetworkForEachFlavourAndRole) {
  const IpxTunnel host{IpxTunnel::Mode::StartServer, "", 21213};
  const IpxTunnel join{IpxTunnel::Mode::Connect, "192.168.1.20", 30000};
  const Words run = {"-c",  "mount c \"/g/100%% duke\"", "-c", "c:", "-c", "COMMIT.EXE /v1", "-c",
                     "exit"};
  const Words classicIpx = {"-c", "config -set \"ipx ipx=true\""};
  const Words server = {"-c", "ipxnet startserver 21213"};
  const Words connect = {"-c", "ipxnet connect 192.168.1.20 30000"};
  const auto joined = [](std::initializer_list<Words> parts) {
    Words all;
    for (const Words& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    DosBoxFlavour flavour;
    IpxTunnel tunnel;
    Words expected;
  };
  const std::vector<Case> cases = {
      {DosBoxFlavour::Classic, host, joined({{"dosbox"}, classicIpx, server, run})},
      {DosBoxFlavour::Classic, join, joined({{"dosbox"}, classicIpx, connect, run})},
      {DosBoxFlavour::Staging, host, joined({{"dosbox", "--set", "ipx=true"}, server, run})},
      {DosBoxFlavour::Staging, join, joined({{"dosbox", "--set", "ipx=true"}, connect, run})},
      {DosBoxFlavour::X, host, joined({{"dosbox", "-set", "ipx ipx=true"}, server, run})},
      {DosBoxFlavour::X, join, joined({{"dosbox", "-set", "ipx ipx=true"}, connect, run})},
      // No network: the same words whatever the flavour.
      {DosBoxFlavour::Staging, {}, joined({{"dosbox"}, run})},
      {DosBoxFlavour::X, {}, joined({{"dosbox"}, run})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosBoxArguments("/g/100% duke", "COMMIT.EXE", "/v1", "dosbox", c.tunnel, c.flavour),
              c.expected)
        << static_cast<int>(c.flavour) << " " << static_cast<int>(c.tunnel.mode);
  }
}

// The launch asks the DOSBox it found, and only with a network: a DOSBox
// that marks each run shows whether it was started.
// A DOSBox slow to say what it is, asked at F10: an ending signal during
// the wait for its answer acts at once, not when the 3 seconds are over.
TEST(DosBoxArguments, AnEndingSignalActsDuringTheWaitForItsVersion) {
  TempGameDir dir;
  dir.WriteFile("slowbox", "#!/bin/sh\nexec sleep 10\n");
  chmod((dir.Path() + "/slowbox").c_str(), 0755);
  struct Signalled : ScriptedKeys {
    bool BreakArrived() override { throw ProgramEnd{128 + SIGTERM}; }
  } device;
  AttachConsoleDevice(&device);
  const auto start = std::chrono::steady_clock::now();
  int status = -1;
  try {
    PrepareDosBox(dir.Path() + "/COMMIT.EXE", "/v1", dir.Path() + "/slowbox",
                  {IpxTunnel::Mode::Connect, "127.0.0.1", 213});
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  const auto took = std::chrono::steady_clock::now() - start;
  AttachConsoleDevice(nullptr);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_LT(took, std::chrono::milliseconds(2000));  // the version's patience is 3 s
}

TEST(DosBoxArguments, TheDosBoxThatRunsIsAskedOnlyForANetwork) {
  TempGameDir dir;
  dir.WriteFile("dosbox", "#!/bin/sh\necho run >> asked.txt\necho dosbox-staging\n");
  chmod((dir.Path() + "/dosbox").c_str(), 0755);
  const std::string dosbox = dir.Path() + "/dosbox";
  const LaunchCommand command = LauncherCommand("/g/COMMIT.EXE", ProgramKind::Dos, "/v1");
  const ProgramStart plain = PrepareProgram(command, dosbox);
  EXPECT_EQ(plain.arguments.size(), 9u);
  EXPECT_EQ(dir.ReadFile("asked.txt"), "");

  const ProgramStart hosting =
      PrepareProgram(command, dosbox, {IpxTunnel::Mode::StartServer, "", 21213});
  ASSERT_GE(hosting.arguments.size(), 5u);
  EXPECT_EQ(Words(hosting.arguments.begin(), hosting.arguments.begin() + 5),
            (Words{"dosbox", "--set", "ipx=true", "-c", "ipxnet startserver 21213"}));
  EXPECT_EQ(dir.ReadFile("asked.txt"), "run\n");
}

// No DOSBox at all: refused as without a network, and the line names the
// option that names one.
TEST(DosBoxArguments, NoDosBoxForANetworkNamesTheOption) {
  TempGameDir dir;
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  setenv("PATH", dir.Path().c_str(), 1);
  const ProgramStart start =
      PrepareProgram(LauncherCommand("/g/COMMIT.EXE", ProgramKind::Dos, "/v1"), "",
                     {IpxTunnel::Mode::Connect, "10.0.0.1", 21213});
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(start.refusal.dosCode, 11);
  EXPECT_EQ(start.refusal.reason,
            "cannot start /g/COMMIT.EXE: it is a DOS program, and dosbox is not on PATH to run "
            "it; the network match needs DOSBox, name it with --dosbox");
}

}  // namespace
