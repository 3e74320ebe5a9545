// The joining player's one UDP socket to the host's IPX server: the check
// registers through it, and the relay carries the match through it, so the
// server gives the player one slot for as long as it runs.
//
// It is bound to a port of its own choosing rather than connected: DOSBox's
// server is bound to every address and answers from the host's primary
// one, which need not be the address the player typed, and a connected
// socket would never hear that answer.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <span>
#include <vector>

#include "dos/owned_descriptor.h"
#include "net/ipx_registration.h"
#include "net/udp_source.h"

class IpxJoinSocket {
 public:
  IpxJoinSocket() = default;
  IpxJoinSocket(const IpxJoinSocket&) = delete;
  IpxJoinSocket& operator=(const IpxJoinSocket&) = delete;

  // Binds the first of `ports` that is free (0 in the end: any) on every
  // address, for talking to the server at `host` (network order) and
  // `port`. False with errno set when no socket can be made or bound.
  bool Open(std::uint32_t host, int port, const std::vector<int>& ports);

  // This end as the server will see it on a network without address
  // translation: the address the system sends to the host from, and the
  // bound port. What every registration names as its source.
  IpxAssignedNode OwnNode() const { return own_; }

  // Sends one datagram to the server (or to another of the host's
  // addresses at its port); false with errno set when it fails. (An
  // unconnected socket is never told of an ICMP refusal.)
  bool Send(std::span<const std::uint8_t> datagram);
  bool SendTo(std::uint32_t address, std::span<const std::uint8_t> datagram);

  // From now on Send goes to `server`: where the server's answer came from.
  void AimAt(UdpSource server);

  // One datagram from anyone, its sender in `from`, or 0 bytes when none
  // came within `timeoutMs`; -1 with errno set when the socket failed.
  long Receive(std::span<std::uint8_t> buffer, int timeoutMs, UdpSource& from);

  int Descriptor() const { return socket_.Get(); }

 private:
  OwnedDescriptor socket_;
  sockaddr_in server_{};
  IpxAssignedNode own_{};
};
