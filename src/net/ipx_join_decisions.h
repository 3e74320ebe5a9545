// What the join decides, apart from its socket, its resolver, its screen and
// the clock: told the time and each datagram with its sender, it says when
// to send the registration, when to look again and how the join ended. So
// every way a host can behave is a row of a table that takes no time
// (tests/net/ipx_join_decisions_test.cpp); net/ipx_join.h drives it.
//
// The registration goes out at once to each of the host's addresses, then
// again after 250 ms, the wait doubling to 2 s (on a link slower than the
// first wait, every resend that leaves before an answer returns is one more
// chance for the server to count the player twice), and a last time at the
// deadline itself (since + patience), so a server that came up just before
// it is asked once more; an answer within a second after the deadline is
// still taken, since the server may answer that one late.
//
// An answer is taken only from one of the host's addresses at the server's
// port (a server bound to every address answers from whichever one the
// host's routing picks), only once a registration went out, and only when
// it is a registration answer that can be this socket's: a node naming this
// socket's own address with another port answers someone else.
//
// The server knows a player by the node it saw the first registration come
// from, and takes a registration that names that node as a reconnect of its
// slot. Behind address translation that node is not the socket's own, so
// when an answer names another node than the registration did, the next
// registration, sent at once, names the answer's node, and its answer is
// the one taken: the player's slot is the same on every re-run. A datagram
// that is no answer never stands for one: it only tells, at the end, that
// something other than DOSBox's server answered there. An answer from
// another address at the server's port is remembered for the failure's
// words: a host with two addresses on one network answers from its first
// when the player typed the second.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/ipx_registration.h"
#include "net/udp_source.h"

enum class JoinOutcome : std::uint8_t {
  Waiting,         // not decided yet
  Joined,          // Answer() and Server() say with what and whom
  NoServer,        // nothing answered at the host's address and port
  NotAServer,      // something answered there, never as DOSBox's server
  ResolverSilent,  // the host's name was never resolved
};

struct JoinStep {
  bool sendRequest = false;                    // send Request() to the host now
  std::chrono::steady_clock::time_point wake;  // call Tick again by then
  JoinOutcome outcome = JoinOutcome::Waiting;
};

class IpxJoinDecisions {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kFirstResend{250};
  static constexpr std::chrono::milliseconds kLongestResend{2000};
  static constexpr std::chrono::milliseconds kLateAnswer{1000};
  // An answer within this after F10 needs no waiting line.
  static constexpr std::chrono::milliseconds kQuietStart{300};

  IpxJoinDecisions(Clock::time_point since, std::chrono::milliseconds patience);

  // The host's addresses are known and the socket, with its own node, is
  // open: registrations go out from `now` on. They name `remembered` as
  // their source when there is one (the node the server gave this player
  // last time), else `own`.
  void Resolved(Clock::time_point now, std::vector<std::uint32_t> hostAddresses,
                std::uint16_t serverPort, IpxAssignedNode own,
                std::optional<IpxAssignedNode> remembered = std::nullopt);

  JoinStep Tick(Clock::time_point now);

  // A datagram from `from`; true when it is the answer (the join is over).
  bool Received(Clock::time_point now, std::span<const std::uint8_t> datagram, UdpSource from);

  // The seconds the waiting line shows at `now`; none in its first moments.
  std::optional<long long> SecondsToShow(Clock::time_point now) const;

  std::array<std::uint8_t, kIpxHeaderBytes> Request() const;
  const std::array<std::uint8_t, kIpxHeaderBytes>& Answer() const { return answer_; }
  UdpSource Server() const { return server_; }
  const std::vector<std::uint32_t>& HostAddresses() const { return hostAddresses_; }
  // Where a registration answer came from that was not the host's.
  std::optional<UdpSource> AnsweredElsewhere() const { return elsewhere_; }

 private:
  bool FromHost(UdpSource from) const;
  Clock::time_point since_;
  Clock::time_point deadline_;
  std::vector<std::uint32_t> hostAddresses_;
  std::uint16_t serverPort_ = 0;
  IpxAssignedNode own_{};
  IpxAssignedNode named_{};  // what the registrations name as their source
  bool renamed_ = false;
  bool resolved_ = false;
  bool sentAny_ = false;
  bool lastSent_ = false;
  bool heardHost_ = false;
  bool joined_ = false;
  Clock::time_point nextSend_;
  std::chrono::milliseconds resend_ = kFirstResend;
  std::array<std::uint8_t, kIpxHeaderBytes> answer_{};
  UdpSource server_{};
  std::optional<UdpSource> elsewhere_;
};
