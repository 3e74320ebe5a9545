/*
 * Makes, accepts and starts IPv4 TCP sockets that never block, and moves bytes through them, with
 * errno telling why a call failed. A host listens and then accepts from its listener; a joiner
 * starts a connection, waits until the socket is writable and asks LobbyConnectError how it went.
 * Nothing is remembered between calls: the caller owns each descriptor it is given and ends it
 * with CloseLobbySocket.
 */
#include "net/lobby_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The flags are read first so that O_NONBLOCK is added to them, not put in their place. FD_CLOEXEC
// keeps a program launched later from inheriting the socket and holding it open.
bool MakeNonBlocking(int socket) {
  const int flags = fcntl(socket, F_GETFL);
  return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(socket, F_SETFD, FD_CLOEXEC) == 0;
}

// The port is cut to 16 bits, so the caller must keep it in 0..65535: 65536 would become 0, which
// lets the system choose a port.
sockaddr_in AnyAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  return address;
}

// A failure after the socket was made: closed, errno kept.
int Failed(int socket) {
  // close may set errno itself, and the caller wants the cause of the first failure.
  const int err = errno;
  close(socket);
  errno = err;
  return -1;
}

// The lobby's messages are small and each wants to go at once.
void NoDelay(int socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
#ifdef SO_NOSIGPIPE
  setsockopt(socket, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);  // where send has no MSG_NOSIGNAL
#endif
}

}  // namespace

int ListenOnLobbyPort(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  // A host started again soon after the last one ended takes its port back;
  // another listener on it is still refused.
  const int on = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = AnyAddress(port);
  // The steps stop at the first that fails, so errno is that step's when Failed keeps it.
  if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(socket, 16) != 0 || !MakeNonBlocking(socket)) {
    return Failed(socket);
  }
  return socket;
}

std::string LobbyPortProblem(int port) {
  // The check takes the same steps as real hosting, so both meet the same refusals. It speaks for
  // this moment only: the port is free again on return.
  const int socket = ListenOnLobbyPort(port);
  if (socket >= 0) {
    close(socket);
    return {};
  }
  const std::string named = "TCP port " + std::to_string(port);
  if (errno == EADDRINUSE) {
    return "fstarter: " + named + " is in use on this machine: another host may be running\n";
  }
  return "fstarter: cannot host on " + named + ": " + std::strerror(errno) + "\n";
}

int AcceptLobbyConnection(int listener, std::string& address) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const int socket = accept(listener, reinterpret_cast<sockaddr*>(&peer), &size);
  if (socket < 0) return -1;
  if (!MakeNonBlocking(socket)) return Failed(socket);
  NoDelay(socket);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  // At most 15 characters of address, a colon and 5 digits: the 21 of kAddressLimit.
  address = std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
  return socket;
}

int StartLobbyConnection(std::uint32_t host, int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  // This must come before connect, which would otherwise wait for the handshake instead of
  // returning with EINPROGRESS.
  if (!MakeNonBlocking(socket)) return Failed(socket);
  NoDelay(socket);
  sockaddr_in address = AnyAddress(port);
  // Already in network order, so no htonl here, unlike the port.
  address.sin_addr.s_addr = host;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    return Failed(socket);
  }
  return socket;
}

int LobbyConnectError(int socket) {
  int err = 0;
  socklen_t size = sizeof err;
  // Reading SO_ERROR also clears it, so the answer is to be kept from the first call. It is 0 as
  // well while the connection is still under way, hence the wait for writable first.
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &err, &size) != 0) return errno;
  return err;
}

long ReadLobby(int socket, std::span<std::uint8_t> buffer) {
  for (;;) {
    const ssize_t got = recv(socket, buffer.data(), buffer.size(), 0);
    // Only an interrupted call is tried again; EAGAIN goes back to the caller. An empty buffer
    // would give 0 too, which reads as the other side's end.
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

long WriteLobby(int socket, std::span<const std::uint8_t> bytes) {
#ifdef MSG_NOSIGNAL
  constexpr int kFlags = MSG_NOSIGNAL;  // a joiner gone is an error here, not SIGPIPE
#else
  constexpr int kFlags = 0;
#endif
  for (;;) {
    // May take only the first part of `bytes`; the caller keeps the rest and sends it later.
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), kFlags);
    if (sent >= 0 || errno != EINTR) return static_cast<long>(sent);
  }
}

int LobbySocketPort(int socket) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (socket < 0 || getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return 0;
  return ntohs(address.sin_port);
}

void CloseLobbySocket(int socket) {
  if (socket >= 0) close(socket);
}
