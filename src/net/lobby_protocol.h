// The lobby's messages, as they travel over its TCP connection: the host's
// fstarter tells each joiner the match (its settings, the host's name, who
// is in) and sends the map; a joiner says who it is and asks for the map.
// doc/lobby-protocol.md is the description a third party implements from.
//
// A message is a frame: a 4-byte big-endian length of what follows, then a
// version byte, a type byte and the body. A length over kLobbyFrameLimit is
// refused as soon as its 4 bytes are in, before any of it is kept, and a body
// that does not parse exactly (a field out of its range, bytes left over) is
// refused too: a peer that sends either is dropped, never guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "net/sha256.h"

inline constexpr std::uint8_t kLobbyVersion = 1;
inline constexpr std::size_t kMapChunkBytes = 16384;
// The body of the largest message (a map chunk) with its head, and room.
inline constexpr std::size_t kLobbyFrameLimit = 20000;
inline constexpr std::size_t kLobbyRosterLimit = 32;
inline constexpr std::size_t kPlayerNameLimit = 10;
inline constexpr std::size_t kMapNameLimit = 12;
inline constexpr std::size_t kAddressLimit = 21;  // "255.255.255.255:65535"

namespace lobby_type {
inline constexpr std::uint8_t kHello = 0x01;
inline constexpr std::uint8_t kMapRequest = 0x02;
inline constexpr std::uint8_t kKeepAlive = 0x03;
inline constexpr std::uint8_t kSettings = 0x10;
inline constexpr std::uint8_t kRoster = 0x11;
inline constexpr std::uint8_t kMapChunk = 0x12;
inline constexpr std::uint8_t kMapUnavailable = 0x13;
}  // namespace lobby_type

// Joiner to host, first and whenever what it says changes.
struct LobbyHello {
  std::string name;
  bool hasMap = false;  // holds the host's map, or the match has none
  bool operator==(const LobbyHello&) const = default;
};

// Joiner to host: the map of that digest, please.
struct LobbyMapRequest {
  Sha256Digest sha{};
  bool operator==(const LobbyMapRequest&) const = default;
};

// Either way, when nothing else was sent for a while.
struct LobbyKeepAlive {
  bool operator==(const LobbyKeepAlive&) const = default;
};

// Host to joiner: the match as the host's menu shows it now.
struct LobbySettings {
  std::uint8_t players = 2;   // 2..8
  std::uint8_t episode = 1;   // 1..3
  std::uint8_t level = 1;     // 1..8 in episode 1, 1..11 in the others
  std::uint8_t skill = 1;     // 1..4
  bool monstersOff = false;   // the launcher's /m
  std::uint8_t respawn = 4;   // 1 monsters, 2 items, 3 inventory, 4 all
  std::uint8_t gameType = 1;  // 1 standard DM, 2 co-operative, 3 old DukeMatch
  std::string hostName;
  std::string map;  // "" for none
  std::uint32_t mapBytes = 0;
  Sha256Digest mapSha{};
  bool operator==(const LobbySettings&) const = default;
};

struct LobbyRosterEntry {
  std::string name;
  std::string address;
  bool hasMap = false;
  bool operator==(const LobbyRosterEntry&) const = default;
};

// Host to joiner: every joiner connected, in join order.
struct LobbyRoster {
  std::vector<LobbyRosterEntry> players;
  bool operator==(const LobbyRoster&) const = default;
};

// Host to joiner: `bytes` at `offset` of the map of digest `sha`, `total`
// bytes long; the chunks come in order.
struct LobbyMapChunk {
  Sha256Digest sha{};
  std::uint32_t offset = 0;
  std::uint32_t total = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const LobbyMapChunk&) const = default;
};

// Host to joiner: the map of that digest is not (or no longer) served.
struct LobbyMapUnavailable {
  Sha256Digest sha{};
  bool operator==(const LobbyMapUnavailable&) const = default;
};

using LobbyMessage = std::variant<LobbyHello, LobbyMapRequest, LobbyKeepAlive, LobbySettings,
                                  LobbyRoster, LobbyMapChunk, LobbyMapUnavailable>;

// The message in words, for the trace: "hello Bob, has the map",
// "settings: 4 players, episode 2 level 4, ...", "map chunk 16384 at 0 of 300000".
std::string DescribeLobbyMessage(const LobbyMessage& message);

// The frame of `message`, ready to send.
std::vector<std::uint8_t> EncodeLobbyMessage(const LobbyMessage& message);

// The message of one frame's body (version, type and what follows, without
// the length); none when it is not exactly a message of this version.
std::optional<LobbyMessage> ParseLobbyBody(std::span<const std::uint8_t> body);

// Cuts a byte stream into messages.
class LobbyFrameReader {
 public:
  enum class Fault : std::uint8_t { None, Oversized, Malformed };
  // Takes bytes as they came; a fault stays once it is found.
  void Feed(std::span<const std::uint8_t> bytes);
  // The next whole message, if one is in; none at a fault.
  std::optional<LobbyMessage> Next();
  Fault fault() const { return fault_; }
  // Whether part of a message is in: a frame begun and not ended.
  bool Partial() const { return buffer_.size() > taken_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t taken_ = 0;  // the bytes of buffer_ already made messages
  Fault fault_ = Fault::None;
};
