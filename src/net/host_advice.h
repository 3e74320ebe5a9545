// What the host tells the others before DOSBox starts: the port, and the
// line to type for each of this machine's addresses, the one that holds
// the default route first. DOSBox's server answers from that one whatever
// address a player typed; a player whose own firewall lets only answers
// back in hears nothing from it unless that is the address it typed.
#pragma once

#include <string>
#include <vector>

// This machine's IPv4 addresses that another machine could reach: those of
// the interfaces that are up, loopback left out; the address the system
// sends from on its default route first, the others in the system's order.
std::vector<std::string> LocalIpv4Addresses();

// The address this machine sends from on its default route, or "" when it
// has none: the source a UDP socket aimed past every local network gets.
std::string DefaultRouteAddress();

// The lines the host prints on the normal screen before DOSBox starts, so
// they stay above DOSBox's own output: the port, the command to type on
// the other machines for each of `addresses` (the first marked as the one
// to use when it is `defaultRoute`), and what the Internet and a strict
// firewall ask; the Internet's need of a forwarded port left out when the
// router `forwarded` it already.
std::string HostNotice(const std::vector<std::string>& addresses, int port,
                       const std::string& defaultRoute = {}, bool forwarded = false);
