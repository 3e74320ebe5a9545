/*
 * Registers with a DOSBox IPX server and hands back its answer together with the socket it arrived
 * on. JoinWait does the input and output, while IpxJoinDecisions, told the time at each call, says
 * when to send, which datagram is the answer and when to stop. Run takes turns at the name
 * look-up, sending, listening, the countdown line and the keyboard, with each listen held to
 * kLookInterval. Failures leave through Failure, which clears the screen and carries the reason.
 */
#include "net/ipx_join.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "dos/trace_log.h"
#include "net/host_lookup.h"
#include "net/ipx_join_decisions.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A look at the socket between two looks at the keyboard: ESC is noticed
// within this, the answer as soon as it arrives.
constexpr milliseconds kLookInterval{100};

constexpr int kJoinFailed = 2;

IpxJoinResult Failure(std::string reason) {
  // Traced first, since the reason is moved into the result further down.
  TraceLog("join: failed: %s", reason.c_str());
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
  // The words above fill 24 columns, so the host begins in column 25; a change to one needs the
  // other.
  WriteGlyphsAt(25, 1, pc_colour::kBlack, pc_colour::kWhite, where);
  WriteText(", " + std::to_string(secondsLeft) + " s ... (ESC gives up)");
}

// Reads the keys that arrived; true when ESC is among them.
bool EscapePressed() {
  // Stops at the first ESC and leaves later keys unread; keys before it are dropped. Reading the
  // scan code after a 0 keeps that code from being taken for ESC on the next turn.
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

std::string Dotted(std::uint32_t address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  in_addr each{};
  each.s_addr = address;
  return inet_ntop(AF_INET, &each, text.data(), text.size()) != nullptr ? text.data() : "?";
}

std::string NodeText(IpxAssignedNode node) {
  std::uint32_t address = 0;
  // The four bytes are copied as they stand, which keeps them in the network order Dotted expects.
  std::memcpy(&address, node.address.data(), sizeof address);
  return Dotted(address) + ":" + std::to_string(node.port);
}

std::string SourceText(UdpSource from) {
  return Dotted(from.address) + ":" + std::to_string(from.port);
}

// How many datagrams that were not taken the trace names one by one; the
// rest it counts.
constexpr int kIgnoredTraced = 10;

// One join: the look-up, the socket and the screen around the decisions
// (net/ipx_join_decisions.h), which the clock is read for.
class JoinWait {
 public:
  // The look-up starts as lookup_ is constructed, so the first Resolve() can already find an
  // answer; a dotted address has one at once.
  JoinWait(const std::string& host, int port, milliseconds patience, Clock::time_point since,
           const JoinKeeping& keeping)
      : host_(host),
        port_(port),
        where_(host + ":" + std::to_string(port)),
        patience_(patience),
        keeping_(keeping),
        lookup_(host),
        decisions_(since, patience) {}

  IpxJoinResult Run() {
    for (;;) {
      if (auto failed = Resolve()) return std::move(*failed);
      const JoinStep step = decisions_.Tick(Clock::now());
      if (step.sendRequest) SendRequest();
      if (step.outcome != JoinOutcome::Waiting) return Ended(step.outcome);
      // The added millisecond makes up for the fraction duration_cast drops: 40.7 ms to the wake
      // gives 41, not 40, so the listen does not end just short of it. A wake 5 ms past gives 0,
      // one 3 s ahead gives 100.
      const auto wait = std::clamp(
          std::chrono::duration_cast<milliseconds>(step.wake - Clock::now()) + milliseconds(1),
          milliseconds{0}, kLookInterval);
      if (auto over = Listen(static_cast<int>(wait.count()))) return std::move(*over);
      const std::optional<long long> seconds = decisions_.SecondsToShow(Clock::now());
      // Redrawn only when the number changes, because each redraw clears the screen.
      if (seconds && *seconds != shownSeconds_) ShowWaitingLine(where_, shownSeconds_ = *seconds);
      // Keys stay unread until the line that offers ESC has been shown.
      if (shownSeconds_ >= 0 && EscapePressed()) {
        return Failure("gave up waiting for the host at " + where_);
      }
    }
  }

 private:
  // Once the name is resolved, the socket opens; a failure of either ends it.
  std::optional<IpxJoinResult> Resolve() {
    // An existing socket marks the name as resolved, so the steps below run once.
    if (socket_) return std::nullopt;
    // Does not wait: while the name is unresolved, the waiting is done in Listen().
    const std::optional<Ipv4Lookup> found = lookup_.Answer(0);
    if (!found) return std::nullopt;
    if (!found->error.empty()) {
      TraceLog("join: %s not found: %s", host_.c_str(), found->error.c_str());
      return Failure("cannot find the host " + host_ + ": " + found->error);
    }
    socket_ = std::make_unique<IpxJoinSocket>();
    const std::uint32_t first = found->addresses.front();
    firstAddress_ = Dotted(first);
    // Each function in keeping_ may be unset. They are given the first address in dotted form, not
    // the name typed, so two names for one address share what is kept.
    const std::vector<int> ports =
        keeping_.ports ? keeping_.ports(firstAddress_) : std::vector<int>{};
    if (!socket_->Open(first, port_, ports)) {
      return Failure("cannot reach " + where_ + ": " + std::strerror(errno));
    }
    std::optional<IpxAssignedNode> remembered;
    if (keeping_.recall) remembered = keeping_.recall(firstAddress_);
    decisions_.Resolved(Clock::now(), found->addresses, static_cast<std::uint16_t>(port_),
                        socket_->OwnNode(), remembered);
    TraceLog("join: %s is%s; local port %u, registrations naming %s%s", host_.c_str(),
             Tried(true).c_str(), socket_->OwnNode().port,
             NodeText(remembered.value_or(socket_->OwnNode())).c_str(),
             remembered ? " (remembered)" : "");
    return std::nullopt;
  }

  // To each of the host's addresses. A send that fails (a local firewall's
  // EPERM, a route not there yet) is counted and tried again with the next.
  void SendRequest() {
    // One copy: Request() makes the datagram anew at each call.
    const std::array<std::uint8_t, kIpxHeaderBytes> request = decisions_.Request();
    for (const std::uint32_t address : decisions_.HostAddresses()) {
      const bool sent = socket_->SendTo(address, request);
      if (!sent) {
        ++sendsFailed_;
        // Saved at once, before the trace calls can change errno; Ended() quotes the last such
        // error.
        sendError_ = errno;
      }
      if (TraceOn()) {
        IpxAssignedNode named{};
        // In an IPX header the source node starts at byte 22; the tunnel puts an IPv4 address in
        // its first four bytes and the port in the next two, high byte first: 0x52, 0xDD is 21213.
        std::copy(request.begin() + 22, request.begin() + 26, named.address.begin());
        named.port = static_cast<std::uint16_t>(request[26] << 8 | request[27]);
        TraceLog("join: registration to %s:%d naming %s%s%s", Dotted(address).c_str(), port_,
                 NodeText(named).c_str(),
                 sent ? "" : ", not sent: ", sent ? "" : std::strerror(sendError_));
      }
    }
  }

  // What arrives within `waitMs`, on the socket or from the resolver; the
  // join's end when it was the answer or the socket failed.
  std::optional<IpxJoinResult> Listen(int waitMs) {
    if (!socket_) {
      // The result can be dropped because HostLookup keeps a finished answer, which Resolve()
      // picks up on the next turn.
      lookup_.Answer(waitMs);
      return std::nullopt;
    }
    UdpSource from;
    const long got = socket_->Receive(buffer_, waitMs, from);
    if (got < 0) return Failure("cannot hear from " + where_ + ": " + std::strerror(errno));
    const std::span<const std::uint8_t> datagram(buffer_.data(), static_cast<std::size_t>(got));
    // Taking the answer does not end the join here: decisions_ holds it, and the next Tick() in
    // Run() reports the outcome.
    const bool answered = got > 0 && decisions_.Received(Clock::now(), datagram, from);
    // The count goes up before it is compared, so it runs on past the traced ones and Ended() can
    // give the total.
    if (got > 0 && !answered && ++ignored_ <= kIgnoredTraced) {
      TraceLog("join: %ld bytes from %s not taken for the answer", got, SourceText(from).c_str());
    }
    return std::nullopt;
  }

  // The addresses asked, when the name had more than one (or always).
  std::string Tried(bool always = false) const {
    const std::vector<std::uint32_t>& addresses = decisions_.HostAddresses();
    if (addresses.size() < 2 && !always) return "";
    std::string text = " (";
    for (const std::uint32_t address : addresses) {
      // The opening " (" is two characters long, so a comma comes only from the second address on.
      text += (text.size() > 2 ? ", " : "") + Dotted(address);
    }
    return text + ")";
  }

  IpxJoinResult Ended(JoinOutcome outcome) {
    const auto seconds =
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(patience_).count());
    switch (outcome) {
      case JoinOutcome::Joined: {
        TraceLog(
            "join: the answer from %s taken: node %s (%d other datagrams not taken)",
            SourceText(decisions_.Server()).c_str(),
            NodeText(ParseIpxRegistrationReply(decisions_.Answer()).value_or(IpxAssignedNode{}))
                .c_str(),
            ignored_);
        ClearScreen();
        // The server is the source that answered, which need not be the first address asked. This
        // has to happen before socket_ is moved into the result.
        socket_->AimAt(decisions_.Server());
        if (const auto node = ParseIpxRegistrationReply(decisions_.Answer());
            node && keeping_.remember) {
          // Filed under the key that recall is asked with, so a later join can name the same node
          // again.
          keeping_.remember(firstAddress_, *node);
        }
        IpxJoinResult joined;
        joined.answer = decisions_.Answer();
        joined.server = decisions_.Server();
        joined.socket = std::move(socket_);
        return joined;
      }
      case JoinOutcome::ResolverSilent:
        return Failure("cannot find the host " + host_ + ": the resolver did not answer within " +
                       seconds + " seconds");
      case JoinOutcome::NotAServer:
        return Failure(where_ + " answered, but not as a DOSBox IPX server");
      case JoinOutcome::NoServer:
      // Run() does not call this while still waiting; the case is here to complete the switch.
      case JoinOutcome::Waiting:
        break;
    }
    std::string reason =
        "no IPX server answered at " + where_ + Tried() + " within " + seconds + " seconds";
    if (sendsFailed_ > 0) {
      reason += " (" + std::to_string(sendsFailed_) +
                " registrations could not be sent: " + std::strerror(sendError_) + ")";
    }
    // An answer from an address that was not asked hints that the host has several, so the message
    // offers that one.
    if (const auto elsewhere = decisions_.AnsweredElsewhere()) {
      const std::string other = Dotted(elsewhere->address);
      reason += " (an answer came from " + other + ", which is not " + host_ +
                "; if that is the host's other address, join " + other + ")";
    }
    IpxJoinResult failed = Failure(reason);
    // Set for this outcome alone, so a caller can tell silence from a bad name, a wrong kind of
    // server or ESC.
    failed.noServerAnswered = true;
    return failed;
  }

  std::string host_;
  int port_;
  std::string where_;
  milliseconds patience_;
  JoinKeeping keeping_;
  std::string firstAddress_;
  int sendsFailed_ = 0;
  int ignored_ = 0;
  int sendError_ = 0;
  // Destroyed along with the join, which kills a resolver child still at work when the wait ends
  // early.
  HostLookup lookup_;
  IpxJoinDecisions decisions_;
  std::unique_ptr<IpxJoinSocket> socket_;
  // -1 until the waiting line is first drawn; Run() also reads it as leave to look for ESC.
  long long shownSeconds_ = -1;
  std::array<std::uint8_t, 2048> buffer_{};
};

}  // namespace

IpxJoinResult WaitForIpxServer(const std::string& host, int port, milliseconds patience,
                               Clock::time_point since, const JoinKeeping& keeping) {
  // The temporary lives until Run() has returned, and by then a successful result owns the socket.
  return JoinWait(host, port, patience, since, keeping).Run();
}
