/*
 * Finds the IPv4 addresses other machines may reach this one at, and words the notice that tells
 * players what to type. LocalIpv4Addresses puts the address from DefaultRouteAddress at the front
 * of its list, and HostNotice depends on that order: it can mark only the first address, and it
 * sends players behind strict firewalls to the first line.
 */
#include "net/host_advice.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "match/network_settings.h"
#include "net/source_address.h"

std::vector<std::string> LocalIpv4Addresses() {
  std::vector<std::string> addresses;
  ifaddrs* interfaces = nullptr;
  // A failed query gives an empty list, which HostNotice words as a machine with loopback only.
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // An interface can be listed without an address, so the null test must come before the family
    // is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) == nullptr) continue;
    // An interface may carry the same address twice (aliases).
    if (std::find(addresses.begin(), addresses.end(), text.data()) == addresses.end()) {
      addresses.emplace_back(text.data());
    }
  }
  freeifaddrs(interfaces);
  const std::string preferred = DefaultRouteAddress();
  const auto found = std::find(addresses.begin(), addresses.end(), preferred);
  // Rotating just the stretch up to the found entry keeps the others in order: A, B, C with C
  // preferred becomes C, A, B, where a swap would give C, B, A. With no default route, preferred
  // is empty and matches nothing.
  if (found != addresses.end()) std::rotate(addresses.begin(), found, found + 1);
  return addresses;
}

std::string DefaultRouteAddress() {
  // TEST-NET-1 is on no local network: the route to it is the default one.
  in_addr far{};
  inet_pton(AF_INET, "192.0.2.1", &far);
  in_addr local{};
  // Addresses go in and come out in network byte order; 0 is taken below as having no route.
  local.s_addr = SourceAddressFor(far.s_addr);
  std::array<char, INET_ADDRSTRLEN> text{};
  if (local.s_addr == 0 || inet_ntop(AF_INET, &local, text.data(), text.size()) == nullptr) {
    return {};
  }
  return text.data();
}

std::string HostNotice(const std::vector<std::string>& addresses, int port,
                       const std::string& defaultRoute, bool forwarded) {
  std::string text = "fstarter: hosting the network match on UDP port " + std::to_string(port) +
                     " (open it on this machine's firewall).\n";
  if (addresses.empty()) {
    // Nothing else reaches it, but a second game directory here still can.
    return text +
           "This machine has no network address but loopback; on this machine only, type:\n"
           "  fstarter --join " +
           JoinArgument("127.0.0.1", port) + "\n";
  }
  // front() has an element because the empty list returned above.
  const bool marked = !defaultRoute.empty() && addresses.front() == defaultRoute;
  text += addresses.size() == 1 ? "On the other machines, type:\n"
                                : "On the other machines, type the line of the address they "
                                  "reach this one at:\n";
  for (const std::string& address : addresses) {
    text += "  fstarter --join " + JoinArgument(address, port);
    // Compares positions in the list, not texts, so the mark can only land on the first line.
    if (marked && &address == &addresses.front()) text += "   (the one to use on this network)";
    text += "\n";
  }
  if (!forwarded) {
    text += "Players on the Internet need UDP port " + std::to_string(port) +
            " forwarded to this machine on the router. ";
  }
  return text + "A player whose firewall lets only answers back in must type the " +
         (addresses.size() == 1 ? "line above" : "first line") +
         ": this machine answers from that address.\n";
}
