// The join's check of what reaches its socket, on arbitrary datagrams from
// arbitrary senders (the first 6 bytes of the input: address and port):
// no crash, and what it takes is a registration answer from one of the
// host's addresses at the server's port, that can be this socket's node.
#include <cstring>
#include <span>

#include "fuzz_support.h"
#include "net/ipx_join_decisions.h"
#include "net/ipx_registration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  UdpSource from;
  std::memcpy(&from.address, data, 4);
  from.port = static_cast<std::uint16_t>(data[4] << 8 | data[5]);
  const std::span<const std::uint8_t> datagram(data + 6, size - 6);

  constexpr std::uint32_t kHostA = 0x0200000A;  // 10.0.0.2 in network order
  constexpr std::uint32_t kHostB = 0x0300000A;  // 10.0.0.3
  constexpr std::uint16_t kPort = 21213;
  const IpxAssignedNode own{{10, 0, 0, 1}, 24000};
  const auto since = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  IpxJoinDecisions decisions(since, std::chrono::milliseconds(2000));
  decisions.Resolved(since, {kHostA, kHostB}, kPort, own);
  FuzzCheck(decisions.Tick(since).sendRequest, "the first registration goes out at once");
  const bool taken = decisions.Received(since + std::chrono::milliseconds(5), datagram, from);
  if (!taken) {
    FuzzCheck(decisions.Tick(since + std::chrono::milliseconds(5)).outcome != JoinOutcome::Joined,
              "joined without an answer taken");
    return 0;
  }
  FuzzCheck((from.address == kHostA || from.address == kHostB) && from.port == kPort,
            "an answer taken from someone other than the host's server");
  FuzzCheck(decisions.Server() == from, "the relay's server is the answer's sender");
  const auto node = ParseIpxRegistrationReply(datagram);
  FuzzCheck(node.has_value(), "something other than a registration answer taken");
  FuzzCheck(node->address != own.address || node->port == own.port, "another socket's answer");
  FuzzCheck(std::memcmp(decisions.Answer().data(), datagram.data(), kIpxHeaderBytes) == 0,
            "the answer passed on is the one received");
  return 0;
}
