// The datagrams of a search of the LAN for hosts: a finder broadcasts a
// query to the match port + 1, and every host's fstarter answers it with
// what its menu shows. DOSBox's server binds the match port itself once the
// host presses F10, so the answer lives beside it.
//
// Both start with the same header (big-endian): the magic "FSTF", a version
// (1), a kind ('Q' or 'A'), two zero bytes and the finder's nonce (4). A
// query is padded with zeros to kLanQueryBytes, no shorter than the longest
// answer, so that a forged source address never makes a host send more than
// it was sent. An answer goes on with the host's id (4, chosen at its start,
// so that a host reached at two addresses is listed once), the match port
// (2), the players in and wanted (1 each), then the host's player name and
// the map's name, each a length byte and that many bytes, and nothing more.
// Names are what a remote machine says: shown only after ShownNameUtf8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::uint8_t kLanVersion = 1;
inline constexpr std::size_t kLanHeaderBytes = 12;
inline constexpr std::size_t kLanNameLimit = 32;  // either name, in bytes
// Header, id, port, two counts, two lengths and the longest two names.
inline constexpr std::size_t kLanLongestAnswer =
    kLanHeaderBytes + 4 + 2 + 2 + 2 + 2 * kLanNameLimit;
inline constexpr std::size_t kLanQueryBytes = 96;
static_assert(kLanQueryBytes >= kLanLongestAnswer);

// What a host tells a finder.
struct LanAnswer {
  std::uint32_t nonce = 0;   // the query's, echoed
  std::uint32_t hostId = 0;  // one per host's run
  int port = 0;              // the match port, 1-65535
  int playersIn = 1;         // 0-255
  int playersWanted = 2;     // 0-255
  std::string playerName;    // at most kLanNameLimit bytes
  std::string map;           // "" with no user map; at most kLanNameLimit bytes
  bool operator==(const LanAnswer&) const = default;
};

std::array<std::uint8_t, kLanQueryBytes> LanQuery(std::uint32_t nonce);

// The nonce of a query, or none: shorter than kLanQueryBytes, another magic
// or kind, a version before 1. A later version's query is answered as this
// one's (its extra bytes are not read), so old hosts still show up.
std::optional<std::uint32_t> ReadLanQuery(std::span<const std::uint8_t> datagram);

// The answer's bytes; names longer than kLanNameLimit are cut there, the
// counts held to 0-255.
std::vector<std::uint8_t> LanAnswerBytes(const LanAnswer& answer);

// The answer a datagram holds, or none: another magic, version or kind,
// the two zero bytes not zero, a port of 0, a name longer than kLanNameLimit, or a length that is
// not exactly what its fields add up to.
std::optional<LanAnswer> ReadLanAnswer(std::span<const std::uint8_t> datagram);
