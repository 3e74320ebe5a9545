// The join's side of DOSBox's IPX registration over UDP: finds the host's
// IPv4 address, sends the registration request to it and hears what comes
// back. It decides nothing about how long to wait or when to send again.
#pragma once

#include <cstdint>
#include <string>

// The host's first IPv4 address as the resolver gives it, dotted; or, when
// it has none, the resolver's words (gai_strerror) in `error`.
struct Ipv4Lookup {
  std::string address;
  std::uint32_t networkOrder = 0;
  std::string error;
};
Ipv4Lookup LookUpIpv4(const std::string& host);

// What one look at the socket found.
enum class ProbeHeard : std::uint8_t {
  Nothing,     // no datagram before the timeout
  Refused,     // the host said no one listens at the port (ICMP port unreachable)
  Registered,  // a registration answer: an IPX server is there
  NotAServer,  // a datagram that is not a registration answer
  Failed,      // the socket failed; errno says why
};

// A UDP socket connected to the server's address and port, so that only
// datagrams from there are heard, and a refusal comes back as one.
class IpxProbe {
 public:
  IpxProbe() = default;
  IpxProbe(const IpxProbe&) = delete;
  IpxProbe& operator=(const IpxProbe&) = delete;
  ~IpxProbe();

  // False with errno set when the socket cannot be made or connected.
  bool Open(std::uint32_t addressNetworkOrder, int port);

  // Sends the registration request once. A refusal left by an earlier send
  // counts as sent: the next look hears the answer or nothing. False with
  // errno set when the send fails otherwise.
  bool SendRegistration();

  // Waits up to `timeoutMs` for one datagram or a refusal.
  ProbeHeard Listen(int timeoutMs);

 private:
  int socket_ = -1;
};
