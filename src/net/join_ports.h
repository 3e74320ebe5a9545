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

// The ports on 127.0.0.1 the relay tries, in order, for the socket its
// DOSBox connects to: four from 10000 to 19999, from the same three, so the
// dry run can name the one F10 takes while it is free; the caller adds "any"
// last. Never one of JoinPorts', which the player's socket to the host binds
// afterwards on every address.
std::vector<int> RelayPorts(std::string_view gameDirectory, std::string_view host, int port);
