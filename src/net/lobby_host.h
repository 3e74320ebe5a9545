// The host's lobby as decisions only: what each connection sent, when, and
// what the menu shows now go in; what to send to whom, whom to close and
// when to look again come out. The sockets and the clock are the caller's
// (net/lobby_host_service.h), so every rule, a hostile peer's above all, is
// tried in a table with made-up times and nothing waits.
//
// A connection is served its settings and the roster at once. It is on the
// roster from its hello, in join order, until it closes, breaks a rule or is
// silent for kLobbySilence. A peer that breaks a rule is closed with one line
// in the report; every other connection goes on as it was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/lobby_protocol.h"

using LobbyPeer = std::uint32_t;

// The host sends every connection a keep-alive each second, all at once, and
// a joiner answers each; a joiner that has sent nothing for 2 s (its host
// sends none) sends one of its own. So an idle host wakes once a second.
inline constexpr std::int64_t kLobbyKeepAliveMs = 1000;
inline constexpr std::int64_t kLobbyJoinerKeepAliveMs = 2000;
inline constexpr std::int64_t kLobbySilenceMs = 3000;     // nothing heard for this long: gone
inline constexpr std::int64_t kLobbySlowFrameMs = 10000;  // one frame begun and not ended
inline constexpr int kLobbyFloodMessages = 50;            // in one second
inline constexpr std::size_t kLobbyUnreadLimit = 2 * 1024 * 1024;
inline constexpr std::size_t kLobbyConnectionLimit = 32;
// Maps one connection may be sent: a joiner needs one for each map the host
// picks; a peer that asks again and again would have the host send its map
// for ever.
inline constexpr int kLobbyMapsPerConnection = 8;

// The match as the host serves it: the settings and the map's bytes (none
// when there is no map, or it cannot be read).
struct LobbyMatch {
  LobbySettings settings;
  std::shared_ptr<const std::vector<std::uint8_t>> map;
};

// "3 players in: Duke, Bob, Alice": the host first, then the roster.
std::string PlayersInLine(const std::vector<std::string>& names);

class LobbyHost {
 public:
  // A connection from `address` ("A.B.C.D:PORT"); false when it is over the
  // limit, and the caller closes it at once.
  bool Accept(std::int64_t now, LobbyPeer peer, std::string address);
  // Bytes the connection sent.
  void Received(std::int64_t now, LobbyPeer peer, std::span<const std::uint8_t> bytes);
  // The connection ended on its side (closed, reset).
  void Closed(LobbyPeer peer);
  // The match as the menu shows it now: sent to every connection when it changed.
  void SetMatch(const LobbyMatch& match);
  // What is due by `now`: keep-alives, the silent and the slow closed.
  void Tick(std::int64_t now);

  // The bytes waiting to go to `peer`, and how many of them went.
  std::span<const std::uint8_t> Pending(LobbyPeer peer) const;
  void Sent(std::int64_t now, LobbyPeer peer, std::size_t bytes);
  // The connections to close now (rules broken, silence); each once.
  std::vector<LobbyPeer> TakeClosing();
  // When Tick is next due; none with no connection.
  std::optional<std::int64_t> NextDue() const;

  // The players on the roster, in join order.
  LobbyRoster Roster() const;
  // The host and every joiner on the roster: the count `--find` answers.
  int PlayersIn() const { return 1 + static_cast<int>(RosterSize()); }
  // Whether the roster (or a player's map) changed since last asked.
  bool TakeRosterChanged();
  // One line a peer dropped, and one for the connections refused.
  std::vector<std::string> Report() const;

 private:
  struct Connection {
    std::string address;
    std::optional<LobbyHello> hello;
    std::uint64_t joined = 0;  // order of the hello
    LobbyFrameReader reader;
    std::vector<std::uint8_t> out;
    std::int64_t lastHeard = 0;
    std::int64_t lastSent = 0;
    std::int64_t frameSince = -1;  // when the unfinished frame began
    std::int64_t floodWindow = 0;
    int floodCount = 0;
    bool sendingMap = false;
    int mapsSent = 0;
    std::size_t mapQueuedTo = 0;  // the end of the map's bytes in `out`, while it is sent
  };
  void Queue(Connection& connection, const LobbyMessage& message);
  void Take(std::int64_t now, LobbyPeer peer, Connection& connection, const LobbyMessage& message);
  void Drop(LobbyPeer peer, const std::string& why);
  void QueueMap(Connection& connection, const Sha256Digest& sha);
  void SendRosterToAll();
  std::size_t RosterSize() const;

  std::map<LobbyPeer, Connection> connections_;
  LobbyMatch match_;
  bool matchSet_ = false;
  std::uint64_t nextJoin_ = 0;
  bool rosterChanged_ = false;
  std::vector<LobbyPeer> closing_;
  std::vector<std::string> report_;
  std::int64_t nextKeepAlive_ = 0;
  int refused_ = 0;
  int unreported_ = 0;
};
