// The test hooks of the network, in one place: each is as the program has it
// at start, and ResetNetSeams puts every one back.
#pragma once

#include <chrono>
#include <functional>
#include <string>

// How long the host's server may send nothing during a match before the
// relay notes that it went quiet (net/ipx_relay.h); tests shorten it.
inline constexpr std::chrono::milliseconds kHostQuietLimit{15000};
void SetHostQuietLimit(std::chrono::milliseconds limit);

// The lease a host asks of the router for the match port (net/router_mapper.h),
// and how long a gateway is waited for at each protocol's first question;
// tests shorten both.
inline constexpr std::chrono::seconds kRouterLease{3600};
inline constexpr std::chrono::milliseconds kRouterAnswerWait{600};
void SetRouterLease(std::chrono::seconds lease);
std::chrono::seconds RouterLease();
void SetRouterAnswerWait(std::chrono::milliseconds wait);
std::chrono::milliseconds RouterAnswerWait();

// The host's look-up (net/host_lookup.h): set, `resolver` answers every
// name in place of the system's resolver (in the look-up's child, as
// getaddrinfo would), so no test asks the machine's resolver.
struct Ipv4Lookup;
using Resolver = std::function<Ipv4Lookup(const std::string& host)>;
void SetResolver(Resolver resolver);

// Where the host's lobby listens (net/lobby_host_service.h): on TCP at the
// match's port; set, on a port the system picks, so that a test of the
// whole program as a host never meets a player's host on this machine.
void SetLobbyOnAnyPort(bool any);
bool LobbyOnAnyPort();

// The quiet limit back to kHostQuietLimit, the system's resolver back, the
// router's lease and wait to theirs, the lobby on the match's port.
void ResetNetSeams();
