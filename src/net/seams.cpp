/*
 * Holds the router timings and the lobby switch as process-wide values. Nothing locks them, and
 * MapOnRouter's search thread reads the answer wait, so set them before mapping starts.
 */
#include "net/seams.h"

namespace {
bool lobbyOnAnyPort = false;
std::chrono::seconds routerLease = kRouterLease;
std::chrono::milliseconds routerAnswerWait = kRouterAnswerWait;
}  // namespace

void SetRouterLease(std::chrono::seconds lease) {
  routerLease = lease;
}
std::chrono::seconds RouterLease() {
  return routerLease;
}
void SetRouterAnswerWait(std::chrono::milliseconds wait) {
  routerAnswerWait = wait;
}
std::chrono::milliseconds RouterAnswerWait() {
  return routerAnswerWait;
}
void SetLobbyOnAnyPort(bool any) {
  lobbyOnAnyPort = any;
}
bool LobbyOnAnyPort() {
  return lobbyOnAnyPort;
}

// A new hook must be added here, or its setting carries over into the next test.
void ResetNetSeams() {
  SetHostQuietLimit(kHostQuietLimit);
  SetRouterLease(kRouterLease);
  SetRouterAnswerWait(kRouterAnswerWait);
  SetResolver({});
  SetLobbyOnAnyPort(false);
}
