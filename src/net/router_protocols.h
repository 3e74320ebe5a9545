// The router's own port-mapping protocols, through the libraries Debian
// ships: NAT-PMP (libnatpmp) and UPnP IGD (libminiupnpc), each built in
// when the build found it. Every call blocks on the network for up to a
// second or two, so only the mapper's child process makes them
// (router_mapper.h), never the menu.
#pragma once

#include <string>

#include "net/router_outcome.h"

// What the child keeps of a mapping it made, to renew and remove it.
struct HeldMapping {
  std::string protocol;     // "" when none is held
  int port = 0;             // inside and outside alike
  std::string internal;     // this machine's address as the gateway sees it (UPnP)
  std::string controlUrl;   // UPnP
  std::string serviceType;  // UPnP
  bool permanent = false;   // the gateway took no lease (UPnP 725)
};

// Whether either library is built in.
bool RouterProtocolsBuiltIn();

// Maps `port` UDP and TCP on the gateway that answers first, NAT-PMP then
// UPnP, with a lease of `leaseSeconds` where the gateway takes one; a port
// the gateway forwards to another machine is left to it; an outside address
// that is not public gets no mapping. What it held is in `held`.
RouterOutcome MapOnRouter(int port, int leaseSeconds, HeldMapping& held);

// Asks again before the lease runs out; false when the gateway said no.
bool RenewOnRouter(const HeldMapping& held, int leaseSeconds);

// Removes both mappings; what fails is left to the lease.
void RemoveFromRouter(const HeldMapping& held);
