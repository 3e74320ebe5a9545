// The joining player's relay between its DOSBox and the host's IPX server.
//
// DOSBox's `ipxnet connect` registers with whatever it connects to, and the
// server gives every registration from a new UDP address a slot of its 16,
// never freed. So DOSBox connects to the relay on 127.0.0.1 instead, and the
// relay carries its packets through the check's socket, which already holds
// this player's slot: one slot per player, however often it joins. The
// relay answers DOSBox's registration with the check's answer, so DOSBox
// takes the node the server knows this player by, the node every other
// player sees in its packets (net/ipx_relay_rules.h).
//
// It runs inside the wait for the launcher (SpawnAndWait's `beside`), so it
// ends with it and never outlives the program. Its own failures never end
// the match: they are counted and told once at the end, as is a server
// that stopped sending for 15 seconds (tests shorten that: net/seams.h).
#pragma once

#include <netinet/in.h>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "net/ipx_join_socket.h"
#include "net/ipx_registration.h"

class IpxRelay {
 public:
  IpxRelay() = default;
  IpxRelay(const IpxRelay&) = delete;
  IpxRelay& operator=(const IpxRelay&) = delete;
  ~IpxRelay();

  // Binds the socket DOSBox connects to, on 127.0.0.1: the first of `ports`
  // that is free, else one the system picks; false with errno set when it
  // cannot.
  bool OpenLocal(const std::vector<int>& ports = {});
  int LocalPort() const { return localPort_; }

  // From now on the relay carries the match through `socket`, whose
  // registration the server answered with `answer`.
  void Attach(std::unique_ptr<IpxJoinSocket> socket,
              const std::array<std::uint8_t, kIpxHeaderBytes>& answer);

  // Carries what arrives within `slice`, on either side.
  void Relay(std::chrono::milliseconds slice);

  // What the user is told after the launcher returned: the time the server
  // went quiet, the relay's own failures; "" when there is nothing to tell.
  std::string Report() const;

 private:
  void FromDosBox();
  void FromServer();
  int local_ = -1;
  int localPort_ = 0;
  std::unique_ptr<IpxJoinSocket> server_;
  std::array<std::uint8_t, kIpxHeaderBytes> answer_{};
  sockaddr_in dosBox_{};
  bool dosBoxKnown_ = false;
  std::chrono::steady_clock::time_point lastHeard_{};
  std::time_t lastHeardAt_ = 0;
  std::time_t quietAt_ = 0;
  long socketErrors_ = 0;
  long malformed_ = 0;
};
