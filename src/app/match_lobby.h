// The lobby of a network match, as the program's top layer wires it in: a
// host's served from before the menu until its DOSBox ends, a joiner's
// connection to it from start-up, each registered as background work
// (console/background_work.h) that every wait of the program serves, and
// taken off when the lobby ends. Nothing for a match on one machine or a
// dry run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match/network_settings.h"
#include "net/lobby_host_service.h"
#include "net/lobby_joiner_service.h"

// The players DOSBox's IPX server holds, its host's own included.
inline constexpr std::size_t kIpxServerPlayers = 16;

// The line for a join no IPX server answered while the host's lobby had
// `joiners` besides the host: "" while the server still has room.
std::string ServerFullWords(std::size_t joiners);

class MatchLobby {
 public:
  MatchLobby() = default;
  MatchLobby(const MatchLobby&) = delete;
  MatchLobby& operator=(const MatchLobby&) = delete;
  ~MatchLobby();

  // Starts the lobby of `network`: "" or, hosting, the one line that says
  // why the TCP port cannot be listened on.
  std::string Start(const NetworkSettingsRecord& network);

  // The side panel's heading: `role`, then the lobby's lines.
  std::string Heading(std::string_view role) const;
  // Whether a joiner's menu holds its host's settings now.
  bool SettingsFromHost() const;
  // The host's lobby, for a search of the LAN to count its players; none
  // when this machine does not host.
  const LobbyHostService* Host() const { return host_.get(); }
  const LobbyJoinerService* Joiner() const { return joiner_.get(); }
  // A joiner whose host's map is on its way waits for it at F10, with the
  // waiting line, until it came, failed, or ESC.
  void WaitForMap();
  // While a joiner waits at F10 for the host's server, the waiting screen
  // has the lobby's line (where the settings come from, who is in) on its
  // third row, put back within a look whenever the screen lost it; ended
  // before the launcher starts.
  void BeginWaitingLine();
  void EndWaitingLine();
  // What is said as the launcher starts, once the network is ready: who is
  // in; a joiner's settings' source, or that no lobby answered and the
  // settings were this machine's own; what kept the host's map away.
  std::string LaunchLines() const;
  // The lines said once the match ended: the peers the host dropped.
  std::string Report() const;
  // Said after a join that no IPX server answered, where the host's lobby
  // had that server's 16 players already (the host and 15 joiners): "" else.
  std::string ServerFullLine() const;

 private:
  std::unique_ptr<LobbyHostService> host_;
  std::unique_ptr<LobbyJoinerService> joiner_;
  std::unique_ptr<BackgroundWork> waitingLine_;
};
