/*
 * Builds and recognises the bare headers by which a client and a server agree on a node. Request
 * and reply both start from EchoHeader and get their nodes through WriteNode, while the checks and
 * the parser read the same offsets back. The read helpers test no bounds themselves, so each
 * function that takes a datagram checks its size before the first read.
 */
#include "net/ipx_registration.h"

namespace {

// Offsets into the header.
constexpr std::size_t kChecksum = 0;
constexpr std::size_t kLength = 2;
constexpr std::size_t kTransportControl = 4;
constexpr std::size_t kDestination = 6;
constexpr std::size_t kSource = 18;
// Within a destination or a source.
constexpr std::size_t kNetwork = 0;
constexpr std::size_t kNodeAddress = 4;
// Offsets add up: the destination's port is at 6 + 8 = 14, the source's at 18 + 8 = 26.
constexpr std::size_t kNodePort = 8;
constexpr std::size_t kSocket = 10;

constexpr std::uint16_t kEchoSocket = 2;
constexpr std::uint32_t kServerNetwork = 1;

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The bytes widen to int before the shift, so the high one is not lost: 02 40 reads as 576.
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Widened to 32 unsigned bits first, because a high half of 8000 or more would not fit a signed
  // int once shifted.
  return static_cast<std::uint32_t>(Read16(bytes, at)) << 16 | Read16(bytes, at + 2);
}

void Write16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// Fills in the address and port alone; the network before them and the socket after them stay as
// the caller left them. The address bytes are already in network order and are copied as they
// stand.
void WriteNode(std::span<std::uint8_t> bytes, std::size_t at, IpxAssignedNode node) {
  for (std::size_t i = 0; i < node.address.size(); ++i)
    bytes[at + kNodeAddress + i] = node.address[i];
  Write16(bytes, at + kNodePort, node.port);
}

std::array<std::uint8_t, kIpxHeaderBytes> EchoHeader() {
  // The zeros count: they are the null node and network 0 that a request's destination keeps, and
  // the transport control of 0 that the parser insists on.
  std::array<std::uint8_t, kIpxHeaderBytes> header{};
  Write16(header, kChecksum, 0xFFFF);
  Write16(header, kLength, kIpxHeaderBytes);
  Write16(header, kDestination + kSocket, kEchoSocket);
  Write16(header, kSource + kSocket, kEchoSocket);
  return header;
}

}  // namespace

std::array<std::uint8_t, kIpxHeaderBytes> IpxRegistrationRequest(IpxAssignedNode source) {
  std::array<std::uint8_t, kIpxHeaderBytes> request = EchoHeader();
  WriteNode(request, kSource, source);
  return request;
}

// Only the address half of the destination node is compared; its port may hold anything.
bool IsIpxRegistrationRequest(std::span<const std::uint8_t> datagram) {
  return datagram.size() >= kIpxHeaderBytes &&
         Read16(datagram, kDestination + kSocket) == kEchoSocket &&
         Read32(datagram, kDestination + kNodeAddress) == 0;
}

std::array<std::uint8_t, kIpxHeaderBytes> IpxRegistrationReply(IpxAssignedNode client,
                                                               IpxAssignedNode server) {
  std::array<std::uint8_t, kIpxHeaderBytes> reply = EchoHeader();
  WriteNode(reply, kDestination, client);
  // Sets the last byte of the four-byte network; the three zeros before it make the field read as
  // 1.
  reply[kSource + kNetwork + 3] = kServerNetwork;
  WriteNode(reply, kSource, server);
  return reply;
}

bool IsIpxDatagram(std::span<const std::uint8_t> datagram) {
  return datagram.size() >= kIpxHeaderBytes && Read16(datagram, kChecksum) == 0xFFFF &&
         Read16(datagram, kLength) == datagram.size();
}

std::optional<IpxAssignedNode> ParseIpxRegistrationReply(std::span<const std::uint8_t> datagram) {
  // An exact size, where the request check takes a longer datagram too: a caller may copy what
  // passes into an array of kIpxHeaderBytes.
  if (datagram.size() != kIpxHeaderBytes) return std::nullopt;
  if (Read16(datagram, kChecksum) != 0xFFFF || Read16(datagram, kLength) != kIpxHeaderBytes ||
      datagram[kTransportControl] != 0) {
    return std::nullopt;
  }
  if (Read32(datagram, kDestination + kNetwork) != 0 ||
      Read16(datagram, kDestination + kSocket) != kEchoSocket ||
      Read32(datagram, kSource + kNetwork) != kServerNetwork ||
      Read16(datagram, kSource + kSocket) != kEchoSocket) {
    return std::nullopt;
  }
  IpxAssignedNode node{};
  for (std::size_t i = 0; i < node.address.size(); ++i) {
    node.address[i] = datagram[kDestination + kNodeAddress + i];
  }
  node.port = Read16(datagram, kDestination + kNodePort);
  if (Read32(datagram, kDestination + kNodeAddress) == 0 || node.port == 0) return std::nullopt;
  return node;
}
