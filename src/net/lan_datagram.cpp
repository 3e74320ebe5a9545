/*
 * Writes and reads the two datagrams of the LAN search. Both start with the same 12 bytes: four of
 * magic, the version, the kind, two zeros and the nonce. An answer goes on with the host id, the
 * port, two player counts and two names, each led by its length. Queries are read leniently and
 * answers strictly, and a reader gives none rather than a partly filled result.
 */
#include "net/lan_datagram.h"

#include <algorithm>

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'F', 'S', 'T', 'F'};
constexpr std::uint8_t kQueryKind = 'Q';
constexpr std::uint8_t kAnswerKind = 'A';

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  // Highest byte first, whatever the machine's own order: 0x01020304 goes out as 1, 2, 3, 4. Get32
  // reverses exactly this.
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 |
         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::vector<std::uint8_t> Header(std::uint8_t kind, std::uint32_t nonce) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kLanLongestAnswer);
  for (const std::uint8_t byte : kMagic) bytes.push_back(byte);
  for (const std::uint8_t byte : {kLanVersion, kind, std::uint8_t{0}, std::uint8_t{0}}) {
    bytes.push_back(byte);
  }
  Put32(bytes, nonce);
  return bytes;
}

bool HasHeader(std::span<const std::uint8_t> datagram, std::uint8_t kind) {
  // The size test has to come first, as the comparisons after it index into the datagram. Any
  // version from 1 up passes here; ReadLanAnswer narrows that itself.
  return datagram.size() >= kLanHeaderBytes &&
         std::equal(kMagic.begin(), kMagic.end(), datagram.begin()) && datagram[4] >= 1 &&
         datagram[5] == kind;
}

std::uint8_t Count(int value) {
  // Clamped before the cast, which alone would wrap: 300 becomes 255 rather than 44, and -1
  // becomes 0.
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void PutName(std::vector<std::uint8_t>& bytes, const std::string& name) {
  const std::size_t length = std::min(name.size(), kLanNameLimit);
  // One byte holds the length, so kLanNameLimit must not exceed 255.
  bytes.push_back(static_cast<std::uint8_t>(length));
  bytes.insert(bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
}

// The name at `at`, moving `at` past it; none when it runs past the end or
// beyond the limit.
std::optional<std::string> TakeName(std::span<const std::uint8_t> datagram, std::size_t& at) {
  if (at >= datagram.size()) return std::nullopt;
  const std::size_t length = datagram[at++];
  // After the increment `at` is at most the size, so the subtraction cannot wrap. A length of 10
  // with 4 bytes left is refused before anything is copied.
  if (length > kLanNameLimit || datagram.size() - at < length) return std::nullopt;
  std::string name(datagram.begin() + static_cast<std::ptrdiff_t>(at),
                   datagram.begin() + static_cast<std::ptrdiff_t>(at + length));
  at += length;
  return name;
}

}  // namespace

std::array<std::uint8_t, kLanQueryBytes> LanQuery(std::uint32_t nonce) {
  std::array<std::uint8_t, kLanQueryBytes> query{};
  const std::vector<std::uint8_t> header = Header(kQueryKind, nonce);
  std::copy(header.begin(), header.end(), query.begin());
  return query;
}

std::optional<std::uint32_t> ReadLanQuery(std::span<const std::uint8_t> datagram) {
  // A longer datagram or a later version still passes, since the nonce keeps its place; bytes
  // after it are not looked at.
  if (datagram.size() < kLanQueryBytes || !HasHeader(datagram, kQueryKind)) return std::nullopt;
  return Get32(datagram, 8);
}

std::vector<std::uint8_t> LanAnswerBytes(const LanAnswer& answer) {
  std::vector<std::uint8_t> bytes = Header(kAnswerKind, answer.nonce);
  Put32(bytes, answer.hostId);
  bytes.push_back(static_cast<std::uint8_t>(answer.port >> 8));
  bytes.push_back(static_cast<std::uint8_t>(answer.port));
  bytes.push_back(Count(answer.playersIn));
  bytes.push_back(Count(answer.playersWanted));
  PutName(bytes, answer.playerName);
  PutName(bytes, answer.map);
  return bytes;
}

std::optional<LanAnswer> ReadLanAnswer(std::span<const std::uint8_t> datagram) {
  // Host id, port and the two counts follow the header; the first name's length byte comes right
  // after.
  constexpr std::size_t kFixed = kLanHeaderBytes + 4 + 2 + 2;
  if (datagram.size() < kFixed || !HasHeader(datagram, kAnswerKind) || datagram[4] != kLanVersion ||
      datagram[6] != 0 || datagram[7] != 0) {
    return std::nullopt;
  }
  LanAnswer answer;
  answer.nonce = Get32(datagram, 8);
  answer.hostId = Get32(datagram, 12);
  // Bytes 0x30 and 0x39 give 12345.
  answer.port = datagram[16] << 8 | datagram[17];
  answer.playersIn = datagram[18];
  answer.playersWanted = datagram[19];
  if (answer.port == 0) return std::nullopt;
  std::size_t at = kFixed;
  std::optional<std::string> name = TakeName(datagram, at);
  if (!name) return std::nullopt;
  std::optional<std::string> map = TakeName(datagram, at);
  // The second name must end exactly where the datagram does, so trailing bytes make the whole
  // answer invalid.
  if (!map || at != datagram.size()) return std::nullopt;
  answer.playerName = std::move(*name);
  answer.map = std::move(*map);
  return answer;
}
