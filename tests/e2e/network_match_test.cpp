// A network match on one machine: two runs of the built program in tmux, one
// `--host --port P` and one `--join 127.0.0.1:P`, each in its own game
// directory whose launcher is the DOS program of the network tests
// (launch/fixtures/ipx_dump.asm), run through the real DOSBox with SDL's
// dummy video and audio drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "network_players.h"

namespace {

using e2e::TmuxTerminal;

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

using NetworkMatch = e2e::NetworkTest;

// F10 on the host, then on the joiner: both launchers find IPX and get the
// same switches, and the joiner's DOSBox is a client of the host's server.
TEST_F(NetworkMatch, HostAndJoinStartTheSameMatchOverIpx) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const TmuxTerminal joiner(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                            "--join 127.0.0.1:" + std::to_string(port));
  std::map<std::string, std::string> hostFiles = e2e::NetworkGameFiles(launcher);
  hostFiles["box"] = LingeringDosBox(joiner.Directory());
  const TmuxTerminal host(80, 25, hostFiles, e2e::JobControl::Off,
                          // Loopback only: the router is not asked.
                          "--host --no-router --port " + std::to_string(port) + " --dosbox ./box");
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
  ASSERT_TRUE(hostRecord.starts_with(e2e::kIpxYes)) << "host: " << hostRecord << host.Describe();
  ASSERT_TRUE(joinerRecord.starts_with(e2e::kIpxYes))
      << "joiner: " << joinerRecord << joiner.Describe();
  const std::string tail = hostRecord.substr(e2e::kIpxYes.size());
  EXPECT_NE(tail.find("/c"), std::string::npos) << "the match's switches: " << tail;
  EXPECT_EQ(joinerRecord.substr(e2e::kIpxYes.size()), tail);

  // DOSBox writes its log to the standard output, which is the program's.
  const std::string joinerDosBox = joiner.Read("stdout.txt");
  EXPECT_NE(joinerDosBox.find("IPX: Connected to server."), std::string::npos) << joinerDosBox;
}

}  // namespace

// A terminal with room for the side panel shows each run's role at its
// head, beside the 80 columns of the screen.
TEST_F(NetworkMatch, TheSidePanelShowsTheRole) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::string where = std::to_string(port);
  for (const auto& [arguments, role] :
       {std::pair{"--host --no-router --port " + where, "Hosting on UDP port " + where},
        std::pair{"--join 192.168.1.20:" + where, "Joining 192.168.1.20:" + where}}) {
    const TmuxTerminal run(120, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                           arguments);
    ASSERT_TRUE(run.WaitForText("[F10 GO!]")) << run.Describe();
    ASSERT_TRUE(run.WaitForText(role)) << run.Describe();
    const std::string top = run.Row(1);
    EXPECT_GE(top.find(role), 80U) << top;
    run.SendKeys("Escape");
    EXPECT_EQ(run.WaitForExit(), 0) << run.Describe();
  }
}
