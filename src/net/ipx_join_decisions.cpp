/*
 * Keeps the state of a registration exchange on times handed in by the caller, with no socket or
 * clock of its own. Resolved opens the sending schedule, Tick says when a request is due and when
 * the wait has run out, and Received judges each datagram. They meet in named_, which Request
 * writes into the outgoing header: an answer naming another node replaces it once and brings the
 * next send forward. Until Resolved has run, Tick asks for no send and Received drops whatever it
 * is given.
 */
#include "net/ipx_join_decisions.h"

#include <algorithm>
#include <cstring>
#include <utility>

using std::chrono::milliseconds;

IpxJoinDecisions::IpxJoinDecisions(Clock::time_point since, milliseconds patience)
    : since_(since), deadline_(since + patience) {}

void IpxJoinDecisions::Resolved(Clock::time_point now, std::vector<std::uint32_t> hostAddresses,
                                std::uint16_t serverPort, IpxAssignedNode own,
                                std::optional<IpxAssignedNode> remembered) {
  hostAddresses_ = std::move(hostAddresses);
  serverPort_ = serverPort;
  own_ = own;
  named_ = remembered.value_or(own);
  resolved_ = true;
  nextSend_ = now;
}

JoinStep IpxJoinDecisions::Tick(Clock::time_point now) {
  JoinStep step;
  if (joined_) {
    step.outcome = JoinOutcome::Joined;
    return step;
  }
  if (resolved_ && !lastSent_ && now >= nextSend_) {
    step.sendRequest = true;
    sentAny_ = true;
    // A send at or past the deadline is the last. With 1000 ms of patience, an instant lookup and
    // punctual ticks, sends fall at 0, 250, 750 and 1000 ms: the min below pulls the fourth back
    // from 1750.
    lastSent_ = now >= deadline_;
    nextSend_ = std::min(now + resend_, deadline_);
    resend_ = std::min(resend_ * 2, kLongestResend);
  }
  const Clock::time_point end = deadline_ + kLateAnswer;
  step.wake = resolved_ && !lastSent_ ? nextSend_ : end;
  if (now >= end) {
    step.outcome = !resolved_   ? JoinOutcome::ResolverSilent
                   : heardHost_ ? JoinOutcome::NotAServer
                                : JoinOutcome::NoServer;
  }
  return step;
}

bool IpxJoinDecisions::FromHost(UdpSource from) const {
  return from.port == serverPort_ && std::find(hostAddresses_.begin(), hostAddresses_.end(),
                                               from.address) != hostAddresses_.end();
}

bool IpxJoinDecisions::Received(Clock::time_point now, std::span<const std::uint8_t> datagram,
                                UdpSource from) {
  if (joined_ || !sentAny_ || now >= deadline_ + kLateAnswer) return false;
  const std::optional<IpxAssignedNode> node = ParseIpxRegistrationReply(datagram);
  if (!FromHost(from)) {
    if (node && from.port == serverPort_ && !elsewhere_) elsewhere_ = from;
    return false;
  }
  // Without address translation between, the server names this socket by
  // its own address and port; the same address with another port is the
  // node of another socket on this machine.
  if (!node || (node->address == own_.address && node->port != own_.port)) {
    heardHost_ = true;
    return false;
  }
  // renamed_ allows this once, so a second answer is taken whatever node it names, and the
  // exchange cannot go round for ever. Clearing lastSent_ lets the renamed request out even after
  // the deadline's send.
  if (*node != named_ && !renamed_) {
    named_ = *node;
    renamed_ = true;
    nextSend_ = now;
    lastSent_ = false;
    return false;
  }
  // Fits answer_ exactly, since the parser accepts no other size than kIpxHeaderBytes.
  std::copy(datagram.begin(), datagram.end(), answer_.begin());
  server_ = from;
  joined_ = true;
  return true;
}

std::optional<long long> IpxJoinDecisions::SecondsToShow(Clock::time_point now) const {
  if (now - since_ < kQuietStart) return std::nullopt;
  const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - now).count();
  // Rounds up, so 41001 ms left shows 42 and the line reaches 0 only at the deadline; past it the
  // negative rest is held at 0.
  return std::max<long long>(0, (left + 999) / 1000);
}

std::array<std::uint8_t, kIpxHeaderBytes> IpxJoinDecisions::Request() const {
  return IpxRegistrationRequest(named_);
}
