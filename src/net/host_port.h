// Whether this machine can host on a UDP port: DOSBox's server says it
// could not start only inside its own window, and the launcher then runs
// unconnected while the others wait for nothing, or join an older host.
// So the host binds the port itself for a moment, before the menu and
// again just before DOSBox starts. The bind decides, not the user id:
// capabilities and ip_unprivileged_port_start let others below 1024.
#pragma once

#include <string>

// "" when the port can be bound on every address; else the one line
// (with "fstarter: " and a newline) that says why not.
std::string HostPortProblem(int port);
