// The host's mapping on a real router: miniupnpd in namespaces of the
// test's own (support/home_router.h), the mapper started inside the host's
// machine and served by hand as the program's waits serve it. A player on
// the Internet side reaches the port while it is mapped, and the router
// holds nothing of it once the host lets go.
#include "net/router_mapper.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/seams.h"
#include "support/home_router.h"
#include "support/required_tool.h"

namespace {

using std::chrono::steady_clock;

constexpr int kPort = 21213;
// nft's listing of miniupnpd's rules for the port: IP protocol 17, then 6.
constexpr const char* kUdpRule = "0x11 th dport 21213";
constexpr const char* kTcpRule = "0x6 th dport 21213";

bool HaveRouter() {
  return HaveHomeRouter();
}

int UdpSocket(const char* address, int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address, &at.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  return fd;
}

// Whether a datagram from the Internet side to the router's outside
// address reaches the host's machine on the port.
bool ReachedFromOutside(const HomeRouter& home) {
  int inside = -1, outside = -1;
  home.lan.Enter([&] { inside = UdpSocket("0.0.0.0", kPort); });
  home.wan.Enter([&] { outside = UdpSocket("0.0.0.0", 0); });
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(kPort);
  inet_pton(AF_INET, kHomeOutsideAddress, &to.sin_addr);
  sendto(outside, "hi", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  pollfd watch{inside, POLLIN, 0};
  const bool heard = poll(&watch, 1, 1000) == 1;
  close(inside);
  close(outside);
  return heard;
}

// Started inside the host's machine (the child forked there stays there),
// then waited for; how long its answer took.
std::chrono::milliseconds StartAndSettle(const HomeRouter& home, RouterMapper& mapper) {
  const auto start = steady_clock::now();
  EXPECT_TRUE(home.lan.Enter([&] { mapper.Start(kPort); }));
  mapper.Settle(5000);
  return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
}

bool MappingGoneWithin(const HomeRouter& home, std::chrono::milliseconds patience) {
  const auto end = steady_clock::now() + patience;
  while (home.Mappings().find("dport " + std::to_string(kPort)) != std::string::npos) {
    if (steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class RouterMapperSlow : public testing::Test {
 protected:
  void TearDown() override { ResetNetSeams(); }
};

// Each protocol alone and both: the one that answers maps UDP and TCP with
// the lease asked, the Internet side gets through, and letting go removes
// both.
TEST_F(RouterMapperSlow, TheHostMapsItsPortAndLettingGoRemovesIt) {
  if (!HaveRouter()) return;
  SetRouterLease(std::chrono::seconds(120));
  struct Case {
    bool upnp, natpmp;
    const char* protocol;
  };
  for (const Case c :
       {Case{true, true, "NAT-PMP"}, Case{true, false, "UPnP"}, Case{false, true, "NAT-PMP"}}) {
    SCOPED_TRACE(c.protocol + std::string(c.upnp && c.natpmp ? " (both on)" : " alone"));
    HomeRouter home(c.upnp, c.natpmp);
    ASSERT_TRUE(home.Made()) << home.Log();
    RouterMapper mapper;
    const auto took = StartAndSettle(home, mapper);
    const RouterOutcome& outcome = mapper.Outcome();
    ASSERT_EQ(outcome.kind, RouterOutcome::Open) << RouterReportLine(outcome) << home.Log();
    EXPECT_EQ(outcome.protocol, c.protocol);
    EXPECT_EQ(outcome.external, kHomeOutsideAddress);
    EXPECT_EQ(outcome.leaseSeconds, 120);
    EXPECT_LE(took.count(), 2000) << "the gateway's answer";
    const std::string mappings = home.Mappings();
    EXPECT_NE(mappings.find(kUdpRule), std::string::npos) << mappings;
    EXPECT_NE(mappings.find(kTcpRule), std::string::npos) << mappings;
    EXPECT_TRUE(ReachedFromOutside(home));
    mapper.Finish();
    EXPECT_TRUE(MappingGoneWithin(home, std::chrono::seconds(2))) << home.Mappings();
  }
}

// A lease the router ends by itself (it does, after 2 s) is asked again at
// half its time for as long as the host holds it, by either protocol.
TEST_F(RouterMapperSlow, TheLeaseIsRenewedWhileTheHostHoldsIt) {
  if (!HaveRouter()) return;
  SetRouterLease(std::chrono::seconds(2));
  for (const bool natpmp : {true, false}) {
    SCOPED_TRACE(natpmp ? "NAT-PMP" : "UPnP");
    HomeRouter home(!natpmp, natpmp);
    ASSERT_TRUE(home.Made()) << home.Log();
    RouterMapper mapper;
    StartAndSettle(home, mapper);
    ASSERT_EQ(mapper.Outcome().kind, RouterOutcome::Open) << RouterReportLine(mapper.Outcome());
    EXPECT_EQ(mapper.Outcome().leaseSeconds, 2);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_NE(home.Mappings().find(kUdpRule), std::string::npos) << home.Mappings();
    mapper.Finish();
    EXPECT_TRUE(MappingGoneWithin(home, std::chrono::seconds(2))) << home.Mappings();
  }
}

// The host's process gone in any way, SIGKILL too: the child sees its pipe
// end and removes the mapping.
TEST_F(RouterMapperSlow, AHostKilledLeavesNoMappingBehind) {
  if (!HaveRouter()) return;
  HomeRouter home(true, false);
  ASSERT_TRUE(home.Made()) << home.Log();
  int status = 0;
  pid_t host = -1;
  home.lan.Enter([&] {
    host = fork();
    if (host == 0) {
      RouterMapper mapper;
      mapper.Start(kPort);
      mapper.Settle(5000);
      pause();
      _exit(0);
    }
  });
  ASSERT_GT(host, 0);
  const auto end = steady_clock::now() + std::chrono::seconds(5);
  while (home.Mappings().find(kUdpRule) == std::string::npos && steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(home.Mappings().find(kUdpRule), std::string::npos) << home.Log();
  kill(host, SIGKILL);
  waitpid(host, &status, 0);
  EXPECT_TRUE(MappingGoneWithin(home, std::chrono::seconds(3))) << home.Mappings();
}

// No router daemon at all, or one that speaks neither protocol: the host
// knows within 2 s and says no gateway answered.
TEST_F(RouterMapperSlow, WithNoProtocolAnsweringTheHostFallsBackWithinTwoSeconds) {
  if (!HaveRouter()) return;
  HomeRouter home(false, false);
  ASSERT_TRUE(home.Made());
  RouterMapper mapper;
  const auto took = StartAndSettle(home, mapper);
  EXPECT_EQ(mapper.Outcome().kind, RouterOutcome::NoGateway) << RouterReportLine(mapper.Outcome());
  EXPECT_LE(took.count(), 2000);
  EXPECT_NE(RouterAdvice(kPort, mapper.Outcome()).find("no router answered"), std::string::npos);
}

// A port the router forwards to another machine of the LAN is left to it,
// whichever protocol asks; the advice names that machine when UPnP says.
TEST_F(RouterMapperSlow, APortAnotherMachineHoldsIsNotTaken) {
  if (!HaveRouter() || !OnPath("upnpc")) {
    if (!OnPath("upnpc")) MissingTool("upnpc", "Debian package miniupnpc");
    return;
  }
  for (const bool natpmp : {false, true}) {
    HomeRouter home(true, natpmp, false);
    ASSERT_TRUE(home.Made()) << home.Log();
    ASSERT_EQ(home.lan.Run("upnpc -e other -a 192.168.77.3 21213 21213 UDP 120"), 0) << home.Log();
    RouterMapper mapper;
    StartAndSettle(home, mapper);
    EXPECT_EQ(mapper.Outcome().kind, RouterOutcome::Taken) << RouterReportLine(mapper.Outcome());
    if (!natpmp) {
      EXPECT_EQ(mapper.Outcome().holder, "192.168.77.3");
    }
    mapper.Finish();
    EXPECT_NE(home.Mappings().find("192.168.77.3"), std::string::npos) << "the other's stays";
  }
}

}  // namespace
