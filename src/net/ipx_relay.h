// The joining player's relay between its DOSBox and the host's IPX server.
//
// DOSBox's `ipxnet connect` registers with whatever it connects to, and the
// server gives every registration from a new UDP address a slot of its 16,
// never freed. So DOSBox connects to the relay on 127.0.0.1 instead, and the
// relay carries its packets through the check's socket, which already holds
// this player's slot: one slot per player, however often it joins. The
// relay answers DOSBox's registration with the check's answer, so DOSBox
// takes the node the server knows this player by, the node every other
// player sees in its packets (net/ipx_relay_rules.h).
//
// It runs inside the wait for the launcher (SpawnAndWait's `beside`), so it
// ends with it and never outlives the program. Its own failures never end
// the match: they are counted and told once at the end, as is a server
// that stopped sending for 15 seconds (tests shorten that: net/seams.h).
// Whom it hears and what it sends where is net/ipx_relay_decisions.h.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dos/owned_descriptor.h"
#include "net/ipx_join_socket.h"
#include "net/ipx_registration.h"
#include "net/ipx_relay_decisions.h"
#include "net/udp_source.h"

class IpxRelay {
 public:
  IpxRelay() = default;
  IpxRelay(const IpxRelay&) = delete;
  IpxRelay& operator=(const IpxRelay&) = delete;

  // Binds the socket DOSBox connects to, on 127.0.0.1: the first of `ports`
  // that is free, else one the system picks; false with errno set when it
  // cannot.
  bool OpenLocal(const std::vector<int>& ports = {});
  int LocalPort() const { return localPort_; }

  // From now on the relay carries the match through `socket`, whose
  // registration the server at `server` answered with `answer`. Called
  // just before DOSBox starts: what reached the local socket before is
  // no DOSBox's of ours, and is dropped. The first registration after it
  // is taken for DOSBox's only from a socket of this user's where the
  // system says whose a port is (net/udp_port_owner.h).
  void Attach(std::unique_ptr<IpxJoinSocket> socket,
              const std::array<std::uint8_t, kIpxHeaderBytes>& answer, UdpSource server);

  // Carries what arrives within `slice`, on either side.
  void Relay(std::chrono::milliseconds slice);

  // What the user is told after the launcher returned: the time the server
  // went quiet, the relay's own failures; "" when there is nothing to tell.
  std::string Report() const;

 private:
  void FromDosBox();
  void FromServer();
  void SendToDosBox(std::span<const std::uint8_t> datagram);
  void TraceCounts(const char* what);
  OwnedDescriptor local_;
  int localPort_ = 0;
  std::unique_ptr<IpxJoinSocket> server_;
  std::optional<IpxRelayDecisions> decisions_;
  // When the decisions' clock read `steadyAtAttach_`, the wall clock read
  // `wallAtAttach_`: for the time of day the report gives.
  std::chrono::steady_clock::time_point steadyAtAttach_{};
  std::time_t wallAtAttach_ = 0;
  std::vector<std::uint8_t> buffer_;
  // For the trace: datagrams each way since the last line, and when it was.
  struct Counts {
    long fromDosBox = 0, toServer = 0, fromServer = 0, toDosBox = 0;
  };
  Counts counts_, total_;
  std::chrono::steady_clock::time_point traced_{};
};
