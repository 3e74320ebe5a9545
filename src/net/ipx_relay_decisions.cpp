/*
 * Judges each datagram first by its sender, then by its bytes, and returns what to send without
 * touching a socket. The first registration from the local side sets dosBoxPort_; until then
 * nothing is forwarded either way. FromServer moves lastHeard_, which Tick measures against the
 * limit.
 */
#include "net/ipx_relay_decisions.h"

#include "net/ipx_relay_rules.h"

IpxRelayDecisions::IpxRelayDecisions(const std::array<std::uint8_t, kIpxHeaderBytes>& answer,
                                     UdpSource server, Clock::time_point now,
                                     std::chrono::milliseconds quietLimit)
    : answer_(answer), server_(server), quietLimit_(quietLimit), lastHeard_(now) {}

RelaySends IpxRelayDecisions::FromDosBox(std::span<const std::uint8_t> datagram,
                                         std::uint16_t port) {
  if (port == 0 || (dosBoxPort_ != 0 && port != dosBoxPort_)) return {};
  switch (RouteFromDosBox(datagram)) {
    case RelayRoute::AnswerRegistration:
      dosBoxPort_ = port;
      return {{}, answer_};
    case RelayRoute::Forward:
      if (dosBoxPort_ == 0) return {};
      return {datagram, {}};
    case RelayRoute::Drop:
    case RelayRoute::Malformed:
      break;
  }
  return {};
}

RelaySends IpxRelayDecisions::FromServer(Clock::time_point now,
                                         std::span<const std::uint8_t> datagram, UdpSource from) {
  if (from != server_) return {};
  // Set before the bytes are judged, so a malformed or dropped datagram from the server still
  // counts as hearing it.
  lastHeard_ = now;
  switch (RouteFromServer(datagram)) {
    case RelayRoute::Forward:
      if (dosBoxPort_ == 0) return {};
      return {{}, datagram};
    case RelayRoute::Malformed:
      ++malformed_;
      break;
    case RelayRoute::Drop:
    case RelayRoute::AnswerRegistration:
      break;
  }
  return {};
}

void IpxRelayDecisions::Tick(Clock::time_point now) {
  // Stores the last hearing, not the tick: with a 15 s limit, heard at 100 s, a tick at 116 s
  // stores 100 s. Later traffic does not clear it.
  if (!quietSince_ && now - lastHeard_ >= quietLimit_) quietSince_ = lastHeard_;
}
