/*
 * Turns lobby messages into bytes and a byte stream back into messages. A frame is a four-byte
 * length, the version, a type and the fields; Encoder writes the fields through Writer, and the
 * parse functions take them back through Reader in the same order, so a change to one side needs
 * the other. LobbyFrameReader cuts frames from a stream that may arrive in any pieces and hands
 * each body to ParseLobbyBody. Parsing does not stop at a bad field: Reader remembers it, and the
 * whole message is refused at the end.
 */
#include "net/lobby_protocol.h"

#include <algorithm>

namespace {

class Writer {
 public:
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void Word(std::uint32_t value) {
    // Highest byte first, as Reader::Word expects: 0x00012345 goes out as 00 01 23 45.
    for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<std::uint8_t>(value >> shift));
  }
  void Text(const std::string& text, std::size_t limit) {
    // Text over the limit is cut, since Reader::Text spoils the message on a longer size. The size
    // goes in one byte, so a limit must not pass 255.
    const std::size_t size = std::min(text.size(), limit);
    Byte(static_cast<std::uint8_t>(size));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
  }
  void Digest(const Sha256Digest& digest) {
    bytes_.insert(bytes_.end(), digest.begin(), digest.end());
  }
  void Raw(std::span<const std::uint8_t> raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
  }
  std::vector<std::uint8_t> Framed(std::uint8_t type) {
    std::vector<std::uint8_t> frame;
    // The length counts the version and the type but not its own four bytes: a message with no
    // fields gives 2 and a frame of 6 bytes.
    const auto length = static_cast<std::uint32_t>(bytes_.size() + 2);
    for (int shift = 24; shift >= 0; shift -= 8) {
      frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    frame.push_back(kLobbyVersion);
    frame.push_back(type);
    frame.insert(frame.end(), bytes_.begin(), bytes_.end());
    return frame;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads a body; any read past its end, or a value out of its range, spoils it.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t Byte() {
    if (at_ >= bytes_.size()) return Spoil();
    return bytes_[at_++];
  }
  std::uint8_t Ranged(std::uint8_t least, std::uint8_t most) {
    const std::uint8_t value = Byte();
    if (value < least || value > most) Spoil();
    return value;
  }
  bool Flag() { return Ranged(0, 1) == 1; }
  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }
  std::string Text(std::size_t limit) {
    const std::size_t size = Byte();
    if (size > limit || bytes_.size() - std::min(at_, bytes_.size()) < size) {
      Spoil();
      return {};
    }
    std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size;
    // A name is printable ASCII: it is shown on screens and, for a map, named as a file.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
      Spoil();
    }
    return text;
  }
  Sha256Digest Digest() {
    Sha256Digest digest{};
    for (auto& byte : digest) byte = Byte();
    return digest;
  }
  std::vector<std::uint8_t> Rest() {
    // Takes all that is left, so it must be the last field read; at_ stays within the size, so
    // after a spoiled read this gives an empty vector.
    std::vector<std::uint8_t> rest(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.end());
    at_ = bytes_.size();
    return rest;
  }
  // Reaching the end alone is not enough, as Spoil also moves at_ there; bytes left over refuse
  // the message too.
  bool Whole() const { return !spoiled_ && at_ == bytes_.size(); }

 private:
  std::uint8_t Spoil() {
    spoiled_ = true;
    // With at_ at the end, each later Byte spoils again and returns 0, so loops over fields finish
    // without reading outside the body.
    at_ = bytes_.size();
    return 0;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool spoiled_ = false;
};

// Each call writes one message's fields and returns the type byte, which Framed puts ahead of them
// once the fields are known.
struct Encoder {
  Writer& out;
  std::uint8_t operator()(const LobbyHello& m) {
    out.Text(m.name, kPlayerNameLimit);
    out.Byte(m.hasMap ? 1 : 0);
    return lobby_type::kHello;
  }
  std::uint8_t operator()(const LobbyMapRequest& m) {
    out.Digest(m.sha);
    return lobby_type::kMapRequest;
  }
  std::uint8_t operator()(const LobbyKeepAlive&) { return lobby_type::kKeepAlive; }
  std::uint8_t operator()(const LobbySettings& m) {
    for (const std::uint8_t value : {m.players, m.episode, m.level, m.skill}) out.Byte(value);
    out.Byte(m.monstersOff ? 1 : 0);
    out.Byte(m.respawn);
    out.Byte(m.gameType);
    out.Text(m.hostName, kPlayerNameLimit);
    out.Text(m.map, kMapNameLimit);
    out.Word(m.mapBytes);
    out.Digest(m.mapSha);
    return lobby_type::kSettings;
  }
  std::uint8_t operator()(const LobbyRoster& m) {
    const std::size_t count = std::min(m.players.size(), kLobbyRosterLimit);
    out.Byte(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
      out.Text(m.players[i].name, kPlayerNameLimit);
      out.Text(m.players[i].address, kAddressLimit);
      out.Byte(m.players[i].hasMap ? 1 : 0);
    }
    return lobby_type::kRoster;
  }
  std::uint8_t operator()(const LobbyMapChunk& m) {
    out.Digest(m.sha);
    out.Word(m.offset);
    out.Word(m.total);
    // No size of its own goes before the bytes: the frame's length bounds them and ParseChunk
    // takes the rest.
    out.Raw(m.bytes);
    return lobby_type::kMapChunk;
  }
  std::uint8_t operator()(const LobbyMapUnavailable& m) {
    out.Digest(m.sha);
    return lobby_type::kMapUnavailable;
  }
};

std::optional<LobbyMessage> ParseSettings(Reader& in) {
  LobbySettings m;
  m.players = in.Ranged(2, 8);
  m.episode = in.Ranged(1, 3);
  // The bound needs the episode read just before: level 9 is refused in episode 1 and accepted in
  // episode 2.
  m.level = in.Ranged(1, m.episode == 1 ? 8 : 11);
  m.skill = in.Ranged(1, 4);
  m.monstersOff = in.Flag();
  m.respawn = in.Ranged(1, 4);
  m.gameType = in.Ranged(1, 3);
  m.hostName = in.Text(kPlayerNameLimit);
  m.map = in.Text(kMapNameLimit);
  m.mapBytes = in.Word();
  m.mapSha = in.Digest();
  return m;
}

std::optional<LobbyMessage> ParseRoster(Reader& in) {
  LobbyRoster m;
  const std::uint8_t count = in.Ranged(0, kLobbyRosterLimit);
  // A count over the limit has spoiled the reader, yet the loop still runs, up to 255 times, on
  // empty entries; the message is refused after.
  for (std::uint8_t i = 0; i < count; ++i) {
    LobbyRosterEntry entry;
    entry.name = in.Text(kPlayerNameLimit);
    entry.address = in.Text(kAddressLimit);
    entry.hasMap = in.Flag();
    m.players.push_back(std::move(entry));
  }
  return m;
}

std::optional<LobbyMessage> ParseChunk(Reader& in) {
  LobbyMapChunk m;
  m.sha = in.Digest();
  m.offset = in.Word();
  m.total = in.Word();
  m.bytes = in.Rest();
  // The offset is compared with the total first, so the subtraction cannot wrap. With total 100
  // and offset 90, a chunk of 20 bytes is refused, as just 10 remain.
  if (m.bytes.empty() || m.bytes.size() > kMapChunkBytes || m.offset > m.total ||
      m.total - m.offset < m.bytes.size()) {
    return std::nullopt;
  }
  return m;
}

std::optional<LobbyMessage> ParseOfType(std::uint8_t type, Reader& in) {
  switch (type) {
    case lobby_type::kHello: {
      LobbyHello m;
      m.name = in.Text(kPlayerNameLimit);
      m.hasMap = in.Flag();
      return m;
    }
    case lobby_type::kMapRequest:
      return LobbyMapRequest{in.Digest()};
    case lobby_type::kKeepAlive:
      return LobbyKeepAlive{};
    case lobby_type::kSettings:
      return ParseSettings(in);
    case lobby_type::kRoster:
      return ParseRoster(in);
    case lobby_type::kMapChunk:
      return ParseChunk(in);
    case lobby_type::kMapUnavailable:
      return LobbyMapUnavailable{in.Digest()};
    default:
      return std::nullopt;
  }
}

std::uint32_t LengthAt(const std::uint8_t* bytes) {
  // Needs four readable bytes. Each is widened before the shift, as a shifted int could overflow
  // for a high first byte.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

struct Describer {
  std::string operator()(const LobbyHello& m) const {
    return "hello " + m.name + (m.hasMap ? ", has the map" : ", lacks the map");
  }
  std::string operator()(const LobbyMapRequest& m) const {
    return "map request " + HexOf(m.sha).substr(0, 16);
  }
  std::string operator()(const LobbyKeepAlive&) const { return "keep-alive"; }
  std::string operator()(const LobbySettings& m) const {
    return "settings: " + std::to_string(m.players) + " players, episode " +
           std::to_string(m.episode) + " level " + std::to_string(m.level) + ", skill " +
           std::to_string(m.skill) + ", monsters " + (m.monstersOff ? "off" : "on") + ", respawn " +
           std::to_string(m.respawn) + ", type " + std::to_string(m.gameType) + ", host " +
           m.hostName + ", map " + (m.map.empty() ? "none" : m.map) + " " +
           std::to_string(m.mapBytes) + " bytes " + HexOf(m.mapSha).substr(0, 16);
  }
  std::string operator()(const LobbyRoster& m) const {
    std::string text = "roster of " + std::to_string(m.players.size());
    for (const auto& entry : m.players) text += ", " + entry.name + " at " + entry.address;
    return text;
  }
  std::string operator()(const LobbyMapChunk& m) const {
    return "map chunk " + std::to_string(m.bytes.size()) + " at " + std::to_string(m.offset) +
           " of " + std::to_string(m.total);
  }
  std::string operator()(const LobbyMapUnavailable& m) const {
    return "map unavailable " + HexOf(m.sha).substr(0, 16);
  }
};

}  // namespace

std::string DescribeLobbyMessage(const LobbyMessage& message) {
  return std::visit(Describer{}, message);
}

std::vector<std::uint8_t> EncodeLobbyMessage(const LobbyMessage& message) {
  Writer out;
  const std::uint8_t type = std::visit(Encoder{out}, message);
  return out.Framed(type);
}

std::optional<LobbyMessage> ParseLobbyBody(std::span<const std::uint8_t> body) {
  // The size is tested first; a frame with length 0 or 1 has no type byte and is refused here.
  if (body.size() < 2 || body[0] != kLobbyVersion) return std::nullopt;
  Reader in(body.subspan(2));
  std::optional<LobbyMessage> message = ParseOfType(body[1], in);
  if (!message || !in.Whole()) return std::nullopt;
  return message;
}

void LobbyFrameReader::Feed(std::span<const std::uint8_t> bytes) {
  if (fault_ != Fault::None) return;
  // What was taken goes before more comes: a stream of many small messages
  // costs each byte one move, not one a message.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(taken_));
  taken_ = 0;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<LobbyMessage> LobbyFrameReader::Next() {
  const std::size_t left = buffer_.size() - taken_;
  if (fault_ != Fault::None || left < 4) return std::nullopt;
  const std::uint32_t length = LengthAt(buffer_.data() + taken_);
  // Judged from the header alone, before the body is awaited, so an oversized length cannot make
  // the buffer grow to hold it.
  if (length > kLobbyFrameLimit) {
    fault_ = Fault::Oversized;
    buffer_.clear();
    taken_ = 0;
    return std::nullopt;
  }
  // With length 10 and 9 bytes after the header nothing is taken, and the same header is read
  // again after the next Feed.
  if (left - 4 < length) return std::nullopt;
  std::optional<LobbyMessage> message =
      ParseLobbyBody(std::span<const std::uint8_t>(buffer_).subspan(taken_ + 4, length));
  taken_ += 4 + length;
  // A refused body ends the stream: fault_ stays set, and later Feed and Next calls do nothing.
  if (!message) {
    fault_ = Fault::Malformed;
    buffer_.clear();
    taken_ = 0;
  }
  return message;
}
