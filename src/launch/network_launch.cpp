/*
 * Decides how a DOS launcher's DOSBox uses its IPX network and carries a join's traffic while the
 * game runs. The constructor fixes the tunnel, binding the relay first for a join. Prepare then
 * checks the host's port, or waits for the host and hands the answering socket to the relay, so it
 * has to come before the function from Beside is run. Report is for afterwards.
 */
#include "launch/network_launch.h"

#include <cerrno>
#include <cstring>

#include "console/background_work.h"
#include "dos/failure.h"
#include "dos/files.h"
#include "net/host_port.h"
#include "net/ipx_join.h"
#include "net/join_node_memory.h"
#include "net/join_ports.h"

NetworkLaunch::NetworkLaunch(ProgramKind launcher, const NetworkSettingsRecord& network)
    : network_(network) {
  if (launcher != ProgramKind::Dos) return;
  switch (network.role) {
    case NetworkSettingsRecord::None:
      return;
    case NetworkSettingsRecord::Host:
      tunnel_ = {IpxTunnel::Mode::StartServer, "", network.port};
      return;
    case NetworkSettingsRecord::Join:
      relay_ = std::make_unique<IpxRelay>();
      if (!relay_->OpenLocal(PlannedRelayPorts(network))) {
        throw ProgramEnd{2, "fstarter: cannot open the relay's socket on 127.0.0.1: " +
                                std::string(std::strerror(errno)) + "\n"};
      }
      // The port really bound, which need not be the first planned one.
      tunnel_ = {IpxTunnel::Mode::Connect, "127.0.0.1", relay_->LocalPort()};
      return;
  }
}

void NetworkLaunch::Prepare(std::chrono::steady_clock::time_point pressed,
                            const std::function<std::string()>& noServerWords) {
  if (tunnel_.mode == IpxTunnel::Mode::StartServer) {
    if (const std::string problem = HostPortProblem(network_.port); !problem.empty()) {
      throw ProgramEnd{2, problem};
    }
  }
  if (!relay_) return;
  const std::string directory = CurrentDirectory().value_or(".");
  IpxJoinResult joined =
      WaitForIpxServer(network_.host, network_.port, std::chrono::seconds(network_.waitSeconds),
                       pressed, KeepingFor(directory, network_.port));
  if (joined.dosCode != 0) {
    std::string line = "fstarter: " + joined.reason + "\n";
    if (joined.noServerAnswered && noServerWords) line += noServerWords();
    throw ProgramEnd{joined.dosCode, line};
  }
  relay_->Attach(std::move(joined.socket), joined.answer, joined.server);
}

// The relay's turn first, the match's own traffic; the program's background
// work (a host's lobby) is served beside it, and waited on for the turn
// when there is no relay.
BesideProgram NetworkLaunch::Beside() {
  // Looked at once: work registered after this call is not served beside a relay. The returned
  // function keeps a pointer to this object and must not outlive it.
  const bool work = !BackgroundWorks().empty();
  if (!relay_ && !work) return {};
  return [this, work](std::chrono::milliseconds turn) {
    if (!relay_) {
      WaitOnBackgroundWork(static_cast<int>(turn.count()));
      return;
    }
    relay_->Relay(turn);
    // Zero wait, because the relay has already had the turn and a second wait would delay the
    // match's packets.
    if (work) WaitOnBackgroundWork(0);
  };
}

std::string NetworkLaunch::Report() const {
  return relay_ ? relay_->Report() : std::string();
}

// Makes the constructor's choice again without opening a socket, so the two switches must agree.
// front() needs at least one planned port.
IpxTunnel PlannedTunnel(ProgramKind launcher, const NetworkSettingsRecord& network) {
  if (launcher != ProgramKind::Dos) return {};
  switch (network.role) {
    case NetworkSettingsRecord::None:
      break;
    case NetworkSettingsRecord::Host:
      return {IpxTunnel::Mode::StartServer, "", network.port};
    case NetworkSettingsRecord::Join:
      return {IpxTunnel::Mode::Connect, "127.0.0.1", PlannedRelayPorts(network).front()};
  }
  return {};
}

std::vector<int> PlannedRelayPorts(const NetworkSettingsRecord& network) {
  return RelayPorts(CurrentDirectory().value_or("."), network.host, network.port);
}
