// Joins across networks that each test makes for itself (Linux network
// namespaces, removed afterwards): the host's DOSBox server in one, bound to
// every address as `ipxnet startserver` binds, and the joining players, each
// the built program in tmux, in another, a veth cable between them. What a
// real network does to a join is made there: a host with two addresses,
// an answer lost (nftables), packets lost both ways, a resolver that never
// answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "network_players.h"

namespace {

using e2e::TmuxTerminal;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr const char* kHostAddress = "10.0.0.2";
constexpr const char* kSecondAddress = "10.0.0.3";
constexpr const char* kPlayerAddress = "10.0.0.1";
// The default port, as a player types only the address.
constexpr int kPort = 21213;

class JoinNetworks : public e2e::NetworkTest {
 protected:
  // The host's machine with two addresses on one interface, the players'
  // machine beside it, the server listening on the host's.
  bool SetUpHost(bool withNft) {
    if (!HaveNamespaces(withNft)) return false;
    EXPECT_TRUE(host.Made() && player.Made());
    EXPECT_TRUE(Link(host, {std::string(kHostAddress) + "/24", std::string(kSecondAddress) + "/24"},
                     player, {std::string(kPlayerAddress) + "/24"}));
    EXPECT_TRUE(
        host.Enter([&] { server = std::make_unique<HeadlessIpxServer>(kPort, serverLog.Path()); }));
    EXPECT_TRUE(server && server->Listening()) << "ipxnet startserver in " << host.Name();
    return !HasFailure();
  }

  // A player on the players' machine, in `directory` (-C) when it is given,
  // with `dosbox`; the menu up.
  std::unique_ptr<TmuxTerminal> Player(const std::string& join, const std::string& more = "") {
    auto run = std::make_unique<TmuxTerminal>(80, 25, e2e::NetworkGameFiles(launcher),
                                              e2e::JobControl::Off, "--join " + join + more, "",
                                              player.Inside());
    EXPECT_TRUE(run->WaitForText("[F10 GO!]")) << run->Describe();
    return run;
  }

  NetworkNamespace host, player;
  e2e::ScratchDirectory serverLog;
  std::unique_ptr<HeadlessIpxServer> server;
};

// DOSBox's server answers from the host's primary address whichever one
// the player sent to. A name that resolves to both addresses, and the
// primary typed, are joined: the match's DOSBox connects through fstarter's
// relay, each player with one slot. The second address typed is not the
// address that answers, so the answer is not taken: the join fails and
// names the address that did answer. A name whose first address is dead
// (the player's own, where no server listens) is joined at its second:
// every registration goes to each.
TEST_F(JoinNetworks, AJoinThroughEitherAddressOfTheHostConnects) {
  if (!SetUpHost(false)) return;
  ASSERT_TRUE(player.EtcFile("hosts", std::string(kSecondAddress) + " dukehost\n" + kHostAddress +
                                          " dukehost\n" + kPlayerAddress + " twohost\n" +
                                          kHostAddress + " twohost\n"));
  ASSERT_TRUE(player.EtcFile("resolv.conf", "nameserver 127.0.0.1\n"));
  std::vector<std::unique_ptr<TmuxTerminal>> players;
  for (const char* join : {"dukehost", kHostAddress, "twohost"}) players.push_back(Player(join));
  const auto typedSecond = Player(kSecondAddress, " --wait=2");
  for (const auto& run : players) run->SendKeys("F10");
  typedSecond->SendKeys("F10");
  for (const auto& run : players) {
    ASSERT_TRUE(e2e::Ended(*run, std::chrono::seconds(30))) << run->Describe();
    EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
    EXPECT_TRUE(run->Read("game/IPXDUMP.TXT").starts_with(e2e::kIpxYes)) << run->Describe();
    EXPECT_NE(run->Read("stdout.txt").find("IPX: Connected to server."), std::string::npos)
        << run->Read("stdout.txt");
  }
  ASSERT_TRUE(e2e::Ended(*typedSecond, std::chrono::seconds(30))) << typedSecond->Describe();
  EXPECT_EQ(typedSecond->WaitForExit(), 2) << typedSecond->Describe();
  EXPECT_NE(typedSecond->Read("stderr.txt")
                .find("(an answer came from 10.0.0.2, which is not 10.0.0.3; if that is the "
                      "host's other address, join 10.0.0.2)"),
            std::string::npos)
      << typedSecond->Describe();
  EXPECT_EQ(server->Slots(), 5) << "the host's own, one for each player, and the refused one's";
}

// The server's first answer to the player is dropped on its way out; the
// player's next registration, 250 ms later, names the same node, so the
// server takes it for a reconnect and answers again.
TEST_F(JoinNetworks, ALostAnswerCostsAResendAndNoSlot) {
  if (!SetUpHost(true)) return;
  ASSERT_TRUE(host.Nft(std::string("table inet loss { chain out {\n"
                                   "  type filter hook output priority 0;\n"
                                   "  ip daddr ") +
                       kPlayerAddress + " udp sport " + std::to_string(kPort) +
                       " udp length 38 numgen inc mod 1000000 0 drop\n"
                       "}\n}\n"));
  const auto run = Player(kHostAddress);
  run->SendKeys("F10");
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        return FileContents(serverLog.Path() + "/dosbox.log").find("Reconnect from") !=
               std::string::npos;
      },
      milliseconds(5000)))
      << "no second registration answered:\n"
      << FileContents(serverLog.Path() + "/dosbox.log") << run->Describe();
  ASSERT_TRUE(e2e::Ended(*run, std::chrono::seconds(30))) << run->Describe();
  EXPECT_EQ(run->WaitForExit(), 0) << run->Describe();
  EXPECT_TRUE(run->Read("game/IPXDUMP.TXT").starts_with(e2e::kIpxYes)) << run->Describe();
  EXPECT_EQ(server->Slots(), 2) << "the host's own and the player's";
}

// One in five packets lost each way on the cable. Three players join ten
// times each, a re-run of one in its own game directory (-C), with a DOSBox
// that ends at once: what is measured is the join. Every re-run finds its
// old slot again, lost answers and all.
TEST_F(JoinNetworks, UnderOneInFiveLostEachWayJoinsSucceedAndRerunsKeepTheirSlots) {
  if (!SetUpHost(true)) return;
  const std::string rule = " numgen random mod 5 0 drop\n";
  ASSERT_TRUE(
      host.Nft("table inet loss {\n"
               "  chain in { type filter hook input priority 0; iifname != \"lo\"" +
               rule + "  }\n  chain out { type filter hook output priority 0; oifname != \"lo\"" +
               rule + "  }\n}\n"));
  constexpr int kPlayers = 3;
  constexpr int kRuns = 10;
  std::vector<std::unique_ptr<e2e::ScratchDirectory>> games;
  for (int p = 0; p < kPlayers; ++p) {
    games.push_back(std::make_unique<e2e::ScratchDirectory>());
    for (const auto& [name, contents] : e2e::NetworkGameFiles(launcher)) {
      std::FILE* file = std::fopen((games.back()->Path() + "/" + name).c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(contents.data(), 1, contents.size(), file);
      std::fclose(file);
    }
    const std::string box = games.back()->Path() + "/box";
    std::FILE* file = std::fopen(box.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(e2e::kInstantDosBox, file);
    std::fclose(file);
    std::filesystem::permissions(box, std::filesystem::perms::owner_all);
  }
  int joined = 0;
  for (int r = 0; r < kRuns; ++r) {
    std::vector<std::unique_ptr<TmuxTerminal>> runs;
    for (const auto& game : games) {
      runs.push_back(Player(kHostAddress, " --wait=5 -C " + e2e::Quoted(game->Path()) +
                                              " --dosbox " + e2e::Quoted(game->Path() + "/box")));
    }
    for (const auto& run : runs) run->SendKeys("F10");
    for (const auto& run : runs) {
      ASSERT_TRUE(e2e::Ended(*run, std::chrono::seconds(15))) << run->Describe();
      const int status = run->WaitForExit();
      EXPECT_TRUE(status == 0 || status == 2) << run->Describe();
      joined += status == 0 ? 1 : 0;
    }
  }
  std::printf("joins under 20%% loss each way: %d of %d\n", joined, kPlayers * kRuns);
  RecordProperty("joined", joined);
  EXPECT_GE(joined, 27);
  EXPECT_EQ(server->Slots(), 1 + kPlayers) << "a slot for each player, however often it joined";
}

// The player's resolver is an address that drops every question; the name
// is looked up behind the waiting line, and ESC acts at once.
TEST_F(JoinNetworks, AResolverThatNeverAnswersHoldsUpNothing) {
  if (!HaveNamespaces(true)) return;
  ASSERT_TRUE(player.Made());
  ASSERT_TRUE(player.EtcFile("resolv.conf", "nameserver 127.0.0.53\noptions timeout:10\n"));
  ASSERT_TRUE(
      player.Nft("table inet silent { chain in { type filter hook input priority 0;\n"
                 "  udp dport 53 drop\n  tcp dport 53 drop\n}\n}\n"));
  const auto run = Player("quiet-host.example");
  auto pressed = steady_clock::now();
  run->SendKeys("F10");
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return run->Row(1).starts_with("Waiting for the host at quiet-host.example:21213, "); },
      milliseconds(5000)))
      << run->Describe();
  // The time is the behaviour: a resolver's 10 s never hold the line up
  // (room left for a loaded machine).
  EXPECT_LT(steady_clock::now() - pressed, milliseconds(2000)) << "the waiting line came late";
  pressed = steady_clock::now();
  run->SendKeys("Escape");
  ASSERT_TRUE(e2e::Ended(*run, milliseconds(5000))) << run->Describe();
  EXPECT_LT(steady_clock::now() - pressed, milliseconds(2000)) << "ESC acted late";
  EXPECT_EQ(run->WaitForExit(), 2);
  EXPECT_NE(
      run->Read("stderr.txt").find("gave up waiting for the host at quiet-host.example:21213"),
      std::string::npos)
      << run->Describe();
}

}  // namespace
