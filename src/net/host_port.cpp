/*
 * Tests whether a UDP port can be hosted on by binding a short-lived IPv4 socket to it on every
 * local address, then puts the reason for a failure into words.
 */
#include "net/host_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/owned_descriptor.h"

std::string HostPortProblem(int port) {
  OwnedDescriptor fd(socket(AF_INET, SOCK_DGRAM, 0));
  if (!fd.IsOpen())
    return "fstarter: cannot make a UDP socket: " + std::string(std::strerror(errno)) + "\n";
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool bound =
      bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // Saved before fd.Reset(), because closing a descriptor may overwrite errno. After a successful
  // bind the value means nothing and is not used.
  const int err = errno;
  fd.Reset();
  if (bound) return {};
  const std::string named = "UDP port " + std::to_string(port);
  if (err == EADDRINUSE) {
    return "fstarter: " + named + " is in use on this machine: another host may be running\n";
  }
  return "fstarter: cannot host on " + named + ": " + std::strerror(err) + "\n";
}
