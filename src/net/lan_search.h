// A search of the LAN for hosts: one query broadcast on each IPv4 interface
// that has a broadcast address, to the match port + 1, sent again three
// times within the first second, and the answers taken as they come until
// the wait is over. Answers are only listed: an answer from anyone, with any
// names, never decides anything but what is printed and which address
// --lan joins.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/lan_datagram.h"

// The broadcast addresses (network order) of the interfaces that are up
// and have one, each once.
std::vector<std::uint32_t> BroadcastAddresses();

struct FoundHost {
  std::string address;  // where its answer came from, dotted
  LanAnswer answer;
};

// When the queries go, from the search's start: at once, then three more
// within the first second.
inline constexpr std::array<std::chrono::milliseconds, 4> kLanQueryTimes = {
    std::chrono::milliseconds(0), std::chrono::milliseconds(250), std::chrono::milliseconds(500),
    std::chrono::milliseconds(750)};

// What a search ended with.
struct LanSearchResult {
  std::vector<FoundHost> hosts;  // in the order they answered
  std::string problem;           // "" or the one line (no "fstarter: ") why nobody was asked
};

// Searches for hosts of `matchPort`'s matches for `wait` (at least the
// first second's queries go out), calling `found` for each host as its
// first answer comes; a host that answers again, or from another of its
// addresses, is not called again.
LanSearchResult SearchLan(int matchPort, std::chrono::milliseconds wait,
                          const std::function<void(const FoundHost&)>& found = {});
