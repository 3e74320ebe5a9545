// A joiner's lobby on its socket: connects to the host's lobby in the
// background of the menu (the name looked up without blocking, a host not up
// yet tried again each second), puts the host's settings into the menu as
// they come, fetches the host's map when this machine lacks it, and keeps
// the connection with keep-alives. Served by the program's waits as
// background work (console/background_work.h); every decision of the
// exchange is LobbyJoiner's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/background_work.h"
#include "net/host_lookup.h"
#include "net/lobby_joiner.h"

class LobbyJoinerService final : public BackgroundWork {
 public:
  // MapPath as it stands (start-up has read it) is the player's map folder.
  LobbyJoinerService(std::string host, int port);
  LobbyJoinerService(const LobbyJoinerService&) = delete;
  LobbyJoinerService& operator=(const LobbyJoinerService&) = delete;
  ~LobbyJoinerService() override;

  void Watch(std::vector<BackgroundWatch>& watches) override;
  std::optional<std::int64_t> Deadline() override;
  // True when the menu, the roster or the lines about the lobby changed.
  bool Serve(std::int64_t nowMs) override;

  // Whether the menu holds the host's settings now: keys that would change
  // them do nothing meanwhile.
  bool SettingsFromHost() const;
  // Whether a lobby ever answered.
  bool EverConnected() const { return everConnected_; }
  // Whether the host's map is still on its way.
  bool FetchingMap() const;
  // The lines under the role: where the settings come from, who is in, the map.
  std::vector<std::string> StatusLines() const;
  // The host's name first, then the roster's, in join order.
  std::vector<std::string> Names() const;
  // What went wrong with the host's map, said once the match starts; "" for nothing.
  const std::string& MapProblem() const { return mapProblem_; }
  std::string Where() const { return host_ + ":" + std::to_string(port_); }

 private:
  void Connect(std::int64_t now);
  void Drop(std::int64_t now);
  void Exchange(std::int64_t now);
  bool TakeSettings();
  void JudgeMap(const LobbySettings& settings);
  void TakeArrival();
  void SayHello();

  std::string host_;
  int port_;
  std::unique_ptr<HostLookup> lookup_;
  bool lookedUp_ = false;
  std::optional<std::uint32_t> address_;
  int socket_ = -1;
  bool connecting_ = false;
  bool connected_ = false;
  bool everConnected_ = false;
  std::int64_t retryAt_ = 0;
  std::unique_ptr<LobbyJoiner> joiner_;
  std::optional<Sha256Digest> mapJudged_;  // the host's map last looked at
  std::string mapName_;                    // the host's map, when fetched or held
  bool hasMap_ = true;
  std::string mapProblem_;
  // MapPath as the player has it, and where the map being fetched goes.
  std::string ownMapPath_;
  std::string fetchMapPath_;
  bool changed_ = false;
  std::int64_t now_ = 0;
  std::int64_t connectSince_ = 0;
  int shownPercent_ = -1;
};
