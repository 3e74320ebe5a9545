// A joiner's side of the lobby as decisions only: the bytes from the host
// and the time go in; the host's settings and roster, the map's bytes once
// whole and checked against their digest, and what to send come out. The
// socket, the retries and the clock are the caller's
// (net/lobby_joiner_service.h).
//
// A host that sends what is not the lobby's, or nothing for kLobbySilenceMs,
// is lost: the caller closes the connection and connects again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/lobby_host.h"
#include "net/lobby_protocol.h"

// The map's bytes, whole, of the digest the settings named.
struct LobbyMapArrival {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

class LobbyJoiner {
 public:
  // The connection is up: the hello goes first.
  void Connected(std::int64_t now, const LobbyHello& hello);
  void Received(std::int64_t now, std::span<const std::uint8_t> bytes);
  // The hello again when what it says changed.
  void SetHello(const LobbyHello& hello);
  // Asks for the map the settings name; its bytes come through TakeMap.
  void RequestMap();
  void Tick(std::int64_t now);

  std::span<const std::uint8_t> Pending() const { return out_; }
  void Sent(std::int64_t now, std::size_t bytes);
  std::optional<std::int64_t> NextDue() const;

  // Why the host is lost; empty while it is not.
  const std::string& Lost() const { return lost_; }
  const std::optional<LobbySettings>& Settings() const { return settings_; }
  const LobbyRoster& Roster() const { return roster_; }
  // Whether the settings or the roster changed since last asked.
  bool TakeChanged();
  // The map, once all of it came and its digest is the settings'.
  std::optional<LobbyMapArrival> TakeMap();
  // Whether the host said it does not serve the map, or sent a wrong one.
  bool TakeMapRefused();
  // Bytes of the map received and wanted while it comes; none otherwise.
  std::optional<std::pair<std::size_t, std::size_t>> MapProgress() const;

 private:
  void Queue(const LobbyMessage& message);
  void TakeChunk(const LobbyMapChunk& chunk);
  void Lose(std::string why);

  LobbyFrameReader reader_;
  std::vector<std::uint8_t> out_;
  std::optional<LobbyHello> hello_;
  std::int64_t lastHeard_ = 0;
  std::int64_t lastSent_ = 0;
  std::string lost_;
  std::optional<LobbySettings> settings_;
  LobbyRoster roster_;
  bool changed_ = false;
  // The map being fetched: its digest and name, and what came of it.
  std::optional<Sha256Digest> wanted_;
  std::string wantedName_;
  std::size_t wantedBytes_ = 0;
  std::vector<std::uint8_t> received_;
  std::optional<LobbyMapArrival> arrived_;
  bool refused_ = false;
};
