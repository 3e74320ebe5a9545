// The network match at the launch: what DOSBox is told to do with its IPX
// network, and what the host shows the others before DOSBox starts.
#pragma once

#include <functional>
#include <string>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dos/program_execution.h"
#include "launch/dosbox_network.h"
#include "match/network_settings.h"
#include "net/ipx_relay.h"

// The network side of one launch of `launcher` with `network`: nothing
// unless the launcher is a DOS program and a role was asked for.
class NetworkLaunch {
 public:
  // Joining, binds the relay's socket that DOSBox is to connect to; nothing
  // is sent yet, so a DOSBox that cannot be started costs the host nothing.
  NetworkLaunch(ProgramKind launcher, const NetworkSettingsRecord& network);

  // What DOSBox is told: host on the port, or connect to the relay.
  const IpxTunnel& Tunnel() const { return tunnel_; }

  // Just before DOSBox starts: the host checks its port, a join waits for
  // the host's server from `pressed` (F10) on (WaitForIpxServer). Either
  // may end the program with status 2 and one line, and `noServerWords`'
  // after it when no IPX server answered.
  void Prepare(std::chrono::steady_clock::time_point pressed,
               const std::function<std::string()>& noServerWords = {});

  // What runs beside DOSBox while it is waited for: the join's relay.
  BesideProgram Beside();

  // What the relay has to tell once DOSBox is gone, or "".
  std::string Report() const;

 private:
  NetworkSettingsRecord network_;
  IpxTunnel tunnel_;
  std::unique_ptr<IpxRelay> relay_;
};

// The tunnel without the wait, for the dry run: a join's DOSBox connects to
// the relay on the first of its ports (PlannedRelayPorts).
IpxTunnel PlannedTunnel(ProgramKind launcher, const NetworkSettingsRecord& network);

// The ports on 127.0.0.1 a join's relay tries, in order, in this game
// directory (net/join_ports.h); F10 takes the first that is free.
std::vector<int> PlannedRelayPorts(const NetworkSettingsRecord& network);
