// The relay's decisions on a made-up clock: whom it hears on either side,
// what it sends where, and when the host went quiet.
#include "net/ipx_relay_decisions.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "net/ipx_registration.h"

namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;
using Clock = IpxRelayDecisions::Clock;

const UdpSource kServer{htonl(0x0A000002), 21213};  // 10.0.0.2
const auto kAnswer = IpxRegistrationReply({{10, 0, 0, 1}, 24000}, {});
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

Bytes Packet(std::uint8_t mark) {
  Bytes packet(40, mark);
  packet[0] = packet[1] = 0xFF;
  packet[2] = 0;
  packet[3] = 40;
  packet[16] = 0x45;
  packet[17] = 0x00;
  return packet;
}

Bytes Of(std::span<const std::uint8_t> bytes) {
  return Bytes(bytes.begin(), bytes.end());
}

const Bytes kRegistration = Of(IpxRegistrationRequest());

IpxRelayDecisions Relay() {
  return IpxRelayDecisions(kAnswer, kServer, kStart, milliseconds(150));
}

// The first registration after the start names DOSBox's port for good: a
// second program's registration from another port is not answered, and
// its packets go nowhere; DOSBox's repeat is answered again.
TEST(IpxRelayDecisions, DosBoxIsTheFirstToRegisterAndStaysIt) {
  IpxRelayDecisions relay = Relay();
  EXPECT_TRUE(relay.FromDosBox(Packet(1), 40000).toServer.empty()) << "before any registration";
  const RelaySends first = relay.FromDosBox(kRegistration, 40000);
  EXPECT_EQ(Of(first.toDosBox), Of(kAnswer));
  EXPECT_TRUE(first.toServer.empty()) << "a registration never reaches the server";
  EXPECT_EQ(relay.DosBoxPort(), 40000);

  const RelaySends other = relay.FromDosBox(kRegistration, 40001);
  EXPECT_TRUE(other.toDosBox.empty() && other.toServer.empty());
  EXPECT_EQ(relay.DosBoxPort(), 40000) << "the port changed after the first";
  EXPECT_TRUE(relay.FromDosBox(Packet(2), 40001).toServer.empty());

  EXPECT_EQ(Of(relay.FromDosBox(kRegistration, 40000).toDosBox), Of(kAnswer));
  EXPECT_EQ(Of(relay.FromDosBox(Packet(3), 40000).toServer), Packet(3));
}

TEST(IpxRelayDecisions, OnlyTheServerAtItsAddressAndPortReachesDosBox) {
  IpxRelayDecisions relay = Relay();
  EXPECT_TRUE(relay.FromServer(kStart, Packet(1), kServer).toDosBox.empty())
      << "DOSBox not registered yet";
  relay.FromDosBox(kRegistration, 40000);
  struct Sender {
    const char* what;
    UdpSource from;
    bool heard;
  };
  for (const Sender& s : {Sender{"the server", kServer, true},
                          Sender{"another address", {htonl(0x0A000042), 21213}, false},
                          Sender{"another port of the host", {kServer.address, 21214}, false},
                          Sender{"loopback", {htonl(INADDR_LOOPBACK), 21213}, false}}) {
    EXPECT_EQ(relay.FromServer(kStart, Packet(7), s.from).toDosBox.empty(), !s.heard) << s.what;
  }
  EXPECT_TRUE(relay.FromServer(kStart, Of(kAnswer), kServer).toDosBox.empty())
      << "the answer to a late resend";
  EXPECT_TRUE(relay.FromServer(kStart, Bytes{1, 2, 3}, kServer).toDosBox.empty());
  EXPECT_EQ(relay.Malformed(), 1);
  relay.FromServer(kStart, Bytes{1, 2, 3}, {htonl(0x0A000042), 21213});
  EXPECT_EQ(relay.Malformed(), 1) << "a stranger's bytes are not counted as the server's";
}

// A match that goes on for a minute with the server heard every 100 ms is
// never quiet; its silence then is noted once, from the last datagram. A
// stranger's datagrams keep nothing alive.
TEST(IpxRelayDecisions, TheQuietClockCountsFromTheServersLastDatagram) {
  IpxRelayDecisions relay = Relay();
  relay.FromDosBox(kRegistration, 40000);
  for (long ms = 0; ms <= 60000; ms += 100) {
    relay.FromServer(kStart + milliseconds(ms), Packet(1), kServer);
    relay.Tick(kStart + milliseconds(ms + 50));
  }
  EXPECT_EQ(relay.QuietSince(), std::nullopt) << "quiet while the server was heard";
  for (long ms = 60000; ms <= 61000; ms += 100) {
    relay.FromServer(kStart + milliseconds(ms), Packet(1), {htonl(0x0A000042), 21213});
    relay.Tick(kStart + milliseconds(ms));
  }
  EXPECT_EQ(relay.QuietSince(), kStart + milliseconds(60000));
  relay.FromServer(kStart + milliseconds(61100), Packet(1), kServer);
  relay.Tick(kStart + milliseconds(70000));
  EXPECT_EQ(relay.QuietSince(), kStart + milliseconds(60000)) << "noted once";
}

}  // namespace
