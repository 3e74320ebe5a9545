// The lobby across networks of their own: a host and 7 joiners over 3
// namespaces, each cabled to the host's. The host changes players, level,
// skill, type and the map 20 times while the joiners' menus are open; each
// joiner's screen follows every change; all press F10 and every launcher,
// run by the real DOSBox on the host's IPX network, gets the host's
// switches, the map named where that player has it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "lobby_players.h"
#include "network_players.h"
#include "support/map_builder.h"

namespace {

using e2e::LingeringDosBox;
using e2e::MenuOf;
using e2e::TmuxTerminal;
using std::chrono::seconds;

using LobbySlow = e2e::NetworkTest;

TEST_F(LobbySlow, EightPlayersOverThreeNetworksFollowTheHost) {
  if (!HaveNamespaces(false)) return;
  NetworkNamespace host;
  std::vector<std::unique_ptr<NetworkNamespace>> networks;
  for (int n = 1; n <= 3; ++n) {
    networks.push_back(std::make_unique<NetworkNamespace>());
    ASSERT_TRUE(Link(host, {"10.0." + std::to_string(n) + ".2/24"}, *networks.back(),
                     {"10.0." + std::to_string(n) + ".1/24"}));
  }
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  MapBuilder room = SquareRoom();
  room.Starts(7, 0);
  std::string map = room.Bytes();
  // Filler after the room brings the map to 300000 bytes, so the comparison of copies further down
  // passes only once the whole of it has arrived.
  map.resize(300000, '\x5a');
  std::vector<std::unique_ptr<TmuxTerminal>> joiners;
  std::vector<std::string> directories;
  for (int j = 0; j < 7; ++j) {
    // Joiners 0 to 2 go on network 1, 3 and 4 on network 2, 5 and 6 on network 3. Networks count
    // from 1 but the vector from 0, hence the n - 1 below.
    const int n = j < 3 ? 1 : j < 5 ? 2 : 3;
    auto files = e2e::NetworkGameFiles(launcher);
    files["duke3d.cfg"] = SampleGameConfig("P" + std::to_string(j + 1));
    if (j == 6) files["maps/ARENA.MAP"] = SquareRoom().Bytes();  // a different one, kept
    joiners.push_back(std::make_unique<TmuxTerminal>(
        120, 25, files, e2e::JobControl::Off,
        "--join 10.0." + std::to_string(n) + ".2:" + std::to_string(port), "",
        networks[static_cast<std::size_t>(n - 1)]->Inside()));
    directories.push_back(joiners.back()->Directory());
  }
  auto hostFiles = e2e::NetworkGameFiles(launcher);
  hostFiles["duke3d.cfg"] = SampleGameConfig("Duke");
  hostFiles["maps/ARENA.MAP"] = map;
  hostFiles["maps/OTHER.MAP"] = SquareRoom().Bytes();
  // The list must hold all seven directories by now.
  hostFiles["box"] = LingeringDosBox(directories);
  const TmuxTerminal hostRun(120, 25, hostFiles, e2e::JobControl::Off,
                             "--host --port " + std::to_string(port) + " --dosbox ./box", "",
                             host.Inside());
  // Eight is the host and its seven joiners. The text stops after the host's name because the
  // joiners may get in in any order.
  ASSERT_TRUE(hostRun.WaitForText("8 players in: Duke, ")) << hostRun.Describe();

  // Players, level, skill, type, map: 20 changes, each followed everywhere.
  const std::vector<std::string> changes = {"Right",
                                            "Down Down Right",
                                            "Down Right",
                                            "Down Right",
                                            "Down Down Down Down Down Space",
                                            "Up Up Up Up Up Up Up Up Up Up Right",
                                            "F2 Enter",
                                            "Down Down Right",
                                            "Down Right Right",
                                            "Left",
                                            "Down Down Down Down Down Down Down Space",
                                            "Up Up Up Up Up Up Up Up Up Up Left",
                                            "F2 Down Enter",
                                            "Right",
                                            "Down Down Left",
                                            "Down Left",
                                            "Down Down Down Down Down Down Space",
                                            "Up Up Up Up Up Up Up Up Up Up Right",
                                            "F2 Enter",
                                            "Right"};
  // Each entry starts from where the one before left the cursor, so none can be moved or dropped
  // alone. A mismatch ends the test at once, as later keys would build on it.
  for (const std::string& keys : changes) {
    hostRun.SendKeys(keys);
    for (const auto& joiner : joiners) {
      ASSERT_TRUE(e2e::WaitUntil([&] { return MenuOf(*joiner) == MenuOf(hostRun); }, seconds(10)))
          << keys << "\n"
          << MenuOf(*joiner) << MenuOf(hostRun);
    }
  }
  for (std::size_t j = 0; j < joiners.size(); ++j) {
    // Joiner 6 already has an ARENA.MAP of its own, so the host's goes to NET/ there.
    const std::string copy = j == 6 ? "game/maps/NET/ARENA.MAP" : "game/maps/ARENA.MAP";
    EXPECT_TRUE(e2e::WaitUntil([&] { return joiners[j]->Read(copy) == map; }, seconds(10)))
        << copy << "\n"
        << joiners[j]->Describe();
  }
  hostRun.SendKeys("F10");
  for (const auto& joiner : joiners) joiner->SendKeys("F10");
  for (const auto& joiner : joiners) {
    ASSERT_TRUE(e2e::Ended(*joiner, seconds(60))) << joiner->Describe();
    EXPECT_EQ(joiner->WaitForExit(), 0) << joiner->Describe();
  }
  ASSERT_TRUE(e2e::Ended(hostRun, seconds(60))) << hostRun.Describe();
  const std::string tail = hostRun.Read("game/IPXDUMP.TXT");
  // A run that never started DOSBox reads as an empty file, and empty files would all compare
  // equal below; this makes sure the reference is a real one.
  ASSERT_TRUE(tail.starts_with(e2e::kIpxYes)) << tail << hostRun.Describe();
  // This also guards the replace below, which throws if the name is not found. The 14 there is the
  // length of maps\ARENA.MAP.
  ASSERT_NE(tail.find("/map maps\\ARENA.MAP"), std::string::npos) << tail;
  std::string netTail = tail;
  netTail.replace(netTail.find("maps\\ARENA.MAP"), 14, "maps\\NET\\ARENA.MAP");
  for (std::size_t j = 0; j < joiners.size(); ++j) {
    EXPECT_EQ(joiners[j]->Read("game/IPXDUMP.TXT"), j == 6 ? netTail : tail) << "player " << j;
  }
  EXPECT_EQ(joiners[6]->Read("game/maps/ARENA.MAP"), SquareRoom().Bytes());
}

}  // namespace
