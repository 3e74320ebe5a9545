#include "launch/ipx_join.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "launch/ipx_probe.h"
#include "launch/seams.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds patience = kIpxJoinPatience;

// A look at the socket between two looks at the keyboard: ESC is noticed
// within this, the answer as soon as it arrives.
constexpr milliseconds kLookInterval{100};
constexpr milliseconds kResendInterval{1000};
// An answer within this needs no waiting line: a host that is up answers in
// a few milliseconds, even across the Internet.
constexpr milliseconds kQuietStart{300};

constexpr int kJoinFailed = 2;

IpxJoinResult Failure(std::string reason) {
  ClearScreen();
  return {.address = {}, .dosCode = kJoinFailed, .reason = std::move(reason)};
}

void ShowWaitingLine(const std::string& where) {
  ClearScreen();
  MoveCursor(1, 1);
  WriteText("Waiting for the host at ");
  WriteGlyphsAt(25, 1, pc_colour::kBlack, pc_colour::kWhite, where);
  WriteText(" ... (ESC gives up)");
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

}  // namespace

void SetIpxJoinPatience(milliseconds newPatience) {
  patience = newPatience;
}

IpxJoinResult WaitForIpxServer(const std::string& host, int port) {
  const std::string where = host + ":" + std::to_string(port);
  const Ipv4Lookup lookup = LookUpIpv4(host);
  if (!lookup.error.empty()) return Failure("cannot find the host " + host + ": " + lookup.error);

  IpxProbe probe;
  if (!probe.Open(lookup.networkOrder, port)) {
    return Failure("cannot reach " + where + ": " + std::strerror(errno));
  }
  const auto start = Clock::now();
  const auto deadline = start + patience;
  auto nextSend = start;
  bool answered = false;  // by anything, server or not: the request is not sent again
  bool waitingShown = false;
  for (;;) {
    const auto now = Clock::now();
    if (!answered && now >= nextSend) {
      if (!probe.SendRegistration()) {
        return Failure("cannot send to " + where + ": " + std::strerror(errno));
      }
      nextSend = now + kResendInterval;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
    const ProbeHeard heard =
        probe.Listen(static_cast<int>(std::clamp(left, milliseconds{0}, kLookInterval).count()));
    switch (heard) {
      case ProbeHeard::Registered:
        ClearScreen();
        return {.address = lookup.address, .dosCode = 0, .reason = {}};
      case ProbeHeard::NotAServer:
        answered = true;
        break;
      case ProbeHeard::Failed:
        return Failure("cannot hear from " + where + ": " + std::strerror(errno));
      case ProbeHeard::Nothing:
      case ProbeHeard::Refused:
        break;
    }
    if (!waitingShown && Clock::now() - start >= kQuietStart) {
      ShowWaitingLine(where);
      waitingShown = true;
    }
    if (waitingShown && EscapePressed()) return Failure("gave up waiting for the host at " + where);
    if (Clock::now() >= deadline) {
      if (answered) return Failure(where + " answered, but not as a DOSBox IPX server");
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
      return Failure("no IPX server answered at " + where + " within " + std::to_string(seconds) +
                     " seconds");
    }
  }
}
