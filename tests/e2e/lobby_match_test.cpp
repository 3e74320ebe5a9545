// The host's lobby with real runs of the program in tmux on loopback: two
// joiners follow every setting the host changes and get its map byte for
// byte; a hostile peer (a 1 GiB length, silence, 40 connections) changes
// nothing for them; a raw DOSBox IPX server has no lobby, and the join says
// so and goes on as before.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lobby_players.h"
#include "network_players.h"
#include "support/headless_dosbox.h"
#include "support/map_builder.h"

namespace {

using e2e::LingeringDosBox;
using e2e::MenuOf;
using e2e::TmuxTerminal;
using std::chrono::seconds;

// A map of about 300 KB: a room with starts for 8, and the rest bytes the
// game never reads.
std::string LargeMap() {
  MapBuilder room = SquareRoom();
  room.Starts(7, 0);
  std::string bytes = room.Bytes();
  for (std::size_t i = 0; bytes.size() < 300000; ++i) bytes += static_cast<char>(i * 31 % 251);
  return bytes;
}

std::map<std::string, std::string> PlayerFiles(const std::string& launcher,
                                               const std::string& name) {
  std::map<std::string, std::string> files = e2e::NetworkGameFiles(launcher);
  files["duke3d.cfg"] = SampleGameConfig(name);
  files["box"] = e2e::kInstantDosBox;
  return files;
}

// The line of `file` that begins with `key`.
std::string LineOf(const std::string& file, const std::string& key) {
  const std::size_t at = file.find("\n" + key);
  if (at == std::string::npos) return {};
  return file.substr(at + 1, file.find('\n', at + 1) - at - 1);
}

using LobbySlow = e2e::NetworkTest;

TEST_F(LobbySlow, JoinersFollowTheHostsSettingsAndGetItsMap) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  const std::string map = LargeMap();
  auto hostFiles = PlayerFiles(launcher, "Duke");
  hostFiles["maps/ARENA.MAP"] = map;
  const TmuxTerminal host(120, 25, hostFiles, e2e::JobControl::Off,
                          "--host --port " + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("1 player in: Duke")) << host.Describe();
  const TmuxTerminal bob(120, 25, PlayerFiles(launcher, "Bob"), e2e::JobControl::Off,
                         "--join " + where + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("2 players in: Duke, Bob")) << host.Describe();
  // Alice has a map of that name of her own: it stays, the host's goes to NET/.
  auto aliceFiles = PlayerFiles(launcher, "Alice");
  const std::string hers = SquareRoom().Bytes();
  aliceFiles["maps/arena.map"] = hers;
  const TmuxTerminal alice(120, 25, aliceFiles, e2e::JobControl::Off,
                           "--join " + where + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("3 players in: Duke, Bob, Alice")) << host.Describe();
  for (const TmuxTerminal* joiner : {&bob, &alice}) {
    ASSERT_TRUE(joiner->WaitForText("Settings from Duke at " + where)) << joiner->Describe();
    ASSERT_TRUE(joiner->WaitForText("3 players in: Duke, Bob, Alice")) << joiner->Describe();
  }

  // Players, then episode, level and skill, then the game type, each followed.
  for (const std::string keys :
       {"Right Right", "Down Right", "Down Right Right Right", "Down Right", "Left",
        "Down Down Down Down Down Down Space", "Up Up Up Up Up Up Up Up Up Up"}) {
    host.SendKeys(keys);
    ASSERT_TRUE(e2e::WaitUntil([&] { return MenuOf(bob) == MenuOf(host); }, seconds(5)))
        << keys << "\n"
        << bob.Describe() << host.Describe();
    ASSERT_TRUE(e2e::WaitUntil([&] { return MenuOf(alice) == MenuOf(host); }, seconds(5)))
        << keys << "\n"
        << alice.Describe();
  }
  // A joiner's keys change no match setting while it follows the host; F2
  // shows its maps (none here) and changes nothing either.
  const std::string before = MenuOf(host);
  bob.SendKeys("Right Right F2 Enter");
  EXPECT_TRUE(e2e::WaitUntil([&] { return MenuOf(bob) == before; }, seconds(5))) << bob.Describe();
  EXPECT_FALSE(e2e::WaitUntil([&] { return MenuOf(bob) != before; }, seconds(1))) << bob.Describe();

  host.SendKeys("F2");
  ASSERT_TRUE(host.WaitForText("ARENA.MAP")) << host.Describe();
  host.SendKeys("Enter");
  for (const auto& [run, file] :
       {std::pair{&bob, "game/maps/ARENA.MAP"}, std::pair{&alice, "game/maps/NET/ARENA.MAP"}}) {
    const TmuxTerminal* joiner = run;  // a lambda takes no structured binding before C++23
    const std::string copy = file;
    EXPECT_TRUE(e2e::WaitUntil([&] { return joiner->Read(copy) == map; }, seconds(10)))
        << copy << "\n"
        << joiner->Describe();
    EXPECT_TRUE(e2e::WaitUntil([&] { return MenuOf(*joiner) == MenuOf(host); }, seconds(5)))
        << MenuOf(*joiner) << MenuOf(host);
  }
  EXPECT_EQ(alice.Read("game/maps/arena.map"), hers);
  // Bob goes: off the roster of the host and of Alice within 3 s.
  bob.SendKeys("Escape");
  EXPECT_EQ(bob.WaitForExit(), 0);
  EXPECT_TRUE(host.WaitForText("2 players in: Duke, Alice")) << host.Describe();
  EXPECT_TRUE(alice.WaitForText("2 players in: Duke, Alice")) << alice.Describe();
  for (const TmuxTerminal* run : {&alice, &host}) {
    run->SendKeys("Escape");
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
  }
}

// Every player presses F10 on the host's match: each launcher, run by the
// real DOSBox on the host's IPX network, gets the host's switches, the map
// named where that player has it; each launcher's file has the host's
// player count and the player's own name.
TEST_F(LobbySlow, EveryLauncherGetsTheHostsMatch) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  auto bobFiles = PlayerFiles(launcher, "Bob");
  auto aliceFiles = PlayerFiles(launcher, "Alice");
  aliceFiles["maps/ARENA.MAP"] = SquareRoom().Bytes();
  bobFiles.erase("box");
  aliceFiles.erase("box");
  const TmuxTerminal bob(120, 25, bobFiles, e2e::JobControl::Off, "--join " + where);
  const TmuxTerminal alice(120, 25, aliceFiles, e2e::JobControl::Off, "--join " + where);
  auto hostFiles = PlayerFiles(launcher, "Duke");
  hostFiles["maps/ARENA.MAP"] = LargeMap();
  hostFiles["box"] = LingeringDosBox({bob.Directory(), alice.Directory()});
  const TmuxTerminal host(120, 25, hostFiles, e2e::JobControl::Off,
                          "--host --port " + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("3 players in: Duke, ")) << host.Describe();
  // Players, episode, level, skill, monsters off, a game type, the map.
  host.SendKeys(
      "Right Down Right Down Right Right Down Right Down Right "
      "Down Down Down Down Down Down Down Space F2");
  ASSERT_TRUE(host.WaitForText("ARENA.MAP")) << host.Describe();
  host.SendKeys("Enter");
  for (const TmuxTerminal* joiner : {&bob, &alice}) {
    ASSERT_TRUE(e2e::WaitUntil([&] { return MenuOf(*joiner) == MenuOf(host); }, seconds(10)))
        << MenuOf(*joiner) << MenuOf(host);
  }
  host.SendKeys("F10");
  bob.SendKeys("F10");
  alice.SendKeys("F10");
  for (const TmuxTerminal* run : {&bob, &alice, &host}) {
    ASSERT_TRUE(e2e::Ended(*run, seconds(40))) << run->Describe();
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
  }
  const std::string hostTail = host.Read("game/IPXDUMP.TXT");
  ASSERT_TRUE(hostTail.starts_with(e2e::kIpxYes)) << hostTail << host.Describe();
  EXPECT_NE(hostTail.find("/map maps\\ARENA.MAP"), std::string::npos) << hostTail;
  std::string aliceTail = hostTail;
  aliceTail.replace(aliceTail.find("maps\\ARENA.MAP"), 14, "maps\\NET\\ARENA.MAP");
  EXPECT_EQ(bob.Read("game/IPXDUMP.TXT"), hostTail);
  EXPECT_EQ(alice.Read("game/IPXDUMP.TXT"), aliceTail);
  for (const auto& [run, name] :
       {std::pair{&host, "Duke"}, std::pair{&bob, "Bob"}, std::pair{&alice, "Alice"}}) {
    EXPECT_EQ(LineOf(run->Read("game/commit.dat"), "NUMPLAYERS"), "NUMPLAYERS = 3\r") << name;
    EXPECT_NE(run->Read("game/duke3d.cfg").find(name), std::string::npos) << name;
  }
  EXPECT_NE(host.Read("stdout.txt").find("3 players in: Duke, "), std::string::npos);
  EXPECT_NE(bob.Read("stdout.txt").find("Settings from Duke at " + where), std::string::npos);
}

TEST_F(LobbySlow, AHostilePeerChangesNothingForThePlayers) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  const TmuxTerminal host(120, 25, PlayerFiles(launcher, "Duke"), e2e::JobControl::Off,
                          "--host --port " + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("1 player in: Duke")) << host.Describe();
  std::vector<int> hostile;
  const int huge = LoopbackTcpConnection(port);
  ASSERT_GE(huge, 0);
  const unsigned char gibibyte[] = {0x40, 0, 0, 0, 1, 1};
  ASSERT_EQ(write(huge, gibibyte, sizeof gibibyte), static_cast<ssize_t>(sizeof gibibyte));
  hostile.push_back(huge);
  for (int i = 0; i < 40; ++i)
    hostile.push_back(LoopbackTcpConnection(port));  // silent, over the limit

  const TmuxTerminal bob(120, 25, PlayerFiles(launcher, "Bob"), e2e::JobControl::Off,
                         "--join " + where + " --dosbox ./box");
  // Bob may be refused while the silent hold every place, and gets in once
  // they are dropped (3 s of silence), trying each second.
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return bob.Text().find("Settings from Duke at " + where) != std::string::npos; },
      seconds(15)))
      << bob.Describe();
  host.SendKeys("Right");
  EXPECT_TRUE(e2e::WaitUntil([&] { return MenuOf(bob) == MenuOf(host); }, seconds(5)))
      << bob.Describe() << host.Describe();
  EXPECT_TRUE(host.WaitForText("2 players in: Duke, Bob")) << host.Describe();
  for (const int socket : hostile) close(socket);
  for (const TmuxTerminal* run : {&bob, &host}) {
    run->SendKeys("Escape");
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
  }
  const std::string report = host.Read("stderr.txt");
  EXPECT_NE(report.find("over the length limit"), std::string::npos) << report;
  EXPECT_NE(report.find("silent for 3 s"), std::string::npos) << report;
}

// A joiner at F10 before the host: under its waiting line, where its
// settings come from and who is in, kept as the line counts down.
TEST_F(LobbySlow, TheWaitingLineSaysWhoIsIn) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  const TmuxTerminal host(120, 25, PlayerFiles(launcher, "Duke"), e2e::JobControl::Off,
                          "--host --port " + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("[F10 GO!]")) << host.Describe();
  const TmuxTerminal bob(80, 25, PlayerFiles(launcher, "Bob"), e2e::JobControl::Off,
                         "--join " + where + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("2 players in: Duke, Bob")) << host.Describe();
  bob.SendKeys("F10");
  ASSERT_TRUE(bob.WaitForText("Waiting for the host at " + where)) << bob.Describe();
  const std::string line = "Settings from Duke at " + where + "; 2 players in: Duke, Bob";
  ASSERT_TRUE(bob.WaitForText(line)) << bob.Describe();
  std::this_thread::sleep_for(seconds(2));  // two redraws of the waiting line
  EXPECT_EQ(bob.Row(3).substr(0, line.size()), line) << bob.Describe();
  bob.SendKeys("Escape");
  EXPECT_EQ(bob.WaitForExit(), 2) << bob.Describe();
  host.SendKeys("Escape");
  EXPECT_EQ(host.WaitForExit(), 0) << host.Describe();
}

// A joiner who comes while the host is in the macro editor changes the
// roster, not the host's screen: the editor stays until it is left, and the
// menu drawn after it shows who came.
TEST_F(LobbySlow, TheRosterDrawsNothingOverTheMacroEditor) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const TmuxTerminal host(120, 25, PlayerFiles(launcher, "Duke"), e2e::JobControl::Off,
                          "--host --port " + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(host.WaitForText("1 player in: Duke")) << host.Describe();
  host.SendKeys("F1");
  ASSERT_TRUE(host.WaitForText("Macro 1")) << host.Describe();
  const TmuxTerminal bob(80, 25, PlayerFiles(launcher, "Bob"), e2e::JobControl::Off,
                         "--join 127.0.0.1:" + std::to_string(port) + " --dosbox ./box");
  ASSERT_TRUE(bob.WaitForText("[F10 GO!]")) << bob.Describe();
  EXPECT_FALSE(e2e::WaitUntil([&] { return host.Text().find("[F10 GO!]") != std::string::npos; },
                              seconds(2)))
      << host.Describe();
  EXPECT_TRUE(host.WaitForText("Macro 1")) << host.Describe();
  host.SendKeys("Escape");
  EXPECT_TRUE(host.WaitForText("2 players in: Duke, Bob")) << host.Describe();
  for (const TmuxTerminal* run : {&bob, &host}) {
    run->SendKeys("Escape");
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
  }
}

TEST_F(LobbySlow, ARawIpxServerHasNoLobbyAndTheJoinGoesOn) {
  const HeadlessIpxServer server;
  ASSERT_TRUE(server.Listening());
  const std::string where = "127.0.0.1:" + std::to_string(server.Port());
  const TmuxTerminal joiner(120, 25, PlayerFiles(launcher, "Bob"), e2e::JobControl::Off,
                            "--join " + where + " --dosbox ./box");
  ASSERT_TRUE(joiner.WaitForText("No lobby answered yet")) << joiner.Describe();
  joiner.SendKeys("F10");
  EXPECT_EQ(joiner.WaitForExit(), 0) << joiner.Describe();
  EXPECT_NE(joiner.Read("stdout.txt")
                .find("fstarter: no lobby answered at " + where +
                      ": the match is this machine's own settings"),
            std::string::npos)
      << joiner.Read("stdout.txt");
}

}  // namespace
