// The join's relay between DOSBox and the host's server, on real sockets on
// 127.0.0.1: a stand-in server on one side, a stand-in DOSBox on the other.
#include "net/ipx_relay.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "dos/trace_log.h"
#include "net/ipx_join_socket.h"
#include "net/ipx_registration.h"
#include "net/ipx_relay_rules.h"
#include "net/seams.h"
#include "net/udp_port_owner.h"
#include "support/headless_dosbox.h"
#include "support/program_state.h"
#include "support/required_tool.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// A UDP socket on 127.0.0.1 that sends and hears one datagram at a time.
class Peer {
 public:
  Peer() { fd_ = LoopbackUdpSocket(port_); }
  ~Peer() { close(fd_); }
  int Port() const { return port_; }
  void SendTo(int port, const Bytes& datagram) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // The next datagram, with its sender's port, or none within a while.
  std::optional<std::pair<Bytes, int>> Hear(milliseconds within = milliseconds(300)) const {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(within.count())) <= 0) return std::nullopt;
    std::array<std::uint8_t, 2048> buffer{};
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got =
        recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return std::nullopt;
    return std::make_pair(Bytes(buffer.begin(), buffer.begin() + got), ntohs(from.sin_port));
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

Bytes Packet(std::uint8_t mark, std::size_t size = 40) {
  Bytes packet(size, mark);
  packet[0] = packet[1] = 0xFF;
  packet[2] = static_cast<std::uint8_t>(size >> 8);
  packet[3] = static_cast<std::uint8_t>(size);
  packet[16] = 0x45;  // a game's socket, not the echo socket
  packet[17] = 0x00;
  return packet;
}

Bytes Of(const std::array<std::uint8_t, kIpxHeaderBytes>& header) {
  return Bytes(header.begin(), header.end());
}

class IpxRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    auto socket = std::make_unique<IpxJoinSocket>();
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_TRUE(socket->Open(loopback.s_addr, server.Port(), {}));
    node = socket->OwnNode();
    answer = IpxRegistrationReply(node, {{0, 0, 0, 0}, static_cast<std::uint16_t>(server.Port())});
    ASSERT_TRUE(relay.OpenLocal());
    relay.Attach(std::move(socket), answer,
                 {htonl(INADDR_LOOPBACK), static_cast<std::uint16_t>(server.Port())});
  }
  void TearDown() override { ResetProgramState(); }
  // Runs the relay for a few turns, as the wait for DOSBox does.
  void Turns(int count = 4) {
    for (int turn = 0; turn < count; ++turn) relay.Relay(milliseconds(20));
  }
  Peer server;
  Peer dosBox;
  IpxRelay relay;
  IpxAssignedNode node{};
  std::array<std::uint8_t, kIpxHeaderBytes> answer{};
};

// DOSBox's registration (a null source, as `ipxnet connect` sends it) is
// answered with the node the server gave the check, every time, and never
// reaches the server, where it would take a slot.
TEST_F(IpxRelayTest, DosBoxIsRegisteredWithTheChecksNodeAndTheServerNeverSeesIt) {
  for (int time = 0; time < 3; ++time) {
    dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
    Turns();
    const auto heard = dosBox.Hear();
    ASSERT_TRUE(heard.has_value()) << time;
    EXPECT_EQ(heard->first, Of(answer)) << time;
    EXPECT_EQ(ParseIpxRegistrationReply(heard->first), node) << time;
  }
  EXPECT_FALSE(server.Hear(milliseconds(100)).has_value()) << "a registration went to the server";
}

// The match both ways, unchanged; an answer to a late resend and what is no
// IPX packet stop at the relay, counted and told once, and the match goes on.
TEST_F(IpxRelayTest, TheMatchPassesUnchangedBothWays) {
  const std::string trace =
      std::filesystem::temp_directory_path() / ("fstarter-relay-trace-" + std::to_string(getpid()));
  ASSERT_EQ(OpenTraceLog(trace), "");
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  Turns();
  ASSERT_TRUE(dosBox.Hear().has_value());

  const Bytes out = Packet(0x11, 300);
  dosBox.SendTo(relay.LocalPort(), out);
  Turns();
  const auto atServer = server.Hear();
  ASSERT_TRUE(atServer.has_value());
  EXPECT_EQ(atServer->first, out);
  EXPECT_EQ(atServer->second, node.port) << "from the check's socket, the player's one slot";

  server.SendTo(node.port, Of(answer));  // the answer to a resend
  server.SendTo(node.port, Bytes{1, 2, 3});
  const Bytes in = Packet(0x22);
  server.SendTo(node.port, in);
  Turns(8);
  const auto atDosBox = dosBox.Hear();
  ASSERT_TRUE(atDosBox.has_value());
  EXPECT_EQ(atDosBox->first, in);
  EXPECT_FALSE(dosBox.Hear(milliseconds(50)).has_value()) << "more than the match reached DOSBox";
  EXPECT_EQ(relay.Report(),
            "fstarter: the relay to the host met 0 socket errors and 1 datagrams that were no IPX "
            "packets; the match went on\n");
  CloseTraceLog();
  const std::string traced = FileContents(trace);
  std::filesystem::remove(trace);
  EXPECT_NE(traced.find("relay, the whole match: 2 from DOSBox, 1 to the server, 3 from the "
                        "host's side, 2 to DOSBox"),
            std::string::npos)
      << traced;
}

// Another program on 127.0.0.1 cannot speak for the player.
TEST_F(IpxRelayTest, OnlyTheDosBoxThatRegisteredIsCarried) {
  const Peer stranger;
  stranger.SendTo(relay.LocalPort(), Packet(0x33));
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  Turns();
  stranger.SendTo(relay.LocalPort(), Packet(0x44));
  Turns();
  EXPECT_FALSE(server.Hear(milliseconds(100)).has_value());
  EXPECT_EQ(relay.Report(), "");
}

TEST(IpxRelayQuiet, AServerThatSendsNothingForTheLimitIsToldOfOnce) {
  ResetProgramState();
  SetHostQuietLimit(milliseconds(150));
  const Peer server;
  IpxRelay relay;
  auto socket = std::make_unique<IpxJoinSocket>();
  ASSERT_TRUE(socket->Open(htonl(INADDR_LOOPBACK), server.Port(), {}));
  ASSERT_TRUE(relay.OpenLocal());
  relay.Attach(std::move(socket), IpxRegistrationReply({{127, 0, 0, 1}, 40000}, {}),
               {htonl(INADDR_LOOPBACK), static_cast<std::uint16_t>(server.Port())});
  for (int turn = 0; turn < 8; ++turn) relay.Relay(milliseconds(25));
  const std::string told = relay.Report();
  EXPECT_TRUE(told.starts_with("fstarter: the host's network went quiet at ")) << told;
  EXPECT_EQ(told.size(),
            std::string("fstarter: the host's network went quiet at 12:34:56\n").size())
      << told;
}

// Whole, however long: DOSBox's own packets are up to 576 bytes, and a
// longer datagram is no reason to cut one.
TEST_F(IpxRelayTest, LongPacketsPassWholeBothWays) {
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  Turns();
  ASSERT_TRUE(dosBox.Hear().has_value());
  for (const std::size_t size : {513U, 576U, 1500U}) {
    const Bytes out = Packet(0x55, size);
    dosBox.SendTo(relay.LocalPort(), out);
    Turns();
    const auto atServer = server.Hear();
    ASSERT_TRUE(atServer.has_value()) << size;
    EXPECT_EQ(atServer->first, out) << size;
    const Bytes in = Packet(0x66, size);
    server.SendTo(node.port, in);
    Turns();
    const auto atDosBox = dosBox.Hear();
    ASSERT_TRUE(atDosBox.has_value()) << size;
    EXPECT_EQ(atDosBox->first, in) << size;
  }
  EXPECT_EQ(relay.Report(), "");
}

// Another program that sends from 127.0.0.1 to the server's port, or from
// another port of the server's address, is not the server.
TEST_F(IpxRelayTest, OnlyTheServersAddressAndPortReachDosBox) {
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  Turns();
  ASSERT_TRUE(dosBox.Hear().has_value());
  const Peer stranger;
  stranger.SendTo(node.port, Packet(0x77));
  Turns();
  EXPECT_FALSE(dosBox.Hear(milliseconds(50)).has_value()) << "a stranger's packet reached DOSBox";
  server.SendTo(node.port, Packet(0x78));
  Turns();
  EXPECT_TRUE(dosBox.Hear().has_value());
}

// A send that fails (here: to the broadcast address, which the socket may
// not send to) is counted and told at the end; the match goes on.
TEST(IpxRelaySocketErrors, AreCountedAndTold) {
  ResetProgramState();
  IpxRelay relay;
  auto socket = std::make_unique<IpxJoinSocket>();
  ASSERT_TRUE(socket->Open(htonl(INADDR_BROADCAST), 21213, {}));
  ASSERT_TRUE(relay.OpenLocal());
  relay.Attach(std::move(socket), IpxRegistrationReply({{127, 0, 0, 1}, 40000}, {}),
               {htonl(INADDR_BROADCAST), 21213});
  const Peer dosBox;
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  for (int turn = 0; turn < 4; ++turn) relay.Relay(milliseconds(20));
  ASSERT_TRUE(dosBox.Hear().has_value());
  dosBox.SendTo(relay.LocalPort(), Packet(1));
  dosBox.SendTo(relay.LocalPort(), Packet(2));
  for (int turn = 0; turn < 4; ++turn) relay.Relay(milliseconds(20));
  EXPECT_EQ(relay.Report(),
            "fstarter: the relay to the host met 2 socket errors and 0 datagrams that were no IPX "
            "packets; the match went on\n");
}

// What reached the relay's port before DOSBox started is no DOSBox's of
// ours: a registration sent then does not take the player's place.
TEST(IpxRelayStart, WhatCameBeforeTheStartIsDropped) {
  ResetProgramState();
  const Peer server;
  IpxRelay relay;
  ASSERT_TRUE(relay.OpenLocal());
  const Peer early;
  early.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  usleep(20000);
  auto socket = std::make_unique<IpxJoinSocket>();
  ASSERT_TRUE(socket->Open(htonl(INADDR_LOOPBACK), server.Port(), {}));
  const IpxAssignedNode node = socket->OwnNode();
  relay.Attach(std::move(socket), IpxRegistrationReply(node, {}),
               {htonl(INADDR_LOOPBACK), static_cast<std::uint16_t>(server.Port())});
  const Peer dosBox;
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  for (int turn = 0; turn < 4; ++turn) relay.Relay(milliseconds(20));
  EXPECT_TRUE(dosBox.Hear().has_value()) << "the DOSBox started was not registered";
  EXPECT_FALSE(early.Hear(milliseconds(50)).has_value()) << "the early sender was answered";
  dosBox.SendTo(relay.LocalPort(), Packet(9));
  for (int turn = 0; turn < 4; ++turn) relay.Relay(milliseconds(20));
  EXPECT_TRUE(server.Hear().has_value());
}

// Another user's program that registers before the DOSBox started does is
// not taken for it (where the system says whose a port is: Linux); the
// DOSBox, this user's, is. Root only: the other user is made by setuid.
TEST(IpxRelayStart, AnotherUsersRegistrationIsNotDosBoxs) {
  if (access("/proc/net/udp", R_OK) != 0) GTEST_SKIP() << "no table of UDP ports' owners here";
  if (geteuid() != 0) return MissingTool("root", "the other user is made by setuid: run as root");
  ResetProgramState();
  const Peer server;
  IpxRelay relay;
  ASSERT_TRUE(relay.OpenLocal());
  auto socket = std::make_unique<IpxJoinSocket>();
  ASSERT_TRUE(socket->Open(htonl(INADDR_LOOPBACK), server.Port(), {}));
  const IpxAssignedNode node = socket->OwnNode();
  relay.Attach(std::move(socket), IpxRegistrationReply(node, {}),
               {htonl(INADDR_LOOPBACK), static_cast<std::uint16_t>(server.Port())});
  const pid_t other = fork();
  if (other == 0) {
    if (setuid(65534) != 0) _exit(2);
    int port = 0;
    const int fd = LoopbackUdpSocket(port);
    const auto request = IpxRegistrationRequest();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(relay.LocalPort()));
    sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    pollfd ready{fd, POLLIN, 0};
    _exit(poll(&ready, 1, 300) > 0 ? 1 : 0);
  }
  ASSERT_GT(other, 0);
  for (int turn = 0; turn < 20; ++turn) relay.Relay(milliseconds(20));
  int status = 0;
  waitpid(other, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's program was answered";
  const Peer dosBox;
  dosBox.SendTo(relay.LocalPort(), Of(IpxRegistrationRequest()));
  for (int turn = 0; turn < 4; ++turn) relay.Relay(milliseconds(20));
  EXPECT_TRUE(dosBox.Hear().has_value()) << "this user's DOSBox was not answered";
}

TEST(UdpPortOwner, IsReadFromTheSystemsTable) {
  const std::string table =
      "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
      "timeout inode ref pointer drops\n"
      "   14: 00000000:BE81 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 "
      "4457351 2 00000000c8b6e9cc 0\n"
      "  163: 0100007F:3F16 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 "
      "4484192 2 00000000d1ab51c5 0\n"
      "  164: garbage\n";
  EXPECT_EQ(UdpPortOwnerIn(table, 0xBE81), 1000U);
  EXPECT_EQ(UdpPortOwnerIn(table, 0x3F16), 0U);
  EXPECT_EQ(UdpPortOwnerIn(table, 0x3F17), std::nullopt);
  EXPECT_EQ(UdpPortOwnerIn("", 80), std::nullopt);
  int port = 0;
  const int fd = LoopbackUdpSocket(port);
  if (access("/proc/net/udp", R_OK) == 0) {
    EXPECT_EQ(UdpPortOwner(static_cast<std::uint16_t>(port)), geteuid());
  }
  close(fd);
}

TEST(IpxRelayRules, WhatGoesWhere) {
  EXPECT_EQ(RouteFromDosBox(Of(IpxRegistrationRequest())), RelayRoute::AnswerRegistration);
  EXPECT_EQ(RouteFromDosBox(Of(IpxRegistrationRequest({{10, 0, 0, 2}, 9}))),
            RelayRoute::AnswerRegistration);
  EXPECT_EQ(RouteFromDosBox(Packet(1)), RelayRoute::Forward);
  // A game's packet to another player's echo socket is no registration:
  // only the null node's is.
  Bytes toAPlayersEcho = Packet(1);
  toAPlayersEcho[16] = 0x00;
  toAPlayersEcho[17] = 0x02;
  toAPlayersEcho[10] = 10;
  EXPECT_EQ(RouteFromDosBox(toAPlayersEcho), RelayRoute::Forward);
  const auto reply = IpxRegistrationReply({{10, 0, 0, 2}, 9}, {});
  EXPECT_EQ(RouteFromServer(Of(reply)), RelayRoute::Drop);
  EXPECT_EQ(RouteFromServer(Packet(1)), RelayRoute::Forward);
  Bytes wrongLength = Packet(1);
  wrongLength[3] = 41;
  EXPECT_EQ(RouteFromServer(wrongLength), RelayRoute::Malformed);
  Bytes wrongChecksum = Packet(1);
  wrongChecksum[1] = 0xFE;
  EXPECT_EQ(RouteFromServer(wrongChecksum), RelayRoute::Malformed);
  EXPECT_EQ(RouteFromServer(Bytes(29, 0xFF)), RelayRoute::Malformed);
}

}  // namespace
