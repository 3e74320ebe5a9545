/*
 * Keeps one unconnected IPv4 UDP socket and the address it sends to by default. Open has to
 * succeed first: it binds the socket and works out the node that OwnNode reports. After that Send
 * and SendTo both take their port from server_, which AimAt can replace, while Receive hands over
 * datagrams from any sender and leaves judging them to the caller.
 */
#include "net/ipx_join_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "net/source_address.h"

namespace {

sockaddr_in Ipv4(std::uint32_t host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = host;
  return address;
}

}  // namespace

bool IpxJoinSocket::Open(std::uint32_t host, int port, const std::vector<int>& ports) {
  server_ = Ipv4(host, port);
  std::vector<int> tried = ports;
  // The closing 0 also gives an empty list one try, on a port the system picks.
  tried.push_back(0);
  for (const int candidate : tried) {
    OwnedDescriptor fd(socket(AF_INET, SOCK_DGRAM, 0));
    if (!fd.IsOpen()) return false;
    fcntl(fd.Get(), F_SETFD, FD_CLOEXEC);  // not DOSBox's to inherit
    const sockaddr_in local = Ipv4(htonl(INADDR_ANY), candidate);
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) {
      socket_ = std::move(fd);
      break;
    }
    // Closing the descriptor may overwrite errno, and the caller is promised the one bind set.
    const int err = errno;
    fd.Reset();
    errno = err;
    // Held by another program, perhaps another player's fstarter: that
    // node is theirs. Anything else will not go better on the next port.
    if (err != EADDRINUSE && err != EACCES) return false;
  }
  if (!socket_.IsOpen()) return false;
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&bound), &length);
  const std::uint32_t from = SourceAddressFor(server_.sin_addr.s_addr);
  std::memcpy(own_.address.data(), &from, sizeof from);
  own_.port = ntohs(bound.sin_port);
  return true;
}

bool IpxJoinSocket::Send(std::span<const std::uint8_t> datagram) {
  return SendTo(server_.sin_addr.s_addr, datagram);
}

bool IpxJoinSocket::SendTo(std::uint32_t address, std::span<const std::uint8_t> datagram) {
  const sockaddr_in to = Ipv4(address, ntohs(server_.sin_port));
  for (;;) {
    if (sendto(socket_.Get(), datagram.data(), datagram.size(), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0) {
      return true;
    }
    if (errno != EINTR) return false;
  }
}

void IpxJoinSocket::AimAt(UdpSource server) {
  server_ = Ipv4(server.address, server.port);
}

long IpxJoinSocket::Receive(std::span<std::uint8_t> buffer, int timeoutMs, UdpSource& from) {
  pollfd watched{socket_.Get(), POLLIN, 0};
  const int ready = poll(&watched, 1, timeoutMs);
  // A signal counts as nothing received, which gives the caller its turn instead of an error.
  if (ready < 0) return errno == EINTR ? 0 : -1;
  if (ready == 0) return 0;
  sockaddr_in sender{};
  socklen_t length = sizeof sender;
  // poll can report a datagram that the system then discards, for a bad checksum say; without
  // MSG_DONTWAIT this call could then block past timeoutMs.
  const ssize_t got = recvfrom(socket_.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&sender), &length);
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
  from = {sender.sin_addr.s_addr, ntohs(sender.sin_port)};
  return got;
}
