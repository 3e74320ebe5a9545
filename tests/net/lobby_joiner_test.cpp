// A joiner's lobby against the host's, both as decisions, bytes carried by
// hand: the settings, the roster and a map arrive; a map whose bytes are
// not the digest's, or larger than the engine loads, is refused; a host that
// goes silent or sends what is not the lobby's is lost.
#include "net/lobby_joiner.h"

#include <gtest/gtest.h>

#include "maps/map_facts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Carries what is pending each way until neither side has more.
void Carry(LobbyHost& host, LobbyJoiner& joiner, std::int64_t now) {
  for (int round = 0; round < 10; ++round) {
    // Both directions are copied before Sent is called, because Sent lets the sender drop the
    // bytes that Pending showed.
    const Bytes up(joiner.Pending().begin(), joiner.Pending().end());
    joiner.Sent(now, up.size());
    host.Received(now, 1, up);
    const Bytes down(host.Pending(1).begin(), host.Pending(1).end());
    host.Sent(now, 1, down.size());
    joiner.Received(now, down);
  }
}

// The size claimed is given apart from the map, so the settings can say something the bytes do not
// bear out; the digest is that of the map passed in.
LobbyMatch MapMatch(const Bytes& map, std::uint32_t claimedBytes) {
  LobbyMatch match;
  match.settings.hostName = "Duke";
  match.settings.map = "ARENA.MAP";
  match.settings.mapBytes = claimedBytes;
  match.settings.mapSha = Sha256Of(map);
  match.map = std::make_shared<const Bytes>(map);
  return match;
}

TEST(LobbyJoiner, TakesTheSettingsTheRosterAndTheMap) {
  Bytes map(100000);
  // Mixing in the higher bits makes each block of 256 differ from the next: byte 0 is 0 and byte
  // 256 is 1, so chunks put together in the wrong order would show.
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  LobbyHost host;
  host.SetMatch(MapMatch(map, static_cast<std::uint32_t>(map.size())));
  LobbyJoiner joiner;
  ASSERT_TRUE(host.Accept(0, 1, "10.0.0.2:4000"));
  joiner.Connected(0, {"Bob", false});
  Carry(host, joiner, 0);
  ASSERT_TRUE(joiner.Settings());
  EXPECT_EQ(joiner.Settings()->hostName, "Duke");
  ASSERT_EQ(joiner.Roster().players.size(), 1u);
  EXPECT_EQ(joiner.Roster().players[0].name, "Bob");
  EXPECT_TRUE(joiner.TakeChanged());
  joiner.RequestMap();
  // Progress is known from the request on, before any chunk has come, with the total taken from
  // the settings.
  EXPECT_EQ(joiner.MapProgress(), std::make_pair(std::size_t{0}, map.size()));
  Carry(host, joiner, 0);
  const auto arrived = joiner.TakeMap();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(arrived->name, "ARENA.MAP");
  EXPECT_EQ(arrived->bytes, map);
  EXPECT_FALSE(joiner.MapProgress());
  // A second hello on the same connection updates the player's entry; this is how the host learns
  // that Bob now has the map.
  joiner.SetHello({"Bob", true});
  Carry(host, joiner, 0);
  EXPECT_TRUE(host.Roster().players[0].hasMap);
}

TEST(LobbyJoiner, AMapThatIsNotTheDigestsOrTooLargeIsRefused) {
  const Bytes map(5000, 1);
  // Each case breaks one promise of the settings: same size but other bytes, 4000 claimed for 5000
  // bytes, and a claim one byte over kLargestMapBytes.
  const struct {
    const char* what;
    LobbyMatch match;
  } cases[] = {
      {"bytes not the digest's",
       [&] {
         LobbyMatch m = MapMatch(map, 5000);
         // The size is still the 5000 claimed, so only the digest can tell these bytes from the
         // map.
         m.map = std::make_shared<const Bytes>(Bytes(5000, 2));
         return m;
       }()},
      {"another size than the settings'", MapMatch(map, 4000)},
      {"larger than the engine loads",
       MapMatch(map, static_cast<std::uint32_t>(map_limit::kLargestMapBytes + 1))},
  };
  for (const auto& c : cases) {
    LobbyHost host;
    host.SetMatch(c.match);
    LobbyJoiner joiner;
    ASSERT_TRUE(host.Accept(0, 1, "a"));
    joiner.Connected(0, {"Bob", false});
    Carry(host, joiner, 0);
    joiner.RequestMap();
    Carry(host, joiner, 0);
    EXPECT_FALSE(joiner.TakeMap()) << c.what;
    EXPECT_TRUE(joiner.TakeMapRefused()) << c.what;
    EXPECT_TRUE(joiner.Lost().empty()) << c.what << ": the lobby itself goes on";
  }
}

TEST(LobbyJoiner, AHostSilentOrNotSpeakingTheLobbyIsLost) {
  LobbyJoiner silent;
  silent.Connected(0, {"Bob", false});
  silent.Sent(0, silent.Pending().size());
  // The hello left at 0, so the joiner's own keep-alive is due at 2000 and not a millisecond
  // sooner.
  silent.Tick(1999);
  EXPECT_TRUE(silent.Pending().empty());
  silent.Tick(2000);
  EXPECT_FALSE(silent.Pending().empty()) << "a keep-alive of its own after 2 s";
  silent.Sent(2000, silent.Pending().size());
  silent.Received(2500, EncodeLobbyMessage(LobbyKeepAlive{}));
  EXPECT_FALSE(silent.Pending().empty()) << "the host's keep-alive answered";
  silent.Sent(2500, silent.Pending().size());
  // Last sent at 2500 gives 2500 + 2000 = 4500; last heard at 2500 gives 5500 for the silence. The
  // earlier one is due.
  EXPECT_EQ(silent.NextDue(), 4500) << "its own keep-alive comes first";
  silent.Tick(5499);
  EXPECT_TRUE(silent.Lost().empty());
  silent.Tick(5500);
  EXPECT_EQ(silent.Lost(), "the host was silent for 3 s");

  LobbyJoiner spoken;
  spoken.Connected(0, {"Bob", false});
  // A proper frame, but a hello goes from player to host, so whoever sends it here is not a host.
  spoken.Received(10, EncodeLobbyMessage(LobbyHello{"Eve", true}));
  EXPECT_FALSE(spoken.Lost().empty());
  LobbyJoiner garbled;
  garbled.Connected(0, {"Bob", false});
  // Read as a length, the first four letters are 0x48545450, more than 1 GiB, so the frame is
  // refused without waiting for a body.
  garbled.Received(10, Bytes{'H', 'T', 'T', 'P', '/', '1'});
  EXPECT_FALSE(garbled.Lost().empty());
}

}  // namespace
