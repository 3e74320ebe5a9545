// How long a join waits for its host, counted from F10: the built program in
// tmux, joining 127.0.0.1 with the real DOSBox, and a host that comes late
// or never. LateHost takes a minute, so ctest labels it `slow` and CI runs
// it in one of its builds only (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "network_players.h"

namespace {

using e2e::TmuxTerminal;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

std::string WaitingLine(int port) {
  return "Waiting for the host at 127.0.0.1:" + std::to_string(port) + ", ";
}

using LateHost = e2e::NetworkTest;
using JoinPatience = e2e::NetworkTest;

// The host presses F10 59 s after the player: its DOSBox starts then and
// its server listens some 0.65 s later, inside the default 60 s and the
// second after it in which an answer is still taken.
TEST_F(LateHost, AHostFiftyNineSecondsLateIsJoinedWithTheDefaultPatience) {
  const int port = FreeUdpPort();
  const TmuxTerminal player(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                            "--join 127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(player.WaitForText("[F10 GO!]")) << player.Describe();
  const auto pressed = steady_clock::now();
  player.SendKeys("F10");
  ASSERT_TRUE(player.WaitForText(WaitingLine(port))) << player.Describe();
  std::this_thread::sleep_until(pressed + seconds(59));
  ASSERT_FALSE(e2e::Ended(player, milliseconds(0))) << "gave up early:\n" << player.Describe();
  const HeadlessIpxServer host(port);
  ASSERT_TRUE(host.Listening());
  ASSERT_TRUE(e2e::Ended(player, seconds(30))) << player.Describe();
  EXPECT_EQ(player.WaitForExit(), 0) << player.Describe();
  EXPECT_TRUE(player.Read("game/IPXDUMP.TXT").starts_with(e2e::kIpxYes)) << player.Describe();
  EXPECT_NE(player.Read("stdout.txt").find("IPX: Connected to server."), std::string::npos)
      << player.Read("stdout.txt");
}

// No host at all: --wait=5 gives up 5 s after F10, with the second after
// it for a late answer, and DOSBox is not started.
TEST_F(JoinPatience, WaitFiveGivesUpAfterFiveSeconds) {
  const int port = FreeUdpPort();
  const TmuxTerminal player(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                            "--join 127.0.0.1:" + std::to_string(port) + " --wait=5");
  ASSERT_TRUE(player.WaitForText("[F10 GO!]")) << player.Describe();
  const auto pressed = steady_clock::now();
  player.SendKeys("F10");
  ASSERT_TRUE(player.WaitForText(WaitingLine(port) + "5 s ... (ESC gives up)"))
      << player.Describe();
  ASSERT_TRUE(e2e::Ended(player, seconds(15))) << player.Describe();
  const auto took = steady_clock::now() - pressed;
  EXPECT_GE(took, seconds(5));
  EXPECT_LT(took, milliseconds(6500));
  EXPECT_EQ(player.WaitForExit(), 2);
  EXPECT_NE(player.Read("stderr.txt")
                .find("no IPX server answered at 127.0.0.1:" + std::to_string(port) +
                      " within 5 seconds"),
            std::string::npos)
      << player.Describe();
  EXPECT_EQ(player.Read("game/IPXDUMP.TXT"), "") << "DOSBox started after giving up";
}

}  // namespace
