// What a host's fstarter does beside its menu and its DOSBox, from start-up
// until DOSBox ends: it answers searches of the LAN, and asks the router
// for the match port. Each is background work that the program's waits
// serve; this scope registers them and takes them off again.
#pragma once

#include <memory>

#include "match/network_settings.h"
#include "net/lan_answer.h"

class HostBackground {
 public:
  // Nothing unless `network` hosts and `dryRun` is false.
  HostBackground(const NetworkSettingsRecord& network, bool dryRun);
  ~HostBackground();
  HostBackground(const HostBackground&) = delete;
  HostBackground& operator=(const HostBackground&) = delete;

  // What the host's answer says now: the menu's players and map, the
  // player's name, the players in.
  static LanAnswer AnswerNow(int port);

 private:
  std::unique_ptr<LanAnswerer> answerer_;
};
