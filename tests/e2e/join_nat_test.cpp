// A joining player behind a home router that masquerades (nftables in a
// namespace of its own, between the host's network and the player's), run
// again and again from one game directory: the server's registration
// answer names the router's node, which the join remembers and names the
// next time, so every run after the first is a reconnect of the one slot.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "network_players.h"

namespace {

using e2e::TmuxTerminal;
using std::chrono::seconds;

using JoinBehindARouter = e2e::NetworkTest;

TEST_F(JoinBehindARouter, ARerunPlayerKeepsOneSlot) {
  if (!HaveNamespaces(true)) return;
  NetworkNamespace host, router, player;
  ASSERT_TRUE(host.Made() && router.Made() && player.Made());
  ASSERT_TRUE(Link(host, {"203.0.113.2/24"}, router, {"203.0.113.1/24"}));
  ASSERT_TRUE(Link(router, {"192.168.1.1/24"}, player, {"192.168.1.2/24"}));
  ASSERT_EQ(player.Run("ip route add default via 192.168.1.1"), 0);
  ASSERT_EQ(router.Run("sysctl -qw net.ipv4.ip_forward=1"), 0);
  ASSERT_TRUE(
      router.Nft("table ip home {\n  chain out {\n    type nat hook postrouting priority 100;\n"
                 "    ip saddr 192.168.1.0/24 ip daddr 203.0.113.0/24 masquerade\n  }\n}\n"));
  e2e::ScratchDirectory log, game, state;
  std::unique_ptr<HeadlessIpxServer> server;
  ASSERT_TRUE(host.Enter([&] { server = std::make_unique<HeadlessIpxServer>(21213, log.Path()); }));
  ASSERT_TRUE(server && server->Listening());
  for (const auto& [name, contents] : e2e::NetworkGameFiles(launcher)) {
    std::ofstream(game.Path() + "/" + name, std::ios::binary) << contents;
  }
  const std::string box = game.Path() + "/box";
  std::ofstream(box) << e2e::kInstantDosBox;
  std::filesystem::permissions(box, std::filesystem::perms::owner_all);
  constexpr int kRuns = 20;  // as often as a player who keeps retrying would
  for (int run = 1; run <= kRuns; ++run) {
    const TmuxTerminal again(
        80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
        "--join 203.0.113.2 -C " + e2e::Quoted(game.Path()) + " --dosbox " + e2e::Quoted(box), "",
        player.Inside());
    // One state folder for every run, as a player has.
    std::filesystem::create_directory_symlink(state.Path(), again.Directory() + "/state");
    ASSERT_TRUE(again.WaitForText("[F10 GO!]")) << again.Describe();
    again.SendKeys("F10");
    ASSERT_TRUE(e2e::Ended(again, seconds(15))) << again.Describe();
    ASSERT_EQ(again.WaitForExit(), 0) << "run " << run << ":\n" << again.Describe();
  }
  EXPECT_EQ(server->Slots(), 2) << "the host's own, and the player's\n"
                                << FileContents(log.Path() + "/dosbox.log");
}

}  // namespace
