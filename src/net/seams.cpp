#include "net/seams.h"

namespace {
bool lobbyOnAnyPort = false;
}  // namespace

void SetLobbyOnAnyPort(bool any) {
  lobbyOnAnyPort = any;
}

bool LobbyOnAnyPort() {
  return lobbyOnAnyPort;
}

void ResetNetSeams() {
  SetHostQuietLimit(kHostQuietLimit);
  SetResolver({});
  SetLobbyOnAnyPort(false);
}
