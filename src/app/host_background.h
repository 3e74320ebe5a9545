// What a host's fstarter does beside its menu and its DOSBox, from start-up
// until DOSBox ends: it answers searches of the LAN, and asks the router
// for the match port. Each is background work that the program's waits
// serve; this scope registers them and takes them off again, and with them
// the router's mapping.
#pragma once

#include <memory>
#include <string>

#include "launch/launch_options.h"
#include "net/lan_answer.h"
#include "net/router_mapper.h"

class HostBackground {
 public:
  // Nothing unless `options` host and are no dry run; the router is asked
  // unless --no-router.
  explicit HostBackground(const LaunchOptions& options);
  ~HostBackground();
  HostBackground(const HostBackground&) = delete;
  HostBackground& operator=(const HostBackground&) = delete;

  // The options with the router's advice for F10 attached.
  LaunchOptions WithAdvice(const LaunchOptions& options);

  // The side panel's head: the port and what the router made of it.
  std::string RoleLine() const;

  // What the host's answer says now: the menu's players and map, the
  // player's name, the players in.
  static LanAnswer AnswerNow(int port);

 private:
  int port_ = 0;
  std::unique_ptr<LanAnswerer> answerer_;
  std::unique_ptr<RouterMapper> mapper_;
};
