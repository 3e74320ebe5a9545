/*
 * Turns one hash of the key into a short port list on top of a base; the two bases lie kCount
 * apart, so the lists cannot share a port.
 */
#include "net/join_ports.h"

#include <cstdint>
#include <string>

#include "net/stable_hash.h"

namespace {

constexpr int kJoinLowest = 20000;
constexpr int kRelayLowest = 10000;
constexpr int kCount = 10000;
constexpr int kTries = 4;

std::vector<int> PortsFrom(int lowest, std::string_view gameDirectory, std::string_view host,
                           int port) {
  const std::string key =
      std::string(gameDirectory) + '\n' + std::string(host) + '\n' + std::to_string(port);
  std::uint32_t hash = StableHash32(key);
  std::vector<int> ports;
  while (ports.size() < kTries) {
    // With a hash of 5 and base 20000 the first port is 20005; the step below gives 83888096, so
    // the next is 28096.
    const int candidate = lowest + static_cast<int>(hash % kCount);
    // The match port itself is passed over and another candidate drawn, so the list still has four
    // entries.
    if (candidate != port) ports.push_back(candidate);
    hash = hash * 16777619U + 1;
  }
  return ports;
}

}  // namespace

std::vector<int> JoinPorts(std::string_view gameDirectory, std::string_view host, int port) {
  return PortsFrom(kJoinLowest, gameDirectory, host, port);
}

std::vector<int> RelayPorts(std::string_view gameDirectory, std::string_view host, int port) {
  return PortsFrom(kRelayLowest, gameDirectory, host, port);
}
