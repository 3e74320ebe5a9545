// DOSBox's IPX tunnel: the registration exchange a client starts with.
//
// DOSBox carries IPX over UDP. A client announces itself to the server with
// an IPX header alone, aimed at the echo socket (2) of the null node; the
// server takes a slot for the sender's UDP address and answers with a header
// of its own that names that address as the client's IPX node. The header
// holds a node as the IPv4 address and UDP port, both in network order.
//
// Layout (30 bytes, big-endian fields): checksum (FFFF), length, transport
// control, packet type, then destination and source, each a network (4),
// a node (4 + 2) and a socket (2).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::size_t kIpxHeaderBytes = 30;

// A node: an IPv4 address and a UDP port, as a header holds them.
struct IpxAssignedNode {
  std::array<std::uint8_t, 4> address;
  std::uint16_t port;
  bool operator==(const IpxAssignedNode&) const = default;
};

// The registration request: destination the null node on network 0,
// source `source` on network 0, socket 2 for both. DOSBox 0.74's server
// takes a request whose source is a node it already has a slot for as a
// reconnect of that slot (pointed at the sender's UDP port); a null source
// always takes a new slot, of the 16 it never frees.
std::array<std::uint8_t, kIpxHeaderBytes> IpxRegistrationRequest(IpxAssignedNode source = {});

// Whether a datagram is a registration request, as DOSBox's server decides
// it: at least a header, to socket 2 of the null node.
bool IsIpxRegistrationRequest(std::span<const std::uint8_t> datagram);

// The answer a server gives a registration: to `client` on network 0,
// from `server` on network 1, socket 2 both.
std::array<std::uint8_t, kIpxHeaderBytes> IpxRegistrationReply(IpxAssignedNode client,
                                                               IpxAssignedNode server);

// Whether a datagram can be an IPX packet of DOSBox's tunnel: a header at
// least, checksum FFFF, and the length it states is its own.
bool IsIpxDatagram(std::span<const std::uint8_t> datagram);

// The node a registration answer assigns, or none when `datagram` is not one:
// exactly a header, checksum FFFF, length 30, sent from socket 2 on network 1
// to socket 2 on network 0, with an assigned node that is not the null one.
// An echo of the request fails on the network and the node; the packet type,
// which the server does not set, is not looked at.
std::optional<IpxAssignedNode> ParseIpxRegistrationReply(std::span<const std::uint8_t> datagram);
