// The join's check: DOSBox's registration exchange read and written byte for
// byte, then the whole wait on real sockets: a real `ipxnet startserver` in
// a headless DOSBox (its slots counted), a server that loses an answer or
// answers from another address of the host, a port where no one listens,
// ESC, and a host name that does not resolve. How each behaviour of a host
// ends is the decisions' table (ipx_join_decisions_test.cpp).
#include "net/ipx_join.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console_device.h"
#include "console/key_codes.h"
#include "dos/trace_log.h"
#include "net/host_lookup.h"
#include "net/ipx_registration.h"
#include "net/seams.h"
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

TEST(IpxRegistration, TheRequestIsAHeaderToTheNullNodesEchoSocketFromItsSource) {
  const auto request = IpxRegistrationRequest({{10, 0, 0, 2}, 40000});
  const Bytes expected = {0xFF, 0xFF, 0x00, 0x1E, 0x00, 0x00, 0,    0,    0,    0,
                          0,    0,    0,    0,    0,    0,    0x00, 0x02, 0,    0,
                          0,    0,    10,   0,    0,    2,    0x9C, 0x40, 0x00, 0x02};
  EXPECT_EQ(Bytes(request.begin(), request.end()), expected);
  EXPECT_TRUE(IsIpxRegistrationRequest(request));
  EXPECT_TRUE(IsIpxDatagram(request));
  const auto answer = IpxRegistrationReply({{127, 0, 0, 1}, 40000}, {{0, 0, 0, 0}, 21213});
  EXPECT_EQ(Bytes(answer.begin(), answer.end()), kServerAnswer) << "as DOSBox's server words it";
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
  const auto request = IpxRegistrationRequest({{127, 0, 0, 1}, 40000});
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
  return "Waiting for the host at 127.0.0.1:" + std::to_string(port) + ", ";
}

// A UDP peer on 127.0.0.1 that answers the n-th datagram (from 1) with
// what `answer` makes of it, from `replyFrom` (a second socket, on another
// loopback address, when it is not 127.0.0.1); nothing when that is empty.
// By default an echo: what a join's request gets back is its own request.
class UdpPeer {
 public:
  using Answer = std::function<Bytes(int n, const Bytes& datagram)>;
  explicit UdpPeer(
      Answer answer = [](int, const Bytes& d) { return d; }, const char* replyFrom = "127.0.0.1")
      : answer_(std::move(answer)) {
    socket_ = LoopbackUdpSocket(port_);
    reply_ = socket_;
    if (std::string(replyFrom) != "127.0.0.1") {
      reply_ = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in other{};
      other.sin_family = AF_INET;
      other.sin_port = htons(static_cast<std::uint16_t>(port_));  // the server's port
      inet_pton(AF_INET, replyFrom, &other.sin_addr);
      bind(reply_, reinterpret_cast<sockaddr*>(&other), sizeof other);
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~UdpPeer() {
    stop_ = true;
    thread_.join();
    if (reply_ != socket_) close(reply_);
    close(socket_);
  }
  int Port() const { return port_; }
  int Heard() const { return heard_; }
  // The datagrams heard, in order.
  std::vector<Bytes> Datagrams() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return datagrams_;
  }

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
      const Bytes datagram(buffer.begin(), buffer.begin() + got);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        datagrams_.push_back(datagram);
      }
      const Bytes reply = answer_(++heard_, datagram);
      if (reply.empty()) continue;
      sendto(reply_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
  }
  Answer answer_;
  std::mutex mutex_;
  std::vector<Bytes> datagrams_;
  int reply_ = -1;
  int socket_ = -1;
  int port_ = 0;
  std::atomic<int> heard_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// What DOSBox's server answers the sender of `request`: its own address and
// port as the node, as a server does.
UdpPeer::Answer ServerAnswer(std::function<bool(int n)> answers) {
  return [answers](int n, const Bytes& request) -> Bytes {
    if (!answers(n) || !IsIpxRegistrationRequest(request)) return {};
    IpxAssignedNode client{};
    std::copy(request.begin() + 22, request.begin() + 26, client.address.begin());
    client.port = static_cast<std::uint16_t>(request[26] << 8 | request[27]);
    const auto answer = IpxRegistrationReply(client, {});
    return Bytes(answer.begin(), answer.end());
  };
}

IpxAssignedNode SourceOf(const Bytes& request) {
  IpxAssignedNode node{};
  std::copy(request.begin() + 22, request.begin() + 26, node.address.begin());
  node.port = static_cast<std::uint16_t>(request[26] << 8 | request[27]);
  return node;
}

class IpxJoin : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override {
    AttachConsoleDevice(nullptr);
    ResetProgramState();
  }
  static IpxJoinResult Join(const std::string& host, int port, milliseconds patience,
                            const std::vector<int>& ports = {}) {
    return WaitForIpxServer(host, port, patience, std::chrono::steady_clock::now(),
                            {[ports](const std::string&) { return ports; }, {}, {}});
  }
};

// Each registration names the socket's own node, which DOSBox's server takes
// as a reconnect of the slot the first one took: twenty joins of one player
// (the same local port, as a re-run gets) hold one slot. With the host's own
// and that one, 14 more players fit the 16, and the next does not.
TEST_F(IpxJoin, ARealDosBoxServerAnswersAtOnceAndARejoinKeepsItsSlot) {
  if (!DosBoxIpxServerThere()) return;
  HeadlessIpxServer host;
  ASSERT_TRUE(host.Listening()) << "ipxnet startserver " << host.Port() << " did not listen";
  const int player = FreeUdpPort();
  SetResolver([](const std::string&) { return Ipv4Lookup{{htonl(INADDR_LOOPBACK)}, {}}; });
  for (int run = 0; run < 20; ++run) {
    WaitWatcher console(WaitingLine(host.Port()));
    AttachConsoleDevice(&console);
    const IpxJoinResult result = Join("127.0.0.1", host.Port(), milliseconds(3000), {player});
    ASSERT_EQ(result.dosCode, 0) << run << ": " << result.reason;
    ASSERT_TRUE(result.socket);
    EXPECT_EQ(result.socket->OwnNode().port, player) << run;
    const auto node = ParseIpxRegistrationReply(result.answer);
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(*node, result.socket->OwnNode()) << "the server knows the player by its own node";
    EXPECT_FALSE(console.sawLine) << run << ": a host that is up needs no waiting line";
  }
  std::vector<IpxJoinResult> others;
  for (int more = 0; more < 14; ++more) {
    WaitWatcher console(WaitingLine(host.Port()));
    AttachConsoleDevice(&console);
    others.push_back(Join("127.0.0.1", host.Port(), milliseconds(2000)));
    EXPECT_EQ(others.back().dosCode, 0) << "player " << more + 3 << ": " << others.back().reason;
  }
  WaitWatcher console(WaitingLine(host.Port()));
  AttachConsoleDevice(&console);
  EXPECT_NE(Join("127.0.0.1", host.Port(), milliseconds(1000)).dosCode, 0)
      << "a 17th node found a slot: the server has more than 16, or a join took none";
}

// The first answer is lost: the resend, 250 ms later, names the same
// source (so it costs the server nothing) and its answer is taken.
TEST_F(IpxJoin, ALostAnswerIsMadeUpByTheNextResendFromTheSameNode) {
  UdpPeer server(ServerAnswer([](int n) { return n >= 2; }));
  WaitWatcher console(WaitingLine(server.Port()));
  AttachConsoleDevice(&console);
  const IpxJoinResult result = Join("127.0.0.1", server.Port(), milliseconds(5000));
  EXPECT_EQ(result.dosCode, 0) << result.reason;
  const std::vector<Bytes> heard = server.Datagrams();
  ASSERT_GE(heard.size(), 2U);
  ASSERT_TRUE(result.socket);
  const auto plain = IpxRegistrationRequest();
  for (const Bytes& request : heard) {
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 22),
              Bytes(plain.begin(), plain.begin() + 22));
    EXPECT_EQ(SourceOf(request), result.socket->OwnNode()) << "every request, the first too";
  }
}

// The trace says what the join decided: the host's addresses, each
// registration and what it named, the answer taken.
TEST_F(IpxJoin, TheTraceSaysWhatWasSentAndTaken) {
  const std::string trace =
      std::filesystem::temp_directory_path() / ("fstarter-join-trace-" + std::to_string(getpid()));
  ASSERT_EQ(OpenTraceLog(trace), "");
  UdpPeer server(ServerAnswer([](int n) { return n >= 2; }));
  WaitWatcher console(WaitingLine(server.Port()));
  AttachConsoleDevice(&console);
  const int player = FreeUdpPort();
  const IpxJoinResult result = Join("127.0.0.1", server.Port(), milliseconds(5000), {player});
  CloseTraceLog();
  const std::string traced = FileContents(trace);
  std::filesystem::remove(trace);
  ASSERT_EQ(result.dosCode, 0) << result.reason;
  const std::string where = "127.0.0.1:" + std::to_string(server.Port());
  const std::string node = "127.0.0.1:" + std::to_string(player);
  for (const std::string& line :
       {"join: 127.0.0.1 is (127.0.0.1); local port " + std::to_string(player) +
            ", registrations naming " + node + "\n",
        "join: registration to " + where + " naming " + node + "\n",
        "join: the answer from " + where + " taken: node " + node}) {
    EXPECT_NE(traced.find(line), std::string::npos) << line << "\nin:\n" << traced;
  }
}

// A name with two addresses: the server answers from the second, and that
// is where the relay hears the match from. A stranger who keeps sending
// answers to the player's port from another address meanwhile is not
// taken (the decisions' table has every other case; this is the socket's
// sender reaching them).
TEST_F(IpxJoin, AnAnswerFromAnotherAddressOfTheHostIsTakenAStrangersIsNot) {
  SetResolver([](const std::string&) {
    return Ipv4Lookup{{htonl(INADDR_LOOPBACK), htonl(INADDR_LOOPBACK + 1)}, {}};
  });
  UdpPeer server(ServerAnswer([](int n) { return n >= 2; }), "127.0.0.2");
  const int player = FreeUdpPort();
  std::atomic<bool> joined{false};
  std::thread stranger([&] {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(player));
    const auto forged =
        IpxRegistrationReply({{127, 0, 0, 1}, static_cast<std::uint16_t>(player)}, {});
    while (!joined) {
      sendto(fd, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      std::this_thread::sleep_for(milliseconds(10));
    }
    close(fd);
  });
  WaitWatcher console("Waiting for the host at dukehost:");
  AttachConsoleDevice(&console);
  const IpxJoinResult result = Join("dukehost", server.Port(), milliseconds(2000), {player});
  joined = true;
  stranger.join();
  ASSERT_EQ(result.dosCode, 0) << result.reason;
  EXPECT_EQ(result.server.address, htonl(INADDR_LOOPBACK + 1)) << "the stranger's answer taken";
  EXPECT_EQ(result.server.port, server.Port());
  EXPECT_GE(server.Heard(), 2) << "the join ended before the host's answer";
}

// A held local port (another player's fstarter) is skipped for the next.
TEST(IpxJoinSocketPorts, AHeldPortIsSkippedForTheNext) {
  int held = 0;
  const int holder = LoopbackUdpSocket(held);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  any.sin_port = htons(static_cast<std::uint16_t>(held));
  const int wide = socket(AF_INET, SOCK_DGRAM, 0);
  const bool heldOnEvery = bind(wide, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
  const int next = FreeUdpPort();
  IpxJoinSocket joinSocket;
  ASSERT_TRUE(joinSocket.Open(htonl(INADDR_LOOPBACK), 21213, {held, next}));
  EXPECT_EQ(joinSocket.OwnNode().port, next) << "held on every address: " << heldOnEvery;
  close(wide);
  close(holder);
}

// A name with two addresses where no server answers, one of them one this
// socket may not send to (the broadcast address): every registration goes
// to both, each failed send is counted and the join goes on to its end,
// which names both addresses and the failures.
TEST_F(IpxJoin, NoServerShowsTheSecondsLeftThenFails) {
  SetResolver([](const std::string&) {
    return Ipv4Lookup{{htonl(INADDR_LOOPBACK), htonl(INADDR_BROADCAST)}, {}};
  });
  const int port = FreeUdpPort();
  WaitWatcher console("Waiting for the host at dukehost:" + std::to_string(port) +
                      ", 1 s ... (ESC gives up)");
  AttachConsoleDevice(&console);
  const IpxJoinResult result = Join("dukehost", port, milliseconds(1000));

  EXPECT_EQ(result.dosCode, 2);
  EXPECT_TRUE(result.noServerAnswered);
  const std::string prefix = "no IPX server answered at dukehost:" + std::to_string(port) +
                             " (127.0.0.1, 255.255.255.255) within 1 seconds (";
  EXPECT_TRUE(result.reason.starts_with(prefix)) << result.reason;
  EXPECT_NE(result.reason.find(" registrations could not be sent: "), std::string::npos)
      << result.reason;
  EXPECT_FALSE(result.socket);
  EXPECT_TRUE(console.sawLine);
  // About one look every 100 ms and one a registration over the 2 s: a
  // wait that spins looks thousands of times.
  EXPECT_GT(console.looks, 5) << "the keyboard is looked at all along the wait";
  EXPECT_LT(console.looks, 200) << "the wait spun";
  EXPECT_EQ(ScreenText(1), std::string(80, ' ')) << "the screen is left cleared";
}

// The first of the host's addresses is dead (nothing listens there) and a
// send to another fails every time: the registrations to the address where
// the server is are answered. The local ports follow the address the name
// resolved to, not its spelling.
TEST_F(IpxJoin, EveryAddressOfTheHostIsAskedAndAFailedSendIsNoEnd) {
  SetResolver([](const std::string&) {
    return Ipv4Lookup{{htonl(INADDR_LOOPBACK + 2), htonl(INADDR_BROADCAST), htonl(INADDR_LOOPBACK)},
                      {}};
  });
  UdpPeer server(ServerAnswer([](int n) { return n >= 2; }));
  WaitWatcher console("Waiting for the host at DukeHost:");
  AttachConsoleDevice(&console);
  std::string portsAskedFor;
  const IpxJoinResult result = WaitForIpxServer("DukeHost", server.Port(), milliseconds(5000),
                                                std::chrono::steady_clock::now(),
                                                {[&](const std::string& address) {
                                                   portsAskedFor = address;
                                                   return std::vector<int>{};
                                                 },
                                                 {},
                                                 {}});
  EXPECT_EQ(result.dosCode, 0) << result.reason;
  EXPECT_EQ(portsAskedFor, "127.0.0.3");
  EXPECT_EQ(result.server.address, htonl(INADDR_LOOPBACK));
}

TEST_F(IpxJoin, EscapeGivesUp) {
  const int port = FreeUdpPort();
  WaitWatcher console(WaitingLine(port), 3);
  AttachConsoleDevice(&console);
  const IpxJoinResult result = Join("127.0.0.1", port, milliseconds(60000));

  EXPECT_EQ(result.dosCode, 2);
  EXPECT_EQ(result.reason, "gave up waiting for the host at 127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(console.sawLine);
}

// The resolver's words reach the reason (the seam stands in for it: no test
// asks the machine's resolver).
TEST_F(IpxJoin, AHostThatDoesNotResolveSaysWhy) {
  SetResolver([](const std::string&) { return Ipv4Lookup{{}, "Name or service not known"}; });
  WaitWatcher console("");
  AttachConsoleDevice(&console);
  const IpxJoinResult result = Join("no-such-host.invalid", 21213, milliseconds(20000));
  EXPECT_EQ(result.dosCode, 2);
  EXPECT_EQ(result.reason, "cannot find the host no-such-host.invalid: Name or service not known");
  EXPECT_FALSE(result.noServerAnswered) << "a host not found is no full server";
}

}  // namespace
