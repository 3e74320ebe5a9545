// The join's check, before DOSBox starts: that an IPX server answers
// DOSBox's registration at the host's address and port; the socket that
// registered is kept, as the player's one connection for the whole match
// (net/ipx_relay.h).
//
// The name is looked up while the waiting line shows, so a resolver that
// never answers holds up nothing (net/host_lookup.h). The registration
// goes out every 250 ms until it is answered: each one names this socket's
// own node as its source, which DOSBox's server takes as a reconnect of the
// slot it gave the first, so resends cost nothing. An answer is taken only
// from the host (net/ipx_join_decisions.h). While none has
// come, the screen says "Waiting for the host at HOST:PORT, 42 s ... (ESC
// gives up)"; ESC gives up, the Break key ends the program as anywhere.
// The patience counts from `since` (F10).
//
// Draws: the waiting line at the top of the screen. Reads: ESC, without
// blocking the wait. Leaves: the screen cleared.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/ipx_join_socket.h"
#include "net/ipx_registration.h"
#include "net/udp_source.h"

struct IpxJoinResult {
  int dosCode = 0;                        // 0, or 2 when the join failed
  std::string reason;                     // when it failed: words for people on standard error
  std::unique_ptr<IpxJoinSocket> socket;  // the socket that registered
  // The server's registration answer, as DOSBox is to be given it: the
  // node the server gave this player.
  std::array<std::uint8_t, kIpxHeaderBytes> answer{};
  UdpSource server;               // where the answer came from: the only sender the relay takes
  bool noServerAnswered = false;  // failed: the host's name was found, no server answered
};

// What a join keeps from one run to the next, by the host's first resolved
// address (dotted), so that however the host was spelled a re-run is the
// same player to the server: the local ports to try (net/join_ports.h) and
// the node the server gave last time (net/join_node_memory.h). Each may be
// empty: any port, nothing remembered.
struct JoinKeeping {
  std::function<std::vector<int>(const std::string& address)> ports;
  std::function<std::optional<IpxAssignedNode>(const std::string& address)> recall;
  std::function<void(const std::string& address, IpxAssignedNode node)> remember;
};

// Joins `host` at `port`.
IpxJoinResult WaitForIpxServer(const std::string& host, int port,
                               std::chrono::milliseconds patience,
                               std::chrono::steady_clock::time_point since,
                               const JoinKeeping& keeping = {});
