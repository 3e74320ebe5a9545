// The commands that search the LAN for hosts before any terminal is taken:
// --find lists them, --lan picks the one there is for the join.
#pragma once

#include <optional>

#include "match/network_settings.h"

// --find: each host's line as it answers (columns on a terminal, tabs
// otherwise); the status: 0 with a host, 1 with none, which one line on
// standard error says.
int FindHosts(int port, int waitSeconds);

// --lan: searches for a second; the one host found becomes `network`'s
// host, which one line on standard error names. None or several: the
// status 2 to end with, and what is said on standard error.
std::optional<int> ChooseLanHost(NetworkSettingsRecord& network);
