#include "net/ipx_join.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "net/host_lookup.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A look at the socket between two looks at the keyboard: ESC is noticed
// within this, the answer as soon as it arrives.
constexpr milliseconds kLookInterval{100};
// Free against DOSBox's server (a reconnect of the same slot), and often
// enough that a lost answer costs a quarter of a second.
constexpr milliseconds kResendInterval{250};
// How long after the patience an answer to the last request is still taken.
constexpr milliseconds kLateAnswer{1000};
// An answer within this needs no waiting line: a host that is up answers in
// a few milliseconds, even across the Internet.
constexpr milliseconds kQuietStart{300};

constexpr int kJoinFailed = 2;

IpxJoinResult Failure(std::string reason) {
  ClearScreen();
  IpxJoinResult result;
  result.dosCode = kJoinFailed;
  result.reason = std::move(reason);
  return result;
}

void ShowWaitingLine(const std::string& where, long long secondsLeft) {
  ClearScreen();
  MoveCursor(1, 1);
  WriteText("Waiting for the host at ");
  WriteGlyphsAt(25, 1, pc_colour::kBlack, pc_colour::kWhite, where);
  WriteText(", " + std::to_string(secondsLeft) + " s ... (ESC gives up)");
}

// Reads the keys that arrived; true when ESC is among them.
bool EscapePressed() {
  while (KeyPressed()) {
    const std::uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();  // a key without a character: its scan code
    } else if (key == key_code::kEscape) {
      return true;
    }
  }
  return false;
}

long long SecondsLeft(Clock::time_point deadline, Clock::time_point now) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - now).count();
  return std::max<long long>(0, (left + 999) / 1000);
}

}  // namespace

IpxJoinResult WaitForIpxServer(const std::string& host, int port, milliseconds patience,
                               Clock::time_point since, const std::vector<int>& ports) {
  const std::string where = host + ":" + std::to_string(port);
  const auto deadline = since + patience;
  HostLookup lookup(host);
  std::unique_ptr<IpxJoinSocket> socket;
  auto nextSend = Clock::now();
  bool lastSent = false;
  bool heardAnything = false;  // any datagram at all
  bool heardServer = false;    // one the server forwarded: it holds a slot for this node
  long long shownSeconds = -1;
  std::array<std::uint8_t, 2048> buffer{};
  for (;;) {
    const auto now = Clock::now();
    if (!socket) {
      const std::optional<Ipv4Lookup> found = lookup.Answer(0);
      if (found && !found->error.empty()) {
        return Failure("cannot find the host " + host + ": " + found->error);
      }
      if (found) {
        socket = std::make_unique<IpxJoinSocket>();
        if (!socket->Open(found->addresses.front(), port, ports)) {
          return Failure("cannot reach " + where + ": " + std::strerror(errno));
        }
      }
    }
    // The last request goes out at the deadline itself: a server that came
    // up just before it is asked once more.
    if (socket && !lastSent && now >= nextSend) {
      if (!socket->Send(IpxRegistrationRequest(socket->OwnNode()))) {
        return Failure("cannot send to " + where + ": " + std::strerror(errno));
      }
      lastSent = now >= deadline;
      nextSend = std::min(now + kResendInterval, deadline);
    }
    const auto until = lastSent ? deadline + kLateAnswer : nextSend;
    const auto step = std::clamp(std::chrono::duration_cast<milliseconds>(until - now),
                                 milliseconds{0}, kLookInterval);
    if (socket) {
      const long got = socket->Receive(buffer, static_cast<int>(step.count()));
      if (got < 0) return Failure("cannot hear from " + where + ": " + std::strerror(errno));
      const std::span<const std::uint8_t> datagram(buffer.data(), static_cast<std::size_t>(got));
      if (got > 0) heardAnything = true;
      if (ParseIpxRegistrationReply(datagram)) {
        ClearScreen();
        IpxJoinResult joined;
        std::copy(datagram.begin(), datagram.end(), joined.answer.begin());
        joined.socket = std::move(socket);
        return joined;
      }
      // The server forwards the match only to a node it holds a slot for;
      // an echo of the request is not that.
      if (IsIpxDatagram(datagram) && !IsIpxRegistrationRequest(datagram)) heardServer = true;
    } else {
      lookup.Answer(static_cast<int>(step.count()));
    }
    const auto later = Clock::now();
    if (later - since >= kQuietStart && SecondsLeft(deadline, later) != shownSeconds) {
      shownSeconds = SecondsLeft(deadline, later);
      ShowWaitingLine(where, shownSeconds);
    }
    if (shownSeconds >= 0 && EscapePressed()) {
      return Failure("gave up waiting for the host at " + where);
    }
    if (later < deadline + kLateAnswer) continue;
    if (heardServer) {
      // Every answer lost, but the slot is there: it is this socket's node.
      ClearScreen();
      IpxJoinResult joined;
      joined.answer = IpxRegistrationReply(socket->OwnNode(), {});
      joined.socket = std::move(socket);
      return joined;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
    if (!socket) {
      return Failure("cannot find the host " + host + ": the resolver did not answer within " +
                     std::to_string(seconds) + " seconds");
    }
    if (heardAnything) return Failure(where + " answered, but not as a DOSBox IPX server");
    return Failure("no IPX server answered at " + where + " within " + std::to_string(seconds) +
                   " seconds");
  }
}
