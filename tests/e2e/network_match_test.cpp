// A network match on one machine: two runs of the built program in tmux, one
// `--host --port P` and one `--join 127.0.0.1:P`, each in its own game
// directory whose launcher is the DOS program of the network tests
// (launch/fixtures/ipx_dump.asm), run through the real DOSBox with SDL's
// dummy video and audio drivers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "end_to_end_test.h"
#include "support/headless_dosbox.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

using e2e::TmuxTerminal;

std::map<std::string, std::string> GameFiles(const std::string& launcher) {
  return {{"duke3d.cfg", SampleGameConfig("Tester")},
          {"commit.dat", SampleLauncherConfig()},
          {"FSTARTER.INF", "MapPath = \"maps\"\r\n"},
          {"COMMIT.EXE", launcher}};
}

// The host's DOSBox, given as --dosbox: the real one with the words the
// program built, but kept running until the joining run has ended, as a
// match would keep it; its server goes with it. Only the last "-c exit",
// which would end DOSBox as soon as the launcher returns, is left out.
std::string LingeringDosBox(const std::string& joinerDirectory) {
  return "#!/bin/bash\n"
         "[ \"$1\" = --version ] && exec dosbox --version\n"
         "[ \"${*: -2}\" = \"-c exit\" ] && set -- \"${@:1:$#-2}\"\n"
         "dosbox \"$@\" &\n"
         "for ((i = 0; i < 2000; ++i)); do\n"
         "  [ -e " +
         e2e::Quoted(joinerDirectory + "/status.txt") +
         " ] && break\n"
         "  sleep 0.01\n"
         "done\n"
         "kill -KILL $!\n"
         "wait $!\n"
         "exit 0\n";
}

constexpr std::string_view kIpxYes = "IPX YES\r\n";

class NetworkMatch : public e2e::EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    const std::string fixture = IpxDumpFixture();
    if (fixture.empty() || !std::filesystem::exists(fixture)) {
      return MissingTool("nasm (the DOS program of this test is assembled with it)",
                         "scripts/install-deps, Debian package nasm, then configure again");
    }
    if (!OnPath("dosbox"))
      return MissingTool("dosbox", "scripts/install-deps, Debian package dosbox");
    if (!OnPath("bash")) return MissingTool("bash", "Debian package bash");
    launcher = FileContents(fixture);
    // Inherited by the tmux servers, so by both runs and their DOSBoxes.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("FSTARTER_DOSBOX");
  }
  std::string launcher;
};

// F10 on the host, then on the joiner: both launchers find IPX and get the
// same switches, and the joiner's DOSBox is a client of the host's server.
TEST_F(NetworkMatch, HostAndJoinStartTheSameMatchOverIpx) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const TmuxTerminal joiner(80, 25, GameFiles(launcher), e2e::JobControl::Off,
                            "--join 127.0.0.1:" + std::to_string(port));
  std::map<std::string, std::string> hostFiles = GameFiles(launcher);
  hostFiles["box"] = LingeringDosBox(joiner.Directory());
  const TmuxTerminal host(80, 25, hostFiles, e2e::JobControl::Off,
                          "--host --port " + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("[F10 GO!]")) << host.Describe();
  ASSERT_TRUE(joiner.WaitForText("[F10 GO!]")) << joiner.Describe();

  host.SendKeys("F10");
  joiner.SendKeys("F10");
  const auto ended = [](const TmuxTerminal& run) {
    return e2e::WaitUntil([&] { return std::filesystem::exists(run.Directory() + "/status.txt"); },
                          std::chrono::seconds(25));
  };
  ASSERT_TRUE(ended(joiner)) << joiner.Describe() << host.Describe();
  ASSERT_TRUE(ended(host)) << host.Describe();
  EXPECT_EQ(joiner.WaitForExit(), 0) << joiner.Describe();
  EXPECT_EQ(host.WaitForExit(), 0) << host.Describe();

  const std::string hostRecord = host.Read("game/IPXDUMP.TXT");
  const std::string joinerRecord = joiner.Read("game/IPXDUMP.TXT");
  ASSERT_TRUE(hostRecord.starts_with(kIpxYes)) << "host: " << hostRecord << host.Describe();
  ASSERT_TRUE(joinerRecord.starts_with(kIpxYes)) << "joiner: " << joinerRecord << joiner.Describe();
  const std::string tail = hostRecord.substr(kIpxYes.size());
  EXPECT_NE(tail.find("/c"), std::string::npos) << "the match's switches: " << tail;
  EXPECT_EQ(joinerRecord.substr(kIpxYes.size()), tail);

  // DOSBox writes its log to the standard output, which is the program's.
  const std::string joinerDosBox = joiner.Read("stdout.txt");
  EXPECT_NE(joinerDosBox.find("IPX: Connected to server."), std::string::npos) << joinerDosBox;
}

}  // namespace
