// The join's check, before DOSBox starts for `ipxnet connect`: that an IPX
// server answers DOSBox's registration at the host's address and port.
//
// The request goes out once, and again each second only while nothing at all
// has answered: DOSBox's server gives every registration a slot of its small
// table and never frees one. While no answer has come, the screen says
// "Waiting for the host at HOST:PORT ... (ESC gives up)"; ESC gives up, the
// Break key ends the program as anywhere. After the patience (60 seconds)
// without an answer, the join fails; tests shorten the patience
// (launch/seams.h).
//
// Draws: the waiting line at the top of the screen. Reads: ESC, without
// blocking the wait. Leaves: the screen cleared.
#pragma once

#include <string>

struct IpxJoinResult {
  std::string address;  // the IPv4 address that answered, dotted: what DOSBox connects to
  int dosCode = 0;      // 0, or 2 when the join failed
  std::string reason;   // when it failed: words for people on standard error
};

IpxJoinResult WaitForIpxServer(const std::string& host, int port);
