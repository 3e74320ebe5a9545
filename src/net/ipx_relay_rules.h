// What the relay does with one datagram (net/ipx_relay.h), apart from
// its sockets, so that it can be tried on any bytes.
//
// From DOSBox: its registration is answered by the relay with the node the
// host's server gave the check, and never goes to the server, where it
// would take a slot of its own; anything else goes to the server as it is.
// From the server: a registration answer belongs to the check's resends
// and stops here; an IPX packet goes to DOSBox as it is; anything else is
// no packet of the match and is counted.
#pragma once

#include <cstdint>
#include <span>

enum class RelayRoute : std::uint8_t {
  Forward,             // to the other side, unchanged
  AnswerRegistration,  // from DOSBox: give it the check's answer
  Drop,                // from the server: the answer to a resend
  Malformed,           // from the server: not an IPX packet
};

RelayRoute RouteFromDosBox(std::span<const std::uint8_t> datagram);
RelayRoute RouteFromServer(std::span<const std::uint8_t> datagram);
