// Whole matches on one machine: as many players as the game takes, each the
// built program in tmux with the real DOSBox, and a launcher that plays on
// the IPX network (launch/fixtures/ipx_hear.asm: it broadcasts, sends to
// each node it hears, and records whom it heard); and the slots of the
// host's server when one player joins again and again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "net/join_ports.h"
#include "network_players.h"

namespace {

using e2e::Heard;
using e2e::ReadHeard;
using e2e::TmuxTerminal;
using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// The ports a player in `directory` tries for its join of 127.0.0.1:`port`,
// as the program makes them from its working directory (getcwd's, so the
// folder's real path).
std::vector<int> PortsOf(const std::string& directory, int port) {
  return JoinPorts(std::filesystem::canonical(directory).string(), "127.0.0.1", port);
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

class FullMatch : public e2e::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    const std::string fixture = IpxHearFixture();
    if (!DosFixtureThere(fixture)) return;
    player = FileContents(fixture);
  }
  std::string player;  // IPXHEAR.EXE
};
using FullMatchSlow = FullMatch;

// The host and seven joiners press F10 one after another; within the 20 s
// each launcher runs, every one hears every other one, broadcast and
// directed, and the host's server has given one slot to each. (Slow: those
// 20 s.)
TEST_F(FullMatchSlow, EightPlayersEachHearEveryOther) {
  const int port = FreeUdpPort();
  std::vector<std::unique_ptr<TmuxTerminal>> runs;
  runs.push_back(
      std::make_unique<TmuxTerminal>(80, 25, e2e::NetworkGameFiles(player), e2e::JobControl::Off,
                                     // Loopback only: the router is not asked.
                                     "--host --no-router --port " + std::to_string(port)));
  for (int joiner = 1; joiner < 8; ++joiner) {
    runs.push_back(std::make_unique<TmuxTerminal>(80, 25, e2e::NetworkGameFiles(player),
                                                  e2e::JobControl::Off,
                                                  "--join 127.0.0.1:" + std::to_string(port)));
  }
  for (const auto& run : runs) ASSERT_TRUE(run->WaitForText("[F10 GO!]")) << run->Describe();
  for (const auto& run : runs) run->SendKeys("F10");
  const auto lastPressed = steady_clock::now();

  const auto everyoneHeard = [&] {
    for (const auto& run : runs) {
      if (ReadHeard(run->Read("game/IPXHEAR.TXT")).bothWays.size() < runs.size() - 1) return false;
    }
    return true;
  };
  const bool heard = e2e::WaitUntil(everyoneHeard, seconds(25));
  const auto took = duration_cast<milliseconds>(steady_clock::now() - lastPressed);
  if (heard)
    std::printf("from the last F10 to everyone heard: %lld ms\n",
                static_cast<long long>(took.count()));
  for (const auto& run : runs) ASSERT_TRUE(e2e::Ended(*run, seconds(40))) << run->Describe();

  std::set<std::string> nodes;
  std::vector<Heard> records;
  for (const auto& run : runs) {
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
    records.push_back(ReadHeard(run->Read("game/IPXHEAR.TXT")));
    nodes.insert(records.back().own);
  }
  ASSERT_EQ(nodes.size(), runs.size()) << "each player a node of its own";
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::set<std::string> others = nodes;
    others.erase(records[i].own);
    EXPECT_EQ(records[i].bothWays, others) << "player " << i << ":\n"
                                           << runs[i]->Read("game/IPXHEAR.TXT");
  }
  // DOSBox's log is the host's standard output.
  EXPECT_EQ(Count(runs[0]->Read("stdout.txt"), "IPXSERVER: Connect from"), 8)
      << runs[0]->Read("stdout.txt");
}

// One player, in one game directory (-C), joins twenty times one host's
// server, with a DOSBox that ends at once; the server still has a slot for
// seven players more, and has given nine in all: the host's, that
// player's, and one each.
TEST_F(FullMatch, APlayerRerunTwentyTimesHoldsOneSlot) {
  e2e::ScratchDirectory log, game;
  const HeadlessIpxServer host(FreeUdpPort(), log.Path());
  ASSERT_TRUE(host.Listening());
  for (const auto& [name, contents] : e2e::NetworkGameFiles(player)) {
    std::ofstream(game.Path() + "/" + name, std::ios::binary) << contents;
  }
  const std::string box = game.Path() + "/box";
  std::ofstream(box) << e2e::kInstantDosBox;
  std::filesystem::permissions(box, std::filesystem::perms::owner_all);
  const std::string join = "--join 127.0.0.1:" + std::to_string(host.Port());
  for (int run = 1; run <= 20; ++run) {
    const TmuxTerminal again(
        80, 25, e2e::NetworkGameFiles(player), e2e::JobControl::Off,
        join + " -C " + e2e::Quoted(game.Path()) + " --dosbox " + e2e::Quoted(box));
    ASSERT_TRUE(again.WaitForText("[F10 GO!]")) << again.Describe();
    again.SendKeys("F10");
    ASSERT_TRUE(e2e::Ended(again, seconds(15))) << again.Describe();
    ASSERT_EQ(again.WaitForExit(), 0) << "run " << run << ":\n" << again.Describe();
  }
  EXPECT_EQ(host.Slots(), 2) << "the host's own, and the player's";

  // DOSBox's server knows a node by its address and port, and keeps the
  // slot of one that left: a joiner whose hashed port is one the re-run
  // player or another joiner bound is taken for that node's reconnect and
  // gets no slot of its own (the program's right answer, and the test's
  // fault: one run in a few hundred). Each joiner's game directory is
  // drawn again until its first port is no other player's.
  std::set<int> bound;
  for (const int taken : PortsOf(game.Path(), host.Port())) bound.insert(taken);
  std::vector<std::unique_ptr<TmuxTerminal>> more;
  for (int joiner = 0; joiner < 7; ++joiner) {
    for (int draw = 0; draw < 20; ++draw) {
      auto run = std::make_unique<TmuxTerminal>(80, 25, e2e::NetworkGameFiles(launcher),
                                                e2e::JobControl::Off, join);
      if (!bound.insert(PortsOf(run->Directory() + "/game", host.Port()).front()).second) continue;
      more.push_back(std::move(run));
      break;
    }
  }
  ASSERT_EQ(more.size(), 7u);
  for (const auto& run : more) ASSERT_TRUE(run->WaitForText("[F10 GO!]")) << run->Describe();
  for (const auto& run : more) run->SendKeys("F10");
  for (const auto& run : more) {
    ASSERT_TRUE(e2e::Ended(*run, seconds(30))) << run->Describe();
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
    EXPECT_NE(run->Read("stdout.txt").find("IPX: Connected to server."), std::string::npos)
        << run->Read("stdout.txt");
  }
  EXPECT_EQ(host.Slots(), 9) << FileContents(log.Path() + "/dosbox.log");
}

}  // namespace
