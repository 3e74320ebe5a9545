/*
 * Carries datagrams between a loopback socket, where DOSBox talks, and the join socket that
 * reaches the host. OpenLocal comes first, then Attach, then Relay over and over while the match
 * runs. Each pass waits on both sockets, takes at most one datagram from each and ticks the
 * decisions object, which chooses what goes on and to whom. One buffer serves both directions, so
 * whatever a datagram leads to is sent before the next is read. Report puts the outcome into words
 * at the end.
 */
#include "net/ipx_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "dos/trace_log.h"
#include "net/seams.h"
#include "net/udp_port_owner.h"

namespace {

using Clock = std::chrono::steady_clock;

// The largest datagram DOSBox's tunnel carries is an IPX packet of 576
// bytes; room for any UDP datagram costs little, and a longer one is still
// relayed whole.
constexpr std::size_t kDatagramRoom = 65536;

// Attach is the one place that reads this, so a new limit has to be set before it to count for
// that relay.
std::chrono::milliseconds quietLimit = kHostQuietLimit;

}  // namespace

void SetHostQuietLimit(std::chrono::milliseconds limit) {
  quietLimit = limit;
}

bool IpxRelay::OpenLocal(const std::vector<int>& ports) {
  local_.Reset(socket(AF_INET, SOCK_DGRAM, 0));
  if (!local_.IsOpen()) return false;
  fcntl(local_.Get(), F_SETFD, FD_CLOEXEC);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool bound = false;
  // Whatever the reason a bind fails, the next port is tried; with none left, or an empty list,
  // the system picks one below.
  for (const int port : ports) {
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bound = bind(local_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (bound) break;
  }
  // Harmless when a port was already bound: the second bind is then skipped, and getsockname
  // writes the real port back into address.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if ((!bound &&
       bind(local_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ||
      getsockname(local_.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return false;
  }
  localPort_ = ntohs(address.sin_port);
  return true;
}

void IpxRelay::Attach(std::unique_ptr<IpxJoinSocket> socket,
                      const std::array<std::uint8_t, kIpxHeaderBytes>& answer, UdpSource server) {
  server_ = std::move(socket);
  // The two clocks are read together so that Report can turn a steady moment into a time of day;
  // the steady one alone has no date, and the wall clock may be set during a match.
  steadyAtAttach_ = Clock::now();
  wallAtAttach_ = std::time(nullptr);
  decisions_.emplace(answer, server, steadyAtAttach_, quietLimit);
  buffer_.resize(kDatagramRoom);
  // Throws away what queued on the local socket before there was a server to relay to. The loop
  // ends when the queue is empty and recv fails; a datagram of 0 bytes does not end it.
  while (recv(local_.Get(), buffer_.data(), buffer_.size(), MSG_DONTWAIT) >= 0) {
  }
}

void IpxRelay::Relay(std::chrono::milliseconds slice) {
  // decisions_ is filled by Attach, which also takes the server socket, so this one test covers
  // the use of server_ below.
  if (!decisions_ || !local_.IsOpen()) return;
  std::array<pollfd, 2> watched = {pollfd{local_.Get(), POLLIN, 0},
                                   pollfd{server_->Descriptor(), POLLIN, 0}};
  // The slice is the longest wait; a datagram on either socket ends it early.
  const int ready = poll(watched.data(), watched.size(), static_cast<int>(slice.count()));
  if (ready < 0 && errno != EINTR) decisions_->SocketError();
  if (ready > 0) {
    if ((watched[0].revents & POLLIN) != 0) FromDosBox();
    if ((watched[1].revents & POLLIN) != 0) FromServer();
  }
  // Runs after an empty or interrupted wait too, so the passing of time reaches the decisions even
  // when no datagram does.
  decisions_->Tick(Clock::now());
  if (TraceOn() && Clock::now() - traced_ >= std::chrono::seconds(1)) TraceCounts("last second");
}

void IpxRelay::TraceCounts(const char* what) {
  TraceLog(
      "relay, %s: %ld from DOSBox, %ld to the server, %ld from the host's side, %ld to DOSBox; "
      "%ld socket errors, %ld malformed in all",
      what, counts_.fromDosBox, counts_.toServer, counts_.fromServer, counts_.toDosBox,
      decisions_->SocketErrors(), decisions_->Malformed());
  // Only the counts since the last trace start again; total_ runs on for Report.
  counts_ = {};
  traced_ = Clock::now();
}

void IpxRelay::FromDosBox() {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t got = recvfrom(local_.Get(), buffer_.data(), buffer_.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &length);
  if (got < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) decisions_->SocketError();
    return;
  }
  const std::span<const std::uint8_t> datagram(buffer_.data(), static_cast<std::size_t>(got));
  const std::uint16_t port = ntohs(from.sin_port);
  // The owner is looked up only for a registration while no DOSBox port is known, so the traffic
  // of a running match does not pay for it.
  if (decisions_->DosBoxPort() == 0 && IsIpxRegistrationRequest(datagram)) {
    // The DOSBox started runs as this user; another user's program that
    // registers first is not it.
    const std::optional<uid_t> owner = UdpPortOwner(port);
    if (owner && *owner != geteuid()) return;
  }
  const RelaySends sends = decisions_->FromDosBox(datagram, port);
  // Counted after the owner check, so another user's registration does not show in the figures.
  ++counts_.fromDosBox;
  ++total_.fromDosBox;
  if (!sends.toServer.empty()) {
    ++counts_.toServer;
    ++total_.toServer;
    // The datagram is already counted as sent to the server; a failure shows up among the socket
    // errors instead of lowering that count.
    if (!server_->Send(sends.toServer)) decisions_->SocketError();
  }
  SendToDosBox(sends.toDosBox);
}

void IpxRelay::FromServer() {
  UdpSource from;
  // No wait here: poll has just reported the socket readable, and blocking would hold up DOSBox's
  // side.
  const long got = server_->Receive(buffer_, 0, from);
  if (got < 0) decisions_->SocketError();
  if (got <= 0) return;
  const std::span<const std::uint8_t> datagram(buffer_.data(), static_cast<std::size_t>(got));
  ++counts_.fromServer;
  ++total_.fromServer;
  SendToDosBox(decisions_->FromServer(Clock::now(), datagram, from).toDosBox);
}

void IpxRelay::SendToDosBox(std::span<const std::uint8_t> datagram) {
  // An empty span means the decisions have nothing for DOSBox, so callers pass their result on
  // without looking.
  if (datagram.empty()) return;
  ++counts_.toDosBox;
  ++total_.toDosBox;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(decisions_->DosBoxPort());
  if (sendto(local_.Get(), datagram.data(), datagram.size(), 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
    decisions_->SocketError();
  }
}

std::string IpxRelay::Report() const {
  // A relay that was never attached has nothing to tell, in the trace or to people.
  if (!decisions_) return {};
  TraceLog(
      "relay, the whole match: %ld from DOSBox, %ld to the server, %ld from the host's side, %ld "
      "to DOSBox",
      total_.fromDosBox, total_.toServer, total_.fromServer, total_.toDosBox);
  std::string text;
  if (const auto since = decisions_->QuietSince()) {
    // time_t is 32 bits on some systems: the seconds of a match fit.
    const std::time_t quietAt =
        wallAtAttach_ +
        static_cast<std::time_t>(
            std::chrono::duration_cast<std::chrono::seconds>(*since - steadyAtAttach_).count());
    std::array<char, 16> clock{};
    std::tm local{};
    localtime_r(&quietAt, &local);
    std::strftime(clock.data(), clock.size(), "%H:%M:%S", &local);
    text += "fstarter: the host's network went quiet at " + std::string(clock.data()) + "\n";
  }
  // Errors are told only when there were some, so a match without trouble or silence returns an
  // empty text.
  if (decisions_->SocketErrors() != 0 || decisions_->Malformed() != 0) {
    text += "fstarter: the relay to the host met " + std::to_string(decisions_->SocketErrors()) +
            " socket errors and " + std::to_string(decisions_->Malformed()) +
            " datagrams that were no IPX packets; the match went on\n";
  }
  return text;
}
