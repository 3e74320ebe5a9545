// The first version of the join's check: it resolves the host and takes its
// first IPv4 address, without asking the server. The check that speaks
// DOSBox's registration exchange replaces this file.
#include "launch/ipx_join.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>

#include "dos/failure.h"

std::string WaitForIpxServer(const std::string& host, int /*port*/) {
  addrinfo wanted{};
  wanted.ai_family = AF_INET;  // DOSBox's tunnel is IPv4 only
  wanted.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (const int err = getaddrinfo(host.c_str(), nullptr, &wanted, &found); err != 0) {
    throw ProgramEnd{2, "fstarter: cannot find the host " + host + ": " + gai_strerror(err) + "\n"};
  }
  std::array<char, INET_ADDRSTRLEN> text{};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size());
  freeaddrinfo(found);
  return text.data();
}
