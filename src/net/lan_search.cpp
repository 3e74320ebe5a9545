/*
 * Finds hosts by sending UDP broadcasts and collecting the replies on the same socket. SearchLan
 * works out the port and the broadcast addresses, then runs one loop in which poll waits for
 * whichever comes first: a datagram, the next round of queries or the end. Each datagram goes
 * through TakeAnswer, which adds at most one host to the result and reports it at once. All of it
 * runs in the caller's thread, so a slow callback delays the next round.
 */
#include "net/lan_search.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "net/lan_answer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The search's socket, closed on every way out.
struct SearchSocket {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ~SearchSocket() {
    if (fd >= 0) close(fd);
  }
};

void SendQueries(int fd, const std::vector<std::uint32_t>& targets, int port, std::uint32_t nonce) {
  const auto query = LanQuery(nonce);
  for (const std::uint32_t target : targets) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    // Already in network order, unlike the port.
    to.sin_addr.s_addr = target;
    // An interface that went down meanwhile costs its own query only.
    sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
}

// Takes one datagram, if it is an answer to this search from a host not
// yet found.
void TakeAnswer(int fd, std::uint32_t nonce, LanSearchResult& result,
                const std::function<void(const FoundHost&)>& found) {
  // One byte more than the longest answer, because recvfrom cuts a longer datagram to the buffer.
  // At 87 bytes a cut one still fails the exact length check; in 86 it might pass for a whole
  // answer.
  std::array<std::uint8_t, kLanLongestAnswer + 1> buffer{};
  sockaddr_in from{};
  socklen_t length = sizeof from;
  // poll can report a datagram that is then discarded, for a bad checksum say, and a blocking read
  // could then outlast the search.
  const ssize_t got = recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &length);
  if (got <= 0) return;
  std::optional<LanAnswer> answer =
      ReadLanAnswer(std::span(buffer.data(), static_cast<std::size_t>(got)));
  if (!answer || answer->nonce != nonce) return;
  if (std::any_of(result.hosts.begin(), result.hosts.end(),
                  [&](const FoundHost& host) { return host.answer.hostId == answer->hostId; })) {
    return;
  }
  std::array<char, INET_ADDRSTRLEN> text{};
  inet_ntop(AF_INET, &from.sin_addr, text.data(), text.size());
  // `found` gets a reference into the vector, good only during the call: the next push_back may
  // move the hosts.
  result.hosts.push_back({text.data(), std::move(*answer)});
  if (found) found(result.hosts.back());
}

// The interface's broadcast address (network order), 0 for none. An address
// added without one (`ip addr add` without `brd +`) still has its network's:
// the address with every bit past its mask set, as the system's own is.
std::uint32_t BroadcastOf(const ifaddrs& entry) {
  const auto own = reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr.s_addr;
  if (entry.ifa_netmask != nullptr && entry.ifa_netmask->sa_family == AF_INET) {
    const std::uint32_t mask =
        ntohl(reinterpret_cast<const sockaddr_in*>(entry.ifa_netmask)->sin_addr.s_addr);
    // A /31 or /32 has no broadcast address.
    if ((~mask & 0xFFFFFFFFu) < 3) return 0;
    return htonl((ntohl(own) & mask) | ~mask);
  }
  if (entry.ifa_broadaddr != nullptr && entry.ifa_broadaddr->sa_family == AF_INET) {
    const auto given = reinterpret_cast<const sockaddr_in*>(entry.ifa_broadaddr)->sin_addr.s_addr;
    if (given != own) return given;
  }
  return 0;
}

}  // namespace

std::vector<std::uint32_t> BroadcastAddresses() {
  std::vector<std::uint32_t> addresses;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_BROADCAST) == 0) continue;
    const std::uint32_t address = BroadcastOf(*entry);
    if (address == 0) continue;
    // Two interfaces on one network, wired and wireless say, give the same address, which is to be
    // asked once a round.
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
      addresses.push_back(address);
    }
  }
  freeifaddrs(interfaces);
  return addresses;
}

LanSearchResult SearchLan(int matchPort, std::chrono::milliseconds wait,
                          const std::function<void(const FoundHost&)>& found) {
  LanSearchResult result;
  const std::optional<int> port = LanAnswerPort(matchPort);
  const std::vector<std::uint32_t> targets = BroadcastAddresses();
  if (!port) {
    result.problem = "no host answers a search on port " + std::to_string(matchPort);
    return result;
  }
  if (targets.empty()) {
    result.problem = "no network interface here has a broadcast address to search on";
    return result;
  }
  SearchSocket search;
  const int on = 1;
  // Without SO_BROADCAST the system refuses a send to a broadcast address.
  if (search.fd < 0 || setsockopt(search.fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    result.problem =
        "cannot make a UDP socket to search with: " + std::string(std::strerror(errno));
    return result;
  }
  const std::uint32_t nonce = std::random_device{}();
  const Clock::time_point start = Clock::now();
  // Even a wait of 0 lasts the 750 ms until the last round.
  const Clock::time_point end = start + std::max(wait, kLanQueryTimes.back());
  std::size_t sent = 0;
  for (;;) {
    const Clock::time_point now = Clock::now();
    // A loop, so that a late wake sends every round already due. It stands before the check for
    // the end, or a short wait would stop without the last round.
    while (sent < kLanQueryTimes.size() && now >= start + kLanQueryTimes[sent]) {
      SendQueries(search.fd, targets, *port, nonce);
      ++sent;
    }
    if (now >= end) break;
    Clock::time_point next = end;
    if (sent < kLanQueryTimes.size()) next = std::min(next, start + kLanQueryTimes[sent]);
    // Rounded up: with 0.4 ms left, rounding down would have poll return at once, again and again,
    // until the time came.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    pollfd watch{search.fd, POLLIN, 0};
    if (poll(&watch, 1, static_cast<int>(left)) > 0) TakeAnswer(search.fd, nonce, result, found);
  }
  return result;
}
