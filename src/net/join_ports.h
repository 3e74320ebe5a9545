// The local UDP ports a joining player tries, in order, for its one socket
// to the host. A re-run of the same player (the same game directory, host
// and match port) tries the same ones, so its registration names the node
// the server already has a slot for and is taken as a reconnect; and that
// without any file to remember it in. A port another program holds is
// skipped by the bind, so two players on one machine never share a node.
#pragma once

#include <string_view>
#include <vector>

// Four ports from 20000 to 29999, from a hash of the three; the caller adds
// "any" last.
std::vector<int> JoinPorts(std::string_view gameDirectory, std::string_view host, int port);
