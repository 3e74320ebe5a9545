// The host's answer on 127.0.0.1, served by hand as the program's waits
// serve it: each query gets the menu's facts at that moment with its own
// nonce, and anything else gets nothing.
#include "net/lan_answer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The tests play both ends in one thread: a Finder sends a datagram to the port after the match
// port, Serve(0) handles what has arrived, and the same Finder socket reads the reply. Nothing is
// answered between Serve calls, so a test must wait for the datagram to arrive, then serve, then
// receive. The facts in an answer come from the callback given to the LanAnswerer.
struct Finder {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ~Finder() { close(fd); }
  void Send(const Bytes& bytes, int port) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // What came back within `ms`, or nothing.
  Bytes Receive(int ms) const {
    pollfd watch{fd, POLLIN, 0};
    if (poll(&watch, 1, ms) <= 0) return {};
    Bytes buffer(512);
    const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
    buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return buffer;
  }
};

// An answerer on a free port past some match port.
int OpenSomewhere(LanAnswerer& answerer) {
  // The process id spreads the starting ports, so test runs side by side seldom try the same ones.
  // Process 12345 starts at 52345, then tries 52352. The start is at most 59999, which leaves over
  // 700 tries; 0 means none opened.
  for (int port = 40000 + getpid() % 20000; port < 65000; port += 7) {
    if (answerer.Open(port)) return port;
  }
  return 0;
}

TEST(LanAnswer, EachQueryGetsTheFactsOfThatMomentAndItsOwnNonce) {
  int players = 1;
  LanAnswerer answerer([&] {
    LanAnswer facts;
    facts.port = 21213;
    facts.playersIn = players;
    facts.playerName = "Duke";
    return facts;
  });
  const int port = OpenSomewhere(answerer);
  ASSERT_NE(port, 0);
  std::vector<BackgroundWatch> watches;
  answerer.Watch(watches);
  ASSERT_EQ(watches.size(), 1u);
  EXPECT_FALSE(answerer.Deadline());
  const Finder finder;
  for (const std::uint32_t nonce : {11u, 12u}) {
    const auto query = LanQuery(nonce);
    finder.Send(Bytes(query.begin(), query.end()), port + 1);
    // Changed after the query is sent but before it is served: nonce 11 gives 2 players and nonce
    // 12 gives 3. An answer made from facts read earlier would carry the old count.
    players = static_cast<int>(nonce) - 9;
    pollfd ready{watches[0].descriptor, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 2000), 1);
    EXPECT_FALSE(answerer.Serve(0)) << "nothing a screen shows changes";
    const std::optional<LanAnswer> answer = ReadLanAnswer(finder.Receive(2000));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->nonce, nonce);
    // The callback sets neither nonce nor host id, so the answerer has to fill in both.
    EXPECT_EQ(answer->hostId, answerer.HostId());
    EXPECT_EQ(answer->playersIn, players);
    EXPECT_EQ(answer->playerName, "Duke");
  }
}

TEST(LanAnswer, WhatIsNoQueryGetsNothingAndTheHookCountsThePlayersIn) {
  LanAnswerer answerer([] { return LanAnswer{0, 0, 21213, PlayersInNow(), 4, "", ""}; });
  const int port = OpenSomewhere(answerer);
  ASSERT_NE(port, 0);
  const Finder finder;
  const auto query = LanQuery(5);
  finder.Send(Bytes(query.begin(), query.begin() + 20), port + 1);  // short: no amplifier
  finder.Send(Bytes(100, 0x41), port + 1);
  // Gives both bad datagrams time to be queued before the single Serve. Any left unread would
  // stand ahead of the real query sent below.
  usleep(50000);
  answerer.Serve(0);
  EXPECT_TRUE(finder.Receive(100).empty());
  EXPECT_EQ(PlayersInNow(), 1) << "the host alone, with no lobby";
  PlayersInHook = [] { return 5; };
  finder.Send(Bytes(query.begin(), query.end()), port + 1);
  usleep(50000);
  answerer.Serve(0);
  // The hook is global, so it is cleared before the ASSERT below, which could leave the test early
  // and pass the 5 on to later tests.
  PlayersInHook = nullptr;
  const std::optional<LanAnswer> answer = ReadLanAnswer(finder.Receive(2000));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->playersIn, 5);
  EXPECT_FALSE(LanAnswerPort(65535)) << "no port past the last";
}

}  // namespace
