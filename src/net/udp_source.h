// Where a datagram came from, as recvfrom tells it: an IPv4 address and a
// UDP port. What the join and the relay judge a sender by.
#pragma once

#include <cstdint>

struct UdpSource {
  std::uint32_t address = 0;  // network order
  std::uint16_t port = 0;     // host order
  bool operator==(const UdpSource&) const = default;
};
