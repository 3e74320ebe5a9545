// The join's check: DOSBox's registration exchange read and written byte for
// byte, then the whole wait against a real `ipxnet startserver` in a
// headless DOSBox, a port where no one listens, a UDP echo that answers
// garbage, and a host name that does not resolve.
#include "launch/ipx_join.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console_device.h"
#include "console/key_codes.h"
#include "launch/ipx_registration.h"
#include "launch/seams.h"
#include "support/headless_dosbox.h"
#include "support/program_state.h"
#include "support/required_tool.h"
#include "support/screen_text.h"

namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

// What DOSBox's server sends a client at 127.0.0.1:40000 that registered
// with it, listening on port 21213.
const Bytes kServerAnswer = {
    0xFF, 0xFF, 0x00, 0x1E, 0x00, 0x00,  // checksum, length, control, type
    0x00, 0x00, 0x00, 0x00, 127,  0,    0, 1, 0x9C, 0x40, 0x00, 0x02,  // to the client, socket 2
    0x00, 0x00, 0x00, 0x01, 0,    0,    0, 0, 0x52, 0xDD, 0x00, 0x02,  // from network 1, socket 2
};

TEST(IpxRegistration, TheRequestIsAHeaderToTheNullNodesEchoSocket) {
  const auto request = IpxRegistrationRequest();
  const Bytes expected = {0xFF, 0xFF, 0x00, 0x1E, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,    0,
                          0,    0x00, 0x02, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0x00, 0x02};
  EXPECT_EQ(Bytes(request.begin(), request.end()), expected);
}

TEST(IpxRegistration, OnlyARegistrationAnswerIsTakenForOne) {
  const auto node = ParseIpxRegistrationReply(kServerAnswer);
  ASSERT_TRUE(node.has_value());
  EXPECT_EQ(node->address, (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
  EXPECT_EQ(node->port, 40000);
  Bytes typed = kServerAnswer;
  typed[5] = 0x55;  // the packet type the server leaves unset
  EXPECT_TRUE(ParseIpxRegistrationReply(typed).has_value());

  struct Broken {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const std::vector<Broken> broken = {
      {"checksum", 1, 0x00},
      {"length", 3, 0x1F},
      {"transport control", 4, 0x01},
      {"destination network", 9, 0x01},
      {"destination socket", 17, 0x03},
      {"source network", 21, 0x00},
      {"source socket", 29, 0x05},
  };
  for (const Broken& b : broken) {
    Bytes reply = kServerAnswer;
    reply[b.at] = b.value;
    EXPECT_FALSE(ParseIpxRegistrationReply(reply).has_value()) << b.what;
  }
  // The node the server assigns is its view of the client's address and
  // port; either one null means none was assigned. Each alone, so neither
  // check can hide behind the other.
  struct Unassigned {
    const char* what;
    std::size_t from, to;  // the bytes zeroed
  };
  for (const Unassigned& u : {Unassigned{"null address", 10, 14}, Unassigned{"port 0", 14, 16},
                              Unassigned{"address and port", 10, 16}}) {
    Bytes reply = kServerAnswer;
    std::fill(reply.begin() + static_cast<long>(u.from), reply.begin() + static_cast<long>(u.to),
              0);
    EXPECT_FALSE(ParseIpxRegistrationReply(reply).has_value()) << u.what;
  }
  const auto request = IpxRegistrationRequest();
  EXPECT_FALSE(ParseIpxRegistrationReply(request).has_value()) << "an echo of the request";
  Bytes longer = kServerAnswer;
  longer.push_back(0);
  EXPECT_FALSE(ParseIpxRegistrationReply(longer).has_value()) << "a packet with data";
  EXPECT_FALSE(ParseIpxRegistrationReply({kServerAnswer.data(), 29}).has_value()) << "too short";
  EXPECT_FALSE(ParseIpxRegistrationReply({}).has_value()) << "empty";
}

// The console as the wait sees it: whether the waiting line was up at any
// look for a key, and ESC at the `escapeAtLook`-th look (0: never).
class WaitWatcher : public ConsoleDevice {
 public:
  explicit WaitWatcher(std::string line, int escapeAtLook = 0)
      : line_(std::move(line)), escapeAtLook_(escapeAtLook) {}
  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override {
    ADD_FAILURE() << "the wait blocked on the keyboard";
    return KeyPress::Character(key_code::kEscape);
  }
  std::optional<KeyPress> PollKeyPress(const ScreenMemoryRecord& screen) override {
    ++looks;
    if (ScreenText(screen, 1).starts_with(line_)) sawLine = true;
    if (looks == escapeAtLook_) return KeyPress::Character(key_code::kEscape);
    return std::nullopt;
  }
  int looks = 0;
  bool sawLine = false;

 private:
  std::string line_;
  int escapeAtLook_;
};

std::string WaitingLine(int port) {
  return "Waiting for the host at 127.0.0.1:" + std::to_string(port) + " ... (ESC gives up)";
}

// A UDP peer on 127.0.0.1 that answers every datagram with that datagram:
// what a join's request gets back is its own request, no server's answer.
class UdpEcho {
 public:
  UdpEcho() {
    socket_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~UdpEcho() {
    stop_ = true;
    thread_.join();
    close(socket_);
  }
  int Port() const { return port_; }
  int Heard() const { return heard_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd watched{socket_, POLLIN, 0};
      if (poll(&watched, 1, 20) <= 0) continue;
      std::array<std::uint8_t, 2048> buffer{};
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t got = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) continue;
      ++heard_;
      sendto(socket_, buffer.data(), static_cast<std::size_t>(got), 0,
             reinterpret_cast<sockaddr*>(&from), length);
    }
  }
  int socket_ = -1;
  int port_ = 0;
  std::atomic<int> heard_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class IpxJoin : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override {
    AttachConsoleDevice(nullptr);
    ResetProgramState();
  }
};

TEST_F(IpxJoin, ARealDosBoxServerAnswersAtOnce) {
  if (!OnPath("dosbox"))
    return MissingTool("dosbox", "scripts/install-deps, Debian package dosbox");
  HeadlessIpxServer host;
  ASSERT_TRUE(host.Listening()) << "ipxnet startserver " << host.Port() << " did not listen";
  for (const char* name : {"127.0.0.1", "localhost"}) {
    WaitWatcher console(WaitingLine(host.Port()));
    AttachConsoleDevice(&console);
    const IpxJoinResult result = WaitForIpxServer(name, host.Port());
    EXPECT_EQ(result.dosCode, 0) << name << ": " << result.reason;
    EXPECT_EQ(result.address, "127.0.0.1") << name;
    EXPECT_FALSE(console.sawLine) << name << ": a host that is up needs no waiting line";
  }
}

TEST_F(IpxJoin, NoServerShowsTheWaitingLineThenFails) {
  const int port = FreeUdpPort();
  SetIpxJoinPatience(milliseconds(2000));
  WaitWatcher console(WaitingLine(port));
  AttachConsoleDevice(&console);
  const auto start = std::chrono::steady_clock::now();
  const IpxJoinResult result = WaitForIpxServer("127.0.0.1", port);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(result.dosCode, 2);
  EXPECT_EQ(result.reason,
            "no IPX server answered at 127.0.0.1:" + std::to_string(port) + " within 2 seconds");
  EXPECT_EQ(result.address, "");
  EXPECT_TRUE(console.sawLine);
  EXPECT_GT(console.looks, 5) << "the keyboard is looked at all along the wait";
  EXPECT_GE(took, milliseconds(2000));
  EXPECT_LT(took, milliseconds(4000));
  EXPECT_EQ(ScreenText(1), std::string(80, ' ')) << "the screen is left cleared";
}

TEST_F(IpxJoin, EscapeGivesUp) {
  const int port = FreeUdpPort();
  WaitWatcher console(WaitingLine(port), 3);
  AttachConsoleDevice(&console);
  const auto start = std::chrono::steady_clock::now();
  const IpxJoinResult result = WaitForIpxServer("127.0.0.1", port);

  EXPECT_EQ(result.dosCode, 2);
  EXPECT_EQ(result.reason, "gave up waiting for the host at 127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(console.sawLine);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3000));
}

// An echo answers at once: the request is not sent again, and what came
// back is not taken for a server.
TEST_F(IpxJoin, AnAnswerThatIsNoRegistrationIsNotTakenAndNotAskedAgain) {
  UdpEcho echo;
  SetIpxJoinPatience(milliseconds(2500));
  WaitWatcher console(WaitingLine(echo.Port()));
  AttachConsoleDevice(&console);
  const IpxJoinResult result = WaitForIpxServer("127.0.0.1", echo.Port());

  EXPECT_EQ(result.dosCode, 2);
  EXPECT_EQ(result.reason, "127.0.0.1:" + std::to_string(echo.Port()) +
                               " answered, but not as a DOSBox IPX server");
  EXPECT_EQ(echo.Heard(), 1) << "registered more than once";
}

TEST_F(IpxJoin, AHostThatDoesNotResolveSaysWhy) {
  WaitWatcher console("");
  AttachConsoleDevice(&console);
  const IpxJoinResult result = WaitForIpxServer("no-such-host.invalid", 21213);
  EXPECT_EQ(result.dosCode, 2);
  const std::string prefix = "cannot find the host no-such-host.invalid: ";
  EXPECT_TRUE(result.reason.starts_with(prefix)) << result.reason;
  EXPECT_GT(result.reason.size(), prefix.size()) << "the resolver's words";
  EXPECT_EQ(console.looks, 0) << "no waiting for a name that does not resolve";
}

}  // namespace
