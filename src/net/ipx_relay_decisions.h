// What the relay decides (net/ipx_relay.h), apart from its sockets and the
// clock: told each datagram with its sender and the time, it says what goes
// where, and keeps what the end of the match reports.
//
// Only the DOSBox it started speaks for the player: the relay learns its
// port from the first registration that reaches it after the start and
// keeps it, answering that registration (and its repeats) with the check's
// answer; anyone else on this machine is not heard. Only the server speaks
// for the host: what comes from any other address or port is dropped. The
// server's datagrams alone reset the quiet clock. What each datagram is,
// apart from who sent it, is net/ipx_relay_rules.h.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "net/ipx_registration.h"
#include "net/udp_source.h"

// What to send, each empty when nothing; they point into the datagram or
// the decisions' own answer.
struct RelaySends {
  std::span<const std::uint8_t> toServer;
  std::span<const std::uint8_t> toDosBox;
};

class IpxRelayDecisions {
 public:
  using Clock = std::chrono::steady_clock;

  IpxRelayDecisions(const std::array<std::uint8_t, kIpxHeaderBytes>& answer, UdpSource server,
                    Clock::time_point now, std::chrono::milliseconds quietLimit);

  // A datagram on the relay's socket on 127.0.0.1, from local port `port`.
  RelaySends FromDosBox(std::span<const std::uint8_t> datagram, std::uint16_t port);
  // A datagram on the player's socket to the host, from `from`.
  RelaySends FromServer(Clock::time_point now, std::span<const std::uint8_t> datagram,
                        UdpSource from);
  // Notes the time the server went quiet, once, when it did.
  void Tick(Clock::time_point now);
  void SocketError() { ++socketErrors_; }

  std::uint16_t DosBoxPort() const { return dosBoxPort_; }  // 0 until it registered
  // When the server was last heard before it went quiet; none if it never did.
  std::optional<Clock::time_point> QuietSince() const { return quietSince_; }
  long SocketErrors() const { return socketErrors_; }
  long Malformed() const { return malformed_; }

 private:
  std::array<std::uint8_t, kIpxHeaderBytes> answer_;
  UdpSource server_;
  std::chrono::milliseconds quietLimit_;
  Clock::time_point lastHeard_;
  std::optional<Clock::time_point> quietSince_;
  std::uint16_t dosBoxPort_ = 0;
  long socketErrors_ = 0;
  long malformed_ = 0;
};
