/*
 * Finds the local address for a destination by connecting an unbound UDP socket and reading back
 * the address the system chose.
 */
#include "net/source_address.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include "dos/owned_descriptor.h"

std::uint32_t SourceAddressFor(std::uint32_t destination) {
  const OwnedDescriptor probe(socket(AF_INET, SOCK_DGRAM, 0));
  if (!probe.IsOpen()) return 0;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);  // any: connecting sends nothing
  to.sin_addr.s_addr = destination;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  // The order matters: before connect the socket has no local address to report.
  const bool known = connect(probe.Get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
                     getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&local), &length) == 0;
  return known ? local.sin_addr.s_addr : 0;
}
