/*
 * Resolves a host name to an IPv4 address and exchanges registration datagrams with it over one
 * connected UDP socket. The lookup's network-order address goes into Open as it is, and Open must
 * succeed before SendRegistration or Listen, which both work on the descriptor it stored. Listen
 * takes at most one datagram or one pending error per call, so a caller repeats it to hear more.
 */
#include "launch/ipx_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include "launch/ipx_registration.h"

Ipv4Lookup LookUpIpv4(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;  // DOSBox's tunnel is IPv4 only
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  Ipv4Lookup lookup;
  if (status != 0) {
    lookup.error = gai_strerror(status);
    return lookup;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
    sockaddr_in address{};
    // Copied out instead of cast, so the code relies on no alignment of the resolver's storage.
    std::memcpy(&address, entry->ai_addr, sizeof address);
    std::array<char, INET_ADDRSTRLEN> text{};
    if (inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size()) == nullptr) continue;
    lookup.address = text.data();
    lookup.networkOrder = address.sin_addr.s_addr;
    break;
  }
  freeaddrinfo(found);
  // The resolver can succeed and still yield no usable entry; the caller then finds words in
  // `error` all the same.
  if (lookup.address.empty()) lookup.error = gai_strerror(EAI_NONAME);
  return lookup;
}

IpxProbe::~IpxProbe() {
  if (socket_ >= 0) close(socket_);
}

bool IpxProbe::Open(std::uint32_t addressNetworkOrder, int port) {
  socket_ = socket(AF_INET, SOCK_DGRAM, 0);
  if (socket_ < 0) return false;
  fcntl(socket_, F_SETFD, FD_CLOEXEC);  // not DOSBox's to inherit
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<std::uint16_t>(port));
  server.sin_addr.s_addr = addressNetworkOrder;
  // Connecting a UDP socket sends nothing, so success does not show that anyone listens. After a
  // failure the descriptor stays in socket_ for the destructor to close.
  return connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
}

bool IpxProbe::SendRegistration() {
  const auto request = IpxRegistrationRequest();
  for (int tries = 0; tries < 2; ++tries) {
    if (send(socket_, request.data(), request.size(), 0) >= 0) return true;
    // A refusal left pending by the last send is reported on this one; it
    // is taken, and the request goes out again.
    if (errno != ECONNREFUSED && errno != EINTR) return false;
  }
  return true;
}

ProbeHeard IpxProbe::Listen(int timeoutMs) {
  // poll reports POLLERR without being asked for it, so a pending refusal ends the wait too, and
  // recv then collects it as ECONNREFUSED.
  pollfd watched{socket_, POLLIN, 0};
  const int ready = poll(&watched, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? ProbeHeard::Nothing : ProbeHeard::Failed;
  if (ready == 0) return ProbeHeard::Nothing;
  // One byte more than a header, so that a longer datagram is seen as one.
  std::array<std::uint8_t, kIpxHeaderBytes + 1> reply{};
  const ssize_t got = recv(socket_, reply.data(), reply.size(), 0);
  if (got < 0) {
    if (errno == ECONNREFUSED) return ProbeHeard::Refused;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return ProbeHeard::Nothing;
    return ProbeHeard::Failed;
  }
  // An empty datagram gives a span of 0 bytes and one of 200 bytes is cut to 31; neither is 30, so
  // both end as NotAServer.
  const std::span<const std::uint8_t> datagram(reply.data(), static_cast<std::size_t>(got));
  return ParseIpxRegistrationReply(datagram) ? ProbeHeard::Registered : ProbeHeard::NotAServer;
}
