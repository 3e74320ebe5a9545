// The host's lobby as decisions, on made-up times: nothing waits. Two real
// players keep their lobby (keep-alives each second, reading all they are
// sent) beside a hostile peer of each kind; the hostile one is closed with
// one line in the report, the players stay on the roster and get every
// change of the settings.
#include "net/lobby_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(const LobbyMessage& message) {
  return EncodeLobbyMessage(message);
}

// Without a map name the map fields keep their defaults and no bytes are attached; with one, size
// and digest describe the bytes given.
LobbyMatch MatchOf(int players, std::string map = {}, Bytes bytes = {}) {
  LobbyMatch match;
  match.settings.players = static_cast<std::uint8_t>(players);
  match.settings.hostName = "Duke";
  if (!map.empty()) {
    match.settings.map = std::move(map);
    match.settings.mapBytes = static_cast<std::uint32_t>(bytes.size());
    match.settings.mapSha = Sha256Of(bytes);
    // This comes last because the move gives the bytes away; size and digest have to be taken
    // before it.
    match.map = std::make_shared<const Bytes>(std::move(bytes));
  }
  return match;
}

// A host and the players who read all they are sent, on a clock of its own.
struct Lobby {
  LobbyHost host;
  std::int64_t now = 0;
  // What each player was sent, decoded and in order of arrival; the tests judge the host by this.
  std::map<LobbyPeer, std::vector<LobbyMessage>> heard;
  // One reader for each player, kept between calls of Read so that a frame cut in two can be
  // finished by the next.
  std::map<LobbyPeer, LobbyFrameReader> readers;
  // Only these peers send keep-alives and have their bytes read by Read. A peer accepted without
  // Join stays out, and taking one off the list makes it fall silent.
  std::vector<LobbyPeer> players;
  std::vector<LobbyPeer> closed;

  void Join(LobbyPeer peer, const std::string& name) {
    ASSERT_TRUE(host.Accept(now, peer, "10.0.0." + std::to_string(peer) + ":4000"));
    players.push_back(peer);
    host.Received(now, peer, Frame(LobbyHello{name, true}));
  }
  void Read() {
    for (const LobbyPeer peer : players) {
      const auto pending = host.Pending(peer);
      readers[peer].Feed(pending);
      // Called after the reader has been fed, as it tells the host that these bytes have left.
      host.Sent(now, peer, pending.size());
      while (auto message = readers[peer].Next()) heard[peer].push_back(*message);
    }
    // Closings add up over the whole run, so a peer closed twice or a player closed by mistake
    // would show in the list.
    for (const LobbyPeer peer : host.TakeClosing()) closed.push_back(peer);
  }
  // Runs to `until` in steps of 100 ms: each player sends a keep-alive each
  // second, `each` acts at every step; Tick only when it is due.
  void RunTo(std::int64_t until, const std::function<void()>& each = {}) {
    // The order within a step matters: keep-alives go in before Tick, so no player is judged on a
    // silence it has just broken, and Read comes last, so what the host sent or closed is seen in
    // the same step.
    while (now < until) {
      now += 100;
      if (now % 1000 == 0) {
        for (const LobbyPeer peer : players) host.Received(now, peer, Frame(LobbyKeepAlive{}));
      }
      if (each) each();
      // Since Tick waits for NextDue, a deadline that NextDue reported too late would show as a
      // drop that comes too late.
      if (const auto due = host.NextDue(); due && *due <= now) host.Tick(now);
      Read();
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : host.Roster().players) names.push_back(entry.name);
    return names;
  }
  std::optional<LobbySettings> LastSettings(LobbyPeer peer) const {
    std::optional<LobbySettings> last;
    // The method is const, so it uses at, which throws for a peer that has no entry in heard. The
    // loop runs to the end to find the newest settings, not the first.
    for (const auto& message : heard.at(peer)) {
      if (const auto* s = std::get_if<LobbySettings>(&message)) last = *s;
    }
    return last;
  }
};

TEST(LobbyHost, AHostilePeerIsDroppedWithOneLineAndThePlayersGoOn) {
  const LobbyPeer kHostile = 9;
  const struct {
    const char* what;
    std::function<void(Lobby&)> act;  // at every 100 ms step
    // The step in which the drop must be seen; at the step 100 ms before, nothing may be closed
    // yet. The silent peer, accepted at 0, has 3000 here.
    std::int64_t droppedBy;
    const char* line;
  } cases[] = {
      {"random bytes",
       [](Lobby& l) {
         // The length, 3, matches the three bytes that follow, so the frame is whole; it is
         // refused for its body, which begins with 9 where the version belongs.
         if (l.now == 500) l.host.Received(l.now, kHostile, Bytes{0, 0, 0, 3, 9, 1, 0});
       },
       500, "not the lobby's"},
      {"a 1 GiB length",
       [](Lobby& l) {
         // The length is read with its high byte first, so 0x40 in front makes 2 to the power of
         // 30. The host must not wait for the rest.
         if (l.now == 500) l.host.Received(l.now, kHostile, Bytes{0x40, 0, 0, 0, 1});
       },
       500, "over the length limit"},
      {"one byte a second",
       [](Lobby& l) {
         static const Bytes hello = Frame(LobbyHello{"Slow", false});
         // Byte 0 goes out at 1000 ms, byte 1 at 2000 and so on. At 11000 exactly 10 s have passed
         // since the first, so 11100 is the first step over the limit. A byte each second also
         // keeps the peer from being dropped as silent.
         const std::int64_t i = l.now / 1000 - 1;
         if (l.now % 1000 == 0 && i < static_cast<std::int64_t>(hello.size())) {
           l.host.Received(l.now, kHostile, Bytes{hello[static_cast<std::size_t>(i)]});
         }
       },
       11100, "took over 10 s"},
      {"a flood",
       [](Lobby& l) {
         if (l.now != 500) return;
         Bytes flood;
         // All 60 frames go in with one call at one time, so they count within the same second
         // however the host measures it.
         for (int i = 0; i < 60; ++i) {
           const Bytes one = Frame(LobbyKeepAlive{});
           flood.insert(flood.end(), one.begin(), one.end());
         }
         l.host.Received(l.now, kHostile, flood);
       },
       500, "messages in a second"},
      {"silence", [](Lobby&) {}, 3000, "silent for 3 s"},
      {"the map asked for again and again",
       [](Lobby& l) {
         // Requests fall at 500, 1000 and on every half second, so the ninth, the first over 8,
         // comes at 4500.
         if (l.now % 500 == 0) l.host.Received(l.now, kHostile, Frame(LobbyMapRequest{}));
         if (l.now % 1000 == 0) l.host.Received(l.now, kHostile, Frame(LobbyKeepAlive{}));
         l.host.Sent(l.now, kHostile, l.host.Pending(kHostile).size());  // it reads it all
       },
       4500, "asked for the map over 8 times"},
      {"a host's message",
       [](Lobby& l) {
         // The frame is well formed; it is refused because settings go from host to player only.
         if (l.now == 500) l.host.Received(l.now, kHostile, Frame(LobbySettings{}));
       },
       500, "only the host sends"},
  };
  for (const auto& c : cases) {
    Lobby lobby;
    lobby.host.SetMatch(MatchOf(3));
    lobby.Join(1, "Bob");
    // Accepted between the two joins and without a hello, so its removal must leave the players on
    // both sides of it alone. Its times run from 0.
    ASSERT_TRUE(lobby.host.Accept(0, kHostile, "10.0.0.66:6666"));
    lobby.Join(2, "Alice");
    lobby.RunTo(c.droppedBy - 100, [&] { c.act(lobby); });
    EXPECT_TRUE(lobby.closed.empty()) << c.what << ": not before " << c.droppedBy;
    lobby.RunTo(c.droppedBy, [&] { c.act(lobby); });
    EXPECT_EQ(lobby.closed, std::vector<LobbyPeer>{kHostile}) << c.what;
    const auto report = lobby.host.Report();
    ASSERT_EQ(report.size(), 1u) << c.what;
    EXPECT_NE(report[0].find("10.0.0.66:6666"), std::string::npos) << report[0];
    EXPECT_NE(report[0].find(c.line), std::string::npos) << c.what << ": " << report[0];
    // The settings change only after the drop, and 20 s more go by, well past the 3 s and 10 s
    // limits, to show that both players are still served and not dropped later.
    lobby.host.SetMatch(MatchOf(5));
    lobby.RunTo(lobby.now + 20000);
    EXPECT_EQ(lobby.Names(), (std::vector<std::string>{"Bob", "Alice"})) << c.what;
    for (const LobbyPeer player : {1u, 2u}) {
      ASSERT_TRUE(lobby.LastSettings(player)) << c.what;
      EXPECT_EQ(lobby.LastSettings(player)->players, 5) << c.what;
    }
  }
}

TEST(LobbyHost, TheRosterIsInJoinOrderAndLosesALeaverWithinThreeSeconds) {
  Lobby lobby;
  lobby.host.SetMatch(MatchOf(4));
  lobby.Join(3, "Bob");
  lobby.Join(1, "Alice");
  lobby.Join(2, "Carol");
  EXPECT_TRUE(lobby.host.TakeRosterChanged());
  EXPECT_EQ(lobby.Names(), (std::vector<std::string>{"Bob", "Alice", "Carol"}));
  // Three joined, and the host counts as a player too.
  EXPECT_EQ(lobby.host.PlayersIn(), 4);
  lobby.host.Closed(1);  // closed its connection
  // Alice must leave this list as well, or RunTo would go on sending and reading for a peer that
  // is closed.
  lobby.players.erase(std::find(lobby.players.begin(), lobby.players.end(), 1u));
  EXPECT_EQ(lobby.Names(), (std::vector<std::string>{"Bob", "Carol"}));
  // Carol's machine goes away without a word: off within 3 s of her last.
  lobby.players.pop_back();
  // Carol was last heard at 0, with her hello, so her 3 s are up at 3000. Bob sends at 1000, 2000
  // and 3000 and stays.
  lobby.RunTo(1000);
  lobby.RunTo(3900);
  EXPECT_EQ(lobby.Names(), (std::vector<std::string>{"Bob"}));
  // Taking the change clears it: true for the two who left since the call above, then false as
  // nothing has changed in between.
  EXPECT_TRUE(lobby.host.TakeRosterChanged());
  EXPECT_FALSE(lobby.host.TakeRosterChanged());
  // What Bob was told last is the roster as it stands.
  const LobbyRoster* last = nullptr;
  // The pointer found here points into Bob's list of messages, so nothing more may be read for him
  // while it is in use.
  for (const auto& message : lobby.heard[3]) {
    if (const auto* roster = std::get_if<LobbyRoster>(&message)) last = roster;
  }
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->players.size(), 1u);
  EXPECT_EQ(last->players[0].address, "10.0.0.3:4000");
  EXPECT_EQ(PlayersInLine({"Duke", "Bob"}), "2 players in: Duke, Bob");
}

TEST(LobbyHost, AtMost32ConnectionsAndTheRefusedCountedInOneLine) {
  LobbyHost host;
  for (LobbyPeer peer = 0; peer < 32; ++peer) EXPECT_TRUE(host.Accept(0, peer, "a"));
  // Peers 32 to 99 are the 68 that the one line of the report counts.
  for (LobbyPeer peer = 32; peer < 100; ++peer) EXPECT_FALSE(host.Accept(0, peer, "a"));
  EXPECT_EQ(host.Report(),
            std::vector<std::string>{"lobby: refused 68 connections over the limit of 32"});
  host.Closed(0);
  EXPECT_TRUE(host.Accept(0, 100, "a")) << "a place freed is taken";
}

TEST(LobbyHost, SettingsGoOutOnlyWhenChangedAndTheMapInChunks) {
  Bytes map(40000);
  // Neighbouring bytes differ by 7, wrapping at 256, so byte 37 is 259 - 256 = 3 and a shift by
  // one byte would show.
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i * 7);
  Lobby lobby;
  lobby.host.SetMatch(MatchOf(2, "ARENA.MAP", map));
  lobby.Join(1, "Bob");
  lobby.Read();
  const std::size_t before = lobby.heard[1].size();
  // An equal match with its own copy of the map's bytes, so the host has to compare the contents
  // to know that nothing changed.
  lobby.host.SetMatch(MatchOf(2, "ARENA.MAP", map));
  lobby.Read();
  EXPECT_EQ(lobby.heard[1].size(), before) << "the same settings are not sent again";

  Sha256Digest other{};
  // This digest is not the map's, so the host has nothing to send for it and must answer
  // LobbyMapUnavailable.
  lobby.host.Received(lobby.now, 1, Frame(LobbyMapRequest{other}));
  lobby.host.Received(lobby.now, 1, Frame(LobbyMapRequest{Sha256Of(map)}));
  lobby.host.Received(lobby.now, 1, Frame(LobbyMapRequest{Sha256Of(map)}));  // ignored: in flight
  lobby.Read();
  Bytes got;
  int unavailable = 0;
  for (const auto& message : lobby.heard[1]) {
    if (const auto* chunk = std::get_if<LobbyMapChunk>(&message)) {
      // Each chunk must begin where the bytes so far end. The pattern repeats every 256 bytes, so
      // the comparison of contents alone would not prove the order.
      EXPECT_EQ(chunk->offset, got.size());
      EXPECT_EQ(chunk->total, map.size());
      got.insert(got.end(), chunk->bytes.begin(), chunk->bytes.end());
    }
    if (std::holds_alternative<LobbyMapUnavailable>(message)) ++unavailable;
  }
  EXPECT_EQ(got, map);
  // One, for the other digest. The repeated request brings neither a refusal nor a second copy,
  // which would start again at offset 0 and fail above.
  EXPECT_EQ(unavailable, 1);
}

}  // namespace
