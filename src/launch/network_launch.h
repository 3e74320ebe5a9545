// The network match at the launch: what DOSBox is told to do with its IPX
// network, and what the host shows the others before DOSBox starts.
#pragma once

#include <string>
#include <vector>

#include "dos/program_execution.h"
#include "launch/dosbox_network.h"
#include "match/network_settings.h"

// The tunnel for a launch of `launcher` with `network`: none unless the
// launcher is a DOS program and a role was asked for. Joining, it first
// waits for the host's server (WaitForIpxServer, which may end the program)
// and connects to the address that answered.
IpxTunnel TunnelForLaunch(ProgramKind launcher, const NetworkSettingsRecord& network);

// The same without the wait, for the dry run: it joins the host as given.
IpxTunnel PlannedTunnel(ProgramKind launcher, const NetworkSettingsRecord& network);

// This machine's IPv4 addresses that another machine could reach: those of
// the interfaces that are up, loopback left out, in the system's order.
std::vector<std::string> LocalIpv4Addresses();

// The lines the host prints on the normal screen before DOSBox starts, so
// they stay above DOSBox's own output: the port, and the command to type on
// the other machines for each of `addresses`.
std::string HostNotice(const std::vector<std::string>& addresses, int port);
