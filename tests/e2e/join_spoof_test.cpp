// What others on the network send to a joining player, on networks each
// test makes for itself: the host's machine (10.0.0.2, the real DOSBox's
// server when there is one) with a second address, 10.0.0.3, that a
// stranger sends from, and the player's machine (10.0.0.1), where a
// program of the stranger's may also run. The join takes no answer but the
// host server's, the relay carries no one's packets but the server's and
// those of the DOSBox it started, and the match goes on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/ipx_registration.h"
#include "network_players.h"

namespace {

using e2e::Heard;
using e2e::ReadHeard;
using e2e::TmuxTerminal;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Bytes = std::vector<std::uint8_t>;

constexpr int kPort = 21213;

// A UDP socket bound to `address`:`port` (0: any), made inside `space`; -1
// when it could not be.
int SocketIn(const NetworkNamespace& space, const char* address, int port) {
  int fd = -1;
  space.Enter([&] {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address, &at.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
      close(fd);
      fd = -1;
    }
  });
  return fd;
}

void SendTo(int fd, const char* address, int port, const Bytes& datagram) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address, &to.sin_addr);
  sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// What IPXHEAR.EXE broadcasts, from the node 10.0.0.3:1234h: a stranger
// on the IPX network.
Bytes StrangersBroadcast() {
  Bytes packet(32, 0);
  packet[0] = packet[1] = 0xFF;
  packet[3] = 32;
  std::fill(packet.begin() + 10, packet.begin() + 16, 0xFF);  // to every node
  packet[16] = packet[17] = 0x45;
  const std::uint8_t node[6] = {10, 0, 0, 3, 0x12, 0x34};
  std::copy(node, node + 6, packet.begin() + 22);
  packet[28] = packet[29] = 0x45;
  packet[30] = 'B';
  return packet;
}

// Sends what `forge` makes for each port a join tries (20000 to 29999, as
// every join of fstarter's binds one of those first) of 10.0.0.1 from
// `fd`, again and again, until it is stopped.
class Flood {
 public:
  using Forge = std::function<std::vector<Bytes>(int port)>;
  Flood(int fd, Forge forge) : fd_(fd), forge_(std::move(forge)) {
    thread_ = std::thread([this] {
      while (!stop_) {
        for (int port = 20000; port < 30000 && !stop_; ++port) {
          for (const Bytes& d : forge_(port)) SendTo(fd_, "10.0.0.1", port, d);
        }
        std::this_thread::sleep_for(milliseconds(200));
      }
    });
  }
  ~Flood() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;

 private:
  int fd_;
  Forge forge_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The server's answer to a player at 10.0.0.1:`port`, as a stranger forges it.
Bytes ForgedAnswer(int port) {
  const auto answer = IpxRegistrationReply({{10, 0, 0, 1}, static_cast<std::uint16_t>(port)}, {});
  return Bytes(answer.begin(), answer.end());
}

class JoinSpoof : public e2e::NetworkTest {
 protected:
  bool SetUpNetworks() {
    if (!HaveNamespaces(false)) return false;
    EXPECT_TRUE(host.Made() && player.Made());
    EXPECT_TRUE(Link(host, {"10.0.0.2/24", "10.0.0.3/24"}, player, {"10.0.0.1/24"}));
    return !HasFailure();
  }
  NetworkNamespace host, player;
};
using JoinSpoofSlow = JoinSpoof;

// No server at the host: a stranger sends registration answers for every
// port the player may have, from another address at the server's port,
// and IPX packets besides. None of it is the server's: the join fails at
// its deadline and DOSBox never starts.
TEST_F(JoinSpoof, AnswersAndPacketsFromAStrangerAreNotTheHosts) {
  if (!SetUpNetworks()) return;
  const int stranger = SocketIn(host, "10.0.0.3", kPort);
  ASSERT_GE(stranger, 0);
  const Flood flood(stranger, [](int port) {
    return std::vector<Bytes>{ForgedAnswer(port), StrangersBroadcast()};
  });
  const auto run =
      std::make_unique<TmuxTerminal>(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                                     "--join 10.0.0.2 --wait=2", "", player.Inside());
  ASSERT_TRUE(run->WaitForText("[F10 GO!]")) << run->Describe();
  run->SendKeys("F10");
  ASSERT_TRUE(e2e::Ended(*run, seconds(20))) << run->Describe();
  EXPECT_EQ(run->WaitForExit(), 2) << run->Describe();
  EXPECT_NE(run->Read("stderr.txt").find("no IPX server answered at 10.0.0.2:21213 within 2"),
            std::string::npos)
      << run->Describe();
  EXPECT_EQ(run->Read("game/IPXDUMP.TXT"), "") << "DOSBox started on a stranger's word";
}

// The port of the relay that the DOSBox started in `directory` connects to
// (its command line says "ipxnet connect 127.0.0.1 PORT"); 0 while there is
// none.
int RelayPortOf(const std::string& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::string line = FileContents(entry.path().string() + "/cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    const std::string connect = "ipxnet connect 127.0.0.1 ";
    const std::size_t at = line.find(connect);
    if (at == std::string::npos || line.find(directory) == std::string::npos) continue;
    return std::atoi(line.c_str() + at + connect.size());
  }
  return 0;
}

// A whole match, host and player each with IPXHEAR.EXE for its 20 s,
// while a stranger on the host's machine floods the player's ports with
// IPX broadcasts and forged answers, and a program on the player's own
// machine, once the player's DOSBox has registered, registers with the
// player's relay over and over and sends it packets. The two players hear each other both ways; the
// player never hears the stranger; the program on its machine gets nothing back.
TEST_F(JoinSpoofSlow, AStrangerNeitherReachesThePlayersDosBoxNorTakesItsPlace) {
  if (!SetUpNetworks()) return;
  const std::string fixture = IpxHearFixture();
  if (!DosFixtureThere(fixture)) return;
  const std::string hear = FileContents(fixture);
  const int stranger = SocketIn(host, "10.0.0.3", kPort + 1);
  const int local = SocketIn(player, "127.0.0.1", 0);
  ASSERT_GE(stranger, 0);
  ASSERT_GE(local, 0);
  const TmuxTerminal hosting(80, 25, e2e::NetworkGameFiles(hear), e2e::JobControl::Off, "--host",
                             "", host.Inside());
  const TmuxTerminal joining(80, 25, e2e::NetworkGameFiles(hear), e2e::JobControl::Off,
                             "--join 10.0.0.2", "", player.Inside());
  ASSERT_TRUE(hosting.WaitForText("[F10 GO!]")) << hosting.Describe();
  ASSERT_TRUE(joining.WaitForText("[F10 GO!]")) << joining.Describe();
  const Flood flood(stranger, [](int port) {
    return std::vector<Bytes>{StrangersBroadcast(), ForgedAnswer(port)};
  });
  hosting.SendKeys("F10");
  joining.SendKeys("F10");

  // Once the player's DOSBox has registered with the relay: the first to
  // register after the start is the one the relay keeps.
  // IPXHEAR.EXE writes its node when it runs, after DOSBox's `ipxnet
  // connect` was answered.
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return !ReadHeard(joining.Read("game/IPXHEAR.TXT")).own.empty(); }, seconds(20)))
      << joining.Describe();
  const int relayPort = RelayPortOf(joining.Directory());
  ASSERT_NE(relayPort, 0) << joining.Describe();
  int answered = 0;
  const auto registration = IpxRegistrationRequest();
  const auto heardBoth = [&] {
    SendTo(local, "127.0.0.1", relayPort, Bytes(registration.begin(), registration.end()));
    SendTo(local, "127.0.0.1", relayPort, StrangersBroadcast());
    pollfd ready{local, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0) {
      std::array<std::uint8_t, 2048> buffer{};
      if (recv(local, buffer.data(), buffer.size(), 0) >= 0) ++answered;
    }
    return ReadHeard(joining.Read("game/IPXHEAR.TXT")).bothWays.size() >= 1 &&
           ReadHeard(hosting.Read("game/IPXHEAR.TXT")).bothWays.size() >= 1;
  };
  const bool heard = e2e::WaitUntil(heardBoth, seconds(25));
  ASSERT_TRUE(e2e::Ended(joining, seconds(40))) << joining.Describe();
  ASSERT_TRUE(e2e::Ended(hosting, seconds(40))) << hosting.Describe();
  close(local);

  const std::string record = joining.Read("game/IPXHEAR.TXT");
  EXPECT_TRUE(heard) << record << hosting.Read("game/IPXHEAR.TXT");
  EXPECT_EQ(joining.WaitForExit(), 0) << joining.Describe();
  EXPECT_EQ(hosting.WaitForExit(), 0) << hosting.Describe();
  const Heard joiner = ReadHeard(record);
  const Heard hoster = ReadHeard(hosting.Read("game/IPXHEAR.TXT"));
  EXPECT_EQ(joiner.bothWays, std::set<std::string>{hoster.own}) << record;
  EXPECT_EQ(hoster.bothWays, std::set<std::string>{joiner.own}) << hosting.Read("game/IPXHEAR.TXT");
  std::string lower = record;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_EQ(lower.find("0a0000031234"), std::string::npos) << "the stranger was heard:\n" << record;
  EXPECT_EQ(answered, 0) << "the relay answered a program that is not its DOSBox";
}

}  // namespace
