// The lobby's TCP sockets, non-blocking, IPv4 as DOSBox's network is: a
// listener on every address, the connections it accepts, and a joiner's
// connection to its host. Each call returns at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// "" when this machine can listen on TCP `port` on every address; else the
// one line (with "fstarter: " and a newline) that says why not. It binds
// the port for a moment, as the UDP port's check does (net/host_port.h).
std::string LobbyPortProblem(int port);

// A listening socket on TCP `port`, or -1 with errno set.
int ListenOnLobbyPort(int port);

// A connection waiting on `listener`, or -1 (none waits: errno EAGAIN).
// `address` is the peer's "A.B.C.D:PORT".
int AcceptLobbyConnection(int listener, std::string& address);

// Starts a connection to `host` (network order) at `port`; -1 with errno
// set when it cannot even be started. The connection is up once the socket
// is writable and LobbyConnectError is 0.
int StartLobbyConnection(std::uint32_t host, int port);
int LobbyConnectError(int socket);

// Reads what is there: bytes read, 0 at the other side's end, -1 with
// errno EAGAIN when nothing is, -1 with another errno on a failure.
long ReadLobby(int socket, std::span<std::uint8_t> buffer);
// Writes what fits: bytes written, or -1 with errno (EAGAIN: none fit).
long WriteLobby(int socket, std::span<const std::uint8_t> bytes);

// The local port of `socket`; 0 when it has none.
int LobbySocketPort(int socket);

void CloseLobbySocket(int socket);
