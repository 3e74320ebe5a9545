/*
 * Finds a UDP port's owner by reading the kernel's socket table as text and scanning it line by
 * line. The parser is separate from the reading, so it works on a given text too. The first
 * well-formed line with the port wins.
 */
#include "net/udp_port_owner.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include "dos/owned_descriptor.h"

std::optional<uid_t> UdpPortOwnerIn(std::string_view table, std::uint16_t port) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid;
    if (!(words >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid)) {
      continue;
    }
    // The port follows the colon in hexadecimal: 0100007F:52DD is port 21213. The address part is
    // ignored.
    const std::size_t colon = local.find(':');
    if (colon == std::string::npos) continue;
    char* end = nullptr;
    const unsigned long bound = std::strtoul(local.c_str() + colon + 1, &end, 16);
    if (*end != '\0' || bound != port) continue;
    const unsigned long owner = std::strtoul(uid.c_str(), &end, 10);
    if (*end != '\0' || uid.empty()) continue;
    return static_cast<uid_t>(owner);
  }
  return std::nullopt;
}

std::optional<uid_t> UdpPortOwner(std::uint16_t port) {
  const OwnedDescriptor fd(open("/proc/net/udp", O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) return std::nullopt;
  std::string table;
  std::array<char, 8192> buffer{};
  for (ssize_t got; (got = read(fd.Get(), buffer.data(), buffer.size())) > 0;) {
    table.append(buffer.data(), static_cast<std::size_t>(got));
    // Bounds the memory used at about 16 MiB; what was read so far is still searched.
    if (table.size() > (16U << 20)) break;  // no machine has a table this long
  }
  return UdpPortOwnerIn(table, port);
}
