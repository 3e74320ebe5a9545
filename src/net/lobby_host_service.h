// The host's lobby on its sockets: the TCP listener on the match's port and
// the connections it accepts, served by the program's waits as background
// work (console/background_work.h); every decision is LobbyHost's. At each
// turn it takes the match as the menu shows it then, reading the chosen
// map's bytes when another map is chosen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/background_work.h"
#include "net/lobby_host.h"

class LobbyHostService final : public BackgroundWork {
 public:
  LobbyHostService() = default;
  LobbyHostService(const LobbyHostService&) = delete;
  LobbyHostService& operator=(const LobbyHostService&) = delete;
  ~LobbyHostService() override;

  // Listens on TCP `port`; "" or the one line that says why it cannot.
  std::string Listen(int port);
  // The TCP port it listens on (another than asked under the tests' seam);
  // 0 when it does not.
  int Port() const;

  void Watch(std::vector<BackgroundWatch>& watches) override;
  std::optional<std::int64_t> Deadline() override;
  // True when the roster changed.
  bool Serve(std::int64_t nowMs) override;

  // The host and the joiners on the roster: what a search of the LAN is told.
  int PlayersIn() const { return host_.PlayersIn(); }
  // The host's name first, then the roster's, in join order.
  std::vector<std::string> Names() const;
  const LobbyHost& Decisions() const { return host_; }

 private:
  void TakeMenu();
  void Accept(std::int64_t now);
  void Exchange(std::int64_t now);
  void Close(LobbyPeer peer);

  LobbyHost host_;
  int listener_ = -1;
  std::map<LobbyPeer, int> sockets_;
  LobbyPeer nextPeer_ = 1;
  std::string mapName_;  // the map whose bytes are read
  LobbyMatch match_;
};
