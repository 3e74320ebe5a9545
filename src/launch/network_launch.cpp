#include "launch/network_launch.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>

#include "dos/failure.h"
#include "launch/ipx_join.h"

namespace {

// The address whose server answered: what DOSBox's ipxnet connects to. No
// answer ends the program, the files already written, nothing launched.
std::string JoinedAddress(const NetworkSettingsRecord& network) {
  const IpxJoinResult joined = WaitForIpxServer(network.host, network.port);
  if (joined.dosCode != 0) throw ProgramEnd{joined.dosCode, "fstarter: " + joined.reason + "\n"};
  return joined.address;
}

IpxTunnel Tunnel(ProgramKind launcher, const NetworkSettingsRecord& network, bool waitForTheHost) {
  if (launcher != ProgramKind::Dos) return {};
  switch (network.role) {
    case NetworkSettingsRecord::None:
      break;
    case NetworkSettingsRecord::Host:
      return {IpxTunnel::Mode::StartServer, "", network.port};
    case NetworkSettingsRecord::Join:
      return {IpxTunnel::Mode::Connect, waitForTheHost ? JoinedAddress(network) : network.host,
              network.port};
  }
  return {};
}

}  // namespace

IpxTunnel TunnelForLaunch(ProgramKind launcher, const NetworkSettingsRecord& network) {
  return Tunnel(launcher, network, true);
}

IpxTunnel PlannedTunnel(ProgramKind launcher, const NetworkSettingsRecord& network) {
  return Tunnel(launcher, network, false);
}

std::vector<std::string> LocalIpv4Addresses() {
  std::vector<std::string> addresses;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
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
  return addresses;
}

std::string HostNotice(const std::vector<std::string>& addresses, int port) {
  std::string text = "fstarter: hosting the network match on UDP port " + std::to_string(port) +
                     " (open it on this machine's firewall).\n";
  if (addresses.empty()) {
    // Nothing else reaches it, but a second game directory here still can.
    return text +
           "This machine has no network address but loopback; on this machine only, type:\n"
           "  fstarter --join " +
           JoinArgument("127.0.0.1", port) + "\n";
  }
  text += addresses.size() == 1 ? "On the other machines, type:\n"
                                : "On the other machines, type the line of the address they "
                                  "reach this one at:\n";
  for (const std::string& address : addresses) {
    text += "  fstarter --join " + JoinArgument(address, port) + "\n";
  }
  return text;
}
