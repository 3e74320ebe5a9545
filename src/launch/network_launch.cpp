#include "launch/network_launch.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>

#include <cerrno>
#include <cstring>

#include "dos/failure.h"
#include "dos/files.h"
#include "launch/host_port.h"
#include "launch/ipx_join.h"
#include "launch/join_ports.h"

NetworkLaunch::NetworkLaunch(ProgramKind launcher, const NetworkSettingsRecord& network)
    : network_(network) {
  if (launcher != ProgramKind::Dos) return;
  switch (network.role) {
    case NetworkSettingsRecord::None:
      return;
    case NetworkSettingsRecord::Host:
      tunnel_ = {IpxTunnel::Mode::StartServer, "", network.port};
      return;
    case NetworkSettingsRecord::Join:
      relay_ = std::make_unique<IpxRelay>();
      if (!relay_->OpenLocal()) {
        throw ProgramEnd{2, "fstarter: cannot open the relay's socket on 127.0.0.1: " +
                                std::string(std::strerror(errno)) + "\n"};
      }
      tunnel_ = {IpxTunnel::Mode::Connect, "127.0.0.1", relay_->LocalPort()};
      return;
  }
}

void NetworkLaunch::Prepare(std::chrono::steady_clock::time_point pressed) {
  if (tunnel_.mode == IpxTunnel::Mode::StartServer) {
    if (const std::string problem = HostPortProblem(network_.port); !problem.empty()) {
      throw ProgramEnd{2, problem};
    }
  }
  if (!relay_) return;
  IpxJoinResult joined = WaitForIpxServer(
      network_.host, network_.port, std::chrono::seconds(network_.waitSeconds), pressed,
      JoinPorts(CurrentDirectory().value_or("."), network_.host, network_.port));
  if (joined.dosCode != 0) throw ProgramEnd{joined.dosCode, "fstarter: " + joined.reason + "\n"};
  relay_->Attach(std::move(joined.socket), joined.answer);
}

BesideProgram NetworkLaunch::Beside() {
  if (!relay_) return {};
  return [this](std::chrono::milliseconds turn) { relay_->Relay(turn); };
}

std::string NetworkLaunch::Report() const {
  return relay_ ? relay_->Report() : std::string();
}

IpxTunnel PlannedTunnel(ProgramKind launcher, const NetworkSettingsRecord& network) {
  if (launcher != ProgramKind::Dos) return {};
  switch (network.role) {
    case NetworkSettingsRecord::None:
      break;
    case NetworkSettingsRecord::Host:
      return {IpxTunnel::Mode::StartServer, "", network.port};
    case NetworkSettingsRecord::Join:
      return {IpxTunnel::Mode::Connect, network.host, network.port};
  }
  return {};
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
