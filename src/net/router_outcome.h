// What asking the router for the match port came to, how the mapper's
// child process says it, and what the host is told of it. Pure: the
// protocols themselves are in router_protocols.h, the child in
// router_mapper.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct RouterOutcome {
  enum Kind {
    Asking,      // the child is still at it
    Open,        // mapped: `external` reaches this machine
    Taken,       // another machine (`holder`) holds the port there: not taken from it
    CarrierNat,  // the gateway's own outside address (`external`) is not public
    NoGateway,   // no gateway answered either protocol
    Failed,      // a gateway refused the mapping (`detail`)
    Off,         // --no-router, or a build without the libraries
  };
  Kind kind = Asking;
  std::string protocol;  // "UPnP" or "NAT-PMP", when a gateway answered
  std::string external;  // dotted; Open and CarrierNat
  std::string holder;    // Taken: the other machine's address, when the gateway said
  int leaseSeconds = 0;  // Open: 0 for a permanent mapping (removed at the end)
  std::string detail;    // Failed: the gateway's error
  bool operator==(const RouterOutcome&) const = default;
};

// Whether an IPv4 address (dotted) is one the Internet can reach: not in a
// private range (10/8, 172.16/12, 192.168/16), carrier-grade NAT's 100.64/10,
// loopback, link-local, 0/8 or the multicast and reserved ranges.
bool IsPublicIpv4(std::string_view address);

// The one line the child writes on its pipe, and its reading; a line that
// is not one of them (too long, a field missing or of the wrong form) is
// none.
std::string RouterReportLine(const RouterOutcome& outcome);
std::optional<RouterOutcome> ReadRouterReport(std::string_view line);

// The side panel's head for a host on `port`: "Hosting on UDP port 21213",
// then ", open to the Internet at 203.0.113.7" when mapped, or ", LAN only"
// once the router has said no in any way.
std::string HostRoleLine(int port, const RouterOutcome& outcome);

// The lines that lead the host's advice before DOSBox starts: the command
// for players on the Internet when mapped, else why there is none; "" while
// still asking or with the router left alone (today's advice then stands
// alone).
std::string RouterAdvice(int port, const RouterOutcome& outcome);
