// The lobby's frames: every message comes back as it was sent, whether its
// bytes arrive at once or one at a time; a length over the limit is refused
// from its 4 bytes alone; a body out of range, of another version or with
// bytes left over is refused, and a refusal stays.
#include "net/lobby_protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

LobbySettings SomeSettings() {
  LobbySettings settings;
  settings.players = 4;
  settings.episode = 2;
  // Level 11 is allowed with episode 2, while a test below has level 9 refused with episode 1: the
  // range of the level depends on the episode.
  settings.level = 11;
  settings.skill = 3;
  settings.monstersOff = true;
  settings.respawn = 2;
  settings.gameType = 3;
  settings.hostName = "Duke";
  settings.map = "ARENA.MAP";
  settings.mapBytes = 300000;
  // The digest's first byte is set here and the last one, 31, in the chunk of EveryKind, so a
  // digest cut or shifted at either end would not compare equal.
  settings.mapSha[0] = 0xAB;
  return settings;
}

std::vector<LobbyMessage> EveryKind() {
  LobbyMapChunk chunk;
  chunk.sha[31] = 7;
  // 16384 + 6 = 16390, so this is a last chunk that ends exactly at the total, which must be
  // accepted.
  chunk.offset = 16384;
  chunk.total = 16390;
  chunk.bytes = Bytes(6, 0x55);
  LobbyRoster roster;
  roster.players = {{"Bob", "10.0.0.2:40000", true}, {"Alice", "10.0.0.3:40001", false}};
  return {
      LobbyHello{"Bob", true}, LobbyMapRequest{}, LobbyKeepAlive{}, SomeSettings(), roster, chunk,
      LobbyMapUnavailable{}};
}

TEST(LobbyProtocol, EveryMessageComesBackWholeOrByteByByte) {
  Bytes stream;
  for (const LobbyMessage& message : EveryKind()) {
    const Bytes frame = EncodeLobbyMessage(message);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  for (const bool byteByByte : {false, true}) {
    LobbyFrameReader reader;
    std::vector<LobbyMessage> got;
    // Next is called until it has nothing more, since one Feed may complete several messages or
    // none.
    auto take = [&] {
      while (auto message = reader.Next()) got.push_back(*message);
    };
    if (byteByByte) {
      for (const std::uint8_t byte : stream) {
        // The span covers a loop variable that is gone after this round, so the reader must keep
        // its own copy of the byte.
        reader.Feed({&byte, 1});
        take();
      }
    } else {
      reader.Feed(stream);
      take();
    }
    EXPECT_EQ(got, EveryKind()) << byteByByte;
    EXPECT_EQ(reader.fault(), LobbyFrameReader::Fault::None);
    // Nothing may be left in the reader once the last frame has been taken.
    EXPECT_FALSE(reader.Partial());
  }
}

TEST(LobbyProtocol, AHugeLengthIsRefusedFromItsFourBytes) {
  LobbyFrameReader reader;
  const Bytes gibibyte = {0x40, 0x00, 0x00, 0x00};
  reader.Feed(gibibyte);
  EXPECT_FALSE(reader.Next());
  // Next also returns nothing when bytes are still missing; the fault is what tells a refusal from
  // a wait.
  EXPECT_EQ(reader.fault(), LobbyFrameReader::Fault::Oversized);
  const Bytes keepAlive = EncodeLobbyMessage(LobbyKeepAlive{});
  reader.Feed(keepAlive);
  EXPECT_FALSE(reader.Next()) << "a refusal stays";
}

TEST(LobbyProtocol, BodiesThatAreNotExactlyAMessageAreRefused) {
  auto body = [](const LobbyMessage& message) {
    Bytes frame = EncodeLobbyMessage(message);
    // ParseLobbyBody takes a body without its 4 length bytes. In the settings, index 0 is then the
    // version, 1 the type, 2 the players, 3 the episode, 4 the level, 5 the skill, 6 the monsters,
    // 7 the respawn and 8 the game type.
    return Bytes(frame.begin() + 4, frame.end());
  };
  Bytes settings = body(SomeSettings());
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes copy = settings;
    copy[at] = value;
    return copy;
  };
  Bytes longer = settings;
  longer.push_back(0);
  Bytes shorter(settings.begin(), settings.end() - 1);
  LobbyRoster tooMany;
  tooMany.players.resize(2);
  Bytes roster = body(tooMany);
  roster[2] = 3;  // says three, holds two
  Bytes controlName = body(LobbyHello{"Bo\x1b", false});
  LobbyMapChunk chunk;
  chunk.total = 4;
  chunk.offset = 2;
  // Three bytes from offset 2 would end at 5, one past the total of 4.
  chunk.bytes = Bytes(3, 1);  // past the total
  const struct {
    const char* what;
    Bytes body;
  } cases[] = {
      {"another version", changed(0, 2)},
      {"an unknown type", changed(1, 0x7F)},
      {"one player", changed(2, 1)},
      {"nine players", changed(2, 9)},
      {"episode 4", changed(3, 4)},
      {"level 9 in episode 1",
       [&] {
         // Two bytes change here, because level 9 is out of range only together with the episode.
         Bytes copy = changed(3, 1);
         copy[4] = 9;
         return copy;
       }()},
      {"skill 5", changed(5, 5)},
      {"monsters 2", changed(6, 2)},
      {"respawn 0", changed(7, 0)},
      {"game type 4", changed(8, 4)},
      {"a byte left over", longer},
      {"a byte short", shorter},
      {"a roster that counts more than it holds", roster},
      {"a control byte in a name", controlName},
      {"a chunk past the map's end", body(chunk)},
      {"nothing but a version", Bytes{kLobbyVersion}},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseLobbyBody(c.body)) << c.what;
  // The body left as it was does parse, so the refusals above come from the changes made to it.
  EXPECT_TRUE(ParseLobbyBody(settings));
}

}  // namespace
