// Which user holds a UDP port on this machine, where the system says
// (Linux's /proc/net/udp); elsewhere nothing is known. The relay takes
// DOSBox's registration only from a socket of the user it runs as: another
// user's program on the machine cannot take the player's place, even when
// it registers before the DOSBox just started does.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

// The owner of the IPv4 UDP socket bound to `port` (any address) in the
// table's text, as /proc/net/udp words it; none when no line has it.
std::optional<uid_t> UdpPortOwnerIn(std::string_view table, std::uint16_t port);

// The same, read from this system's table; none where there is none.
std::optional<uid_t> UdpPortOwner(std::uint16_t port);
