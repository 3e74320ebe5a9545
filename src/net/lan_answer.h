// The host's answer to a search of the LAN: a UDP socket on the match port
// + 1, every address, that answers each query with what the host's menu
// shows at that moment. It is background work: the program's waits serve
// it from start-up until DOSBox ends, and it never blocks them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "console/background_work.h"
#include "net/lan_datagram.h"

// How many players are in the host's match now, the host itself counted:
// the top layer sets it from the lobby's roster; unset, the host alone.
extern std::function<int()> PlayersInHook;
int PlayersInNow();

// The port the answer listens on for a match port: the next one, or none
// past 65535.
std::optional<int> LanAnswerPort(int matchPort);

class LanAnswerer : public BackgroundWork {
 public:
  // `facts` gives the answer's port, players and names; its nonce and host
  // id are filled in here.
  explicit LanAnswerer(std::function<LanAnswer()> facts);
  ~LanAnswerer() override;
  LanAnswerer(const LanAnswerer&) = delete;
  LanAnswerer& operator=(const LanAnswerer&) = delete;

  // Binds the answer's port for `matchPort`; false with errno set when it
  // cannot (EADDRINUSE: another host on this machine, or no port past it).
  bool Open(int matchPort);
  std::uint32_t HostId() const { return hostId_; }

  void Watch(std::vector<BackgroundWatch>& watches) override;
  std::optional<std::int64_t> Deadline() override { return std::nullopt; }
  // Answers the queries that arrived, a bounded number a turn so that a
  // flood never holds the menu; what is not a query is dropped unread.
  bool Serve(std::int64_t nowMs) override;

 private:
  std::function<LanAnswer()> facts_;
  std::uint32_t hostId_;
  int socket_ = -1;
};
