// How long a join waits for its host, counted from F10: the built program in
// tmux, joining 127.0.0.1 with the real DOSBox, and a host that never comes.
// A host that comes late, at any moment of the patience, is a row of the
// join's decisions (tests/net/ipx_join_decisions_test.cpp).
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

using JoinPatience = e2e::NetworkTest;

// No host at all: --wait=2 gives up 2 s after F10, with the second after
// it for a late answer, and DOSBox is not started.
TEST_F(JoinPatience, WaitTwoGivesUpAfterTwoSeconds) {
  const int port = FreeUdpPort();
  const TmuxTerminal player(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                            "--join 127.0.0.1:" + std::to_string(port) + " --wait=2");
  ASSERT_TRUE(player.WaitForText("[F10 GO!]")) << player.Describe();
  const auto pressed = steady_clock::now();
  player.SendKeys("F10");
  ASSERT_TRUE(player.WaitForText(WaitingLine(port) + "2 s ... (ESC gives up)"))
      << player.Describe();
  ASSERT_TRUE(e2e::Ended(player, seconds(15))) << player.Describe();
  const auto took = steady_clock::now() - pressed;
  // The time is the behaviour here: the patience and the second after it,
  // with room for a loaded machine.
  EXPECT_GE(took, seconds(2));
  EXPECT_LT(took, seconds(6));
  EXPECT_EQ(player.WaitForExit(), 2);
  EXPECT_NE(player.Read("stderr.txt")
                .find("no IPX server answered at 127.0.0.1:" + std::to_string(port) +
                      " within 2 seconds"),
            std::string::npos)
      << player.Describe();
  EXPECT_EQ(player.Read("game/IPXDUMP.TXT"), "") << "DOSBox started after giving up";
}

}  // namespace
