#include "net/ipx_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "net/ipx_relay_rules.h"
#include "net/seams.h"

namespace {

using Clock = std::chrono::steady_clock;

// The largest datagram DOSBox's tunnel carries is an IPX packet of 576
// bytes; more room is no cost, and a longer one is still relayed whole.
constexpr std::size_t kDatagramRoom = 65536;

std::chrono::milliseconds quietLimit = kHostQuietLimit;

}  // namespace

void SetHostQuietLimit(std::chrono::milliseconds limit) {
  quietLimit = limit;
}

IpxRelay::~IpxRelay() {
  if (local_ >= 0) close(local_);
}

bool IpxRelay::OpenLocal(const std::vector<int>& ports) {
  local_ = socket(AF_INET, SOCK_DGRAM, 0);
  if (local_ < 0) return false;
  fcntl(local_, F_SETFD, FD_CLOEXEC);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool bound = false;
  for (const int port : ports) {
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bound = bind(local_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (bound) break;
  }
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if ((!bound && bind(local_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ||
      getsockname(local_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return false;
  }
  localPort_ = ntohs(address.sin_port);
  return true;
}

void IpxRelay::Attach(std::unique_ptr<IpxJoinSocket> socket,
                      const std::array<std::uint8_t, kIpxHeaderBytes>& answer) {
  server_ = std::move(socket);
  answer_ = answer;
  lastHeard_ = Clock::now();
  lastHeardAt_ = std::time(nullptr);
}

void IpxRelay::Relay(std::chrono::milliseconds slice) {
  if (!server_ || local_ < 0) return;
  std::array<pollfd, 2> watched = {pollfd{local_, POLLIN, 0},
                                   pollfd{server_->Descriptor(), POLLIN, 0}};
  const int ready = poll(watched.data(), watched.size(), static_cast<int>(slice.count()));
  if (ready < 0 && errno != EINTR) ++socketErrors_;
  if (ready > 0) {
    if ((watched[0].revents & (POLLIN | POLLERR)) != 0) FromDosBox();
    if ((watched[1].revents & (POLLIN | POLLERR)) != 0) FromServer();
  }
  if (quietAt_ == 0 && Clock::now() - lastHeard_ >= quietLimit) quietAt_ = lastHeardAt_;
}

void IpxRelay::FromDosBox() {
  static std::array<std::uint8_t, kDatagramRoom> buffer;
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t got = recvfrom(local_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &length);
  if (got < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ++socketErrors_;
    return;
  }
  const std::span<const std::uint8_t> datagram(buffer.data(), static_cast<std::size_t>(got));
  switch (RouteFromDosBox(datagram)) {
    case RelayRoute::AnswerRegistration:
      dosBox_ = from;
      dosBoxKnown_ = true;
      if (sendto(local_, answer_.data(), answer_.size(), 0,
                 reinterpret_cast<const sockaddr*>(&dosBox_), sizeof dosBox_) < 0) {
        ++socketErrors_;
      }
      return;
    case RelayRoute::Forward:
      // Only the DOSBox that registered speaks for this player.
      if (!dosBoxKnown_ || from.sin_port != dosBox_.sin_port) return;
      if (!server_->Send(datagram)) ++socketErrors_;
      return;
    case RelayRoute::Drop:
    case RelayRoute::Malformed:
      return;
  }
}

void IpxRelay::FromServer() {
  static std::array<std::uint8_t, kDatagramRoom> buffer;
  const long got = server_->Receive(buffer, 0);
  if (got < 0) {
    ++socketErrors_;
    return;
  }
  if (got == 0) return;
  lastHeard_ = Clock::now();
  lastHeardAt_ = std::time(nullptr);
  const std::span<const std::uint8_t> datagram(buffer.data(), static_cast<std::size_t>(got));
  switch (RouteFromServer(datagram)) {
    case RelayRoute::Forward:
      if (dosBoxKnown_ && sendto(local_, datagram.data(), datagram.size(), 0,
                                 reinterpret_cast<const sockaddr*>(&dosBox_), sizeof dosBox_) < 0) {
        ++socketErrors_;
      }
      return;
    case RelayRoute::Malformed:
      ++malformed_;
      return;
    case RelayRoute::Drop:
    case RelayRoute::AnswerRegistration:
      return;
  }
}

std::string IpxRelay::Report() const {
  std::string text;
  if (quietAt_ != 0) {
    std::array<char, 16> clock{};
    std::tm local{};
    localtime_r(&quietAt_, &local);
    std::strftime(clock.data(), clock.size(), "%H:%M:%S", &local);
    text += "fstarter: the host's network went quiet at " + std::string(clock.data()) + "\n";
  }
  if (socketErrors_ != 0 || malformed_ != 0) {
    text += "fstarter: the relay to the host met " + std::to_string(socketErrors_) +
            " socket errors and " + std::to_string(malformed_) +
            " datagrams that were no IPX packets; the match went on\n";
  }
  return text;
}
