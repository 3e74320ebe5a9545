// A home router of a test's own, in three network namespaces: the host's
// machine behind it (`lan`, 192.168.77.2, its default route the router),
// the router (`router`, 192.168.77.1 inside and 11.77.0.1 outside,
// masquerading the inside) running the real miniupnpd with UPnP IGD and
// NAT-PMP each on or off, and a player on the Internet side (`wan`,
// 11.77.0.10). miniupnpd refuses an outside address in a private or
// reserved range, so the outside one is from a range routed nowhere here:
// nothing has a route off the machine.
//
//   HomeRouter home(true, true);
//   if (!home.Made()) ...                 // not root, or a tool missing
//   home.lan.Enter([&] { mapper.Start(21213); });
//   home.Mappings()                       // the router's forwarding rules
#pragma once

#include <string>

#include "support/network_namespace.h"

inline constexpr const char* kHomeLanAddress = "192.168.77.2";
inline constexpr const char* kHomeOutsideAddress = "11.77.0.1";
inline constexpr const char* kHomeWanAddress = "11.77.0.10";

// Whether this process can make one; when it cannot, `why` says what is missing.
NamespaceSupport CanMakeHomeRouter(std::string* why);

// For a test: true when one can be made, else the test skipped or failed
// (MissingTool, NotHere) and false.
bool HaveHomeRouter();

class HomeRouter {
 public:
  // `secure`: miniupnpd maps only to the asking machine's own address (the
  // default); off, a test can map a port to another machine of the LAN.
  HomeRouter(bool upnp, bool natpmp, bool secure = true);
  ~HomeRouter();
  HomeRouter(const HomeRouter&) = delete;
  HomeRouter& operator=(const HomeRouter&) = delete;

  bool Made() const { return made_; }

  // The router's forwarding rules that miniupnpd keeps (nft's listing of
  // its prerouting chain): a mapping of port N shows as "dport N".
  std::string Mappings() const;
  // miniupnpd's log so far.
  std::string Log() const;

  NetworkNamespace lan, router, wan;

 private:
  std::string folder_;
  int daemon_ = -1;
  bool made_ = false;
};
