/*
 * Joins the lobby's decisions in host_ to real sockets and to the host's menu. Each call of Serve
 * takes the menu's match, accepts, exchanges bytes, ticks, closes what host_ gave up and exchanges
 * once more. sockets_ maps a peer number to its socket, while host_ knows the number alone, so an
 * ended connection has to leave both. Between turns the caller waits on what Watch and Deadline
 * give. Listen comes first, and without a listener Serve accepts nobody.
 */
#include "net/lobby_host_service.h"

#include <cerrno>
#include <cstring>

#include "dos/failure.h"
#include "dos/failure_places.h"
#include "dos/files.h"
#include "dos/trace_log.h"
#include "maps/map_facts.h"
#include "match/map_path.h"
#include "match/match_settings.h"
#include "net/lobby_menu.h"
#include "net/lobby_socket.h"
#include "net/seams.h"

namespace {

// The chosen map's bytes, at most the largest board the engine loads; none
// when it cannot be read or is larger (a joiner could not keep it anyway).
std::shared_ptr<const std::vector<std::uint8_t>> MapBytes(std::string_view name) {
  try {
    DosFile file = OpenPathForReading(UserMapFile(name), failure_place::kOpenMapFile);
    // One byte over the limit, so a file that is too large shows itself by filling it.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(map_limit::kLargestMapBytes + 1);
    std::size_t got = 0;
    while (got < bytes->size()) {
      const std::size_t read = ReadBytes(file, reinterpret_cast<char*>(bytes->data() + got),
                                         bytes->size() - got, failure_place::kReadMapFile);
      if (read == 0) break;
      got += read;
    }
    if (got > map_limit::kLargestMapBytes) return nullptr;
    bytes->resize(got);
    return bytes;
  } catch (const RuntimeError&) {
    return nullptr;
  }
}

}  // namespace

LobbyHostService::~LobbyHostService() {
  for (const auto& [peer, socket] : sockets_) CloseLobbySocket(socket);
  CloseLobbySocket(listener_);
}

std::string LobbyHostService::Listen(int port) {
  // Port 0 has the system pick a free one.
  listener_ = ListenOnLobbyPort(LobbyOnAnyPort() ? 0 : port);
  if (listener_ >= 0) {
    TraceLog("lobby: listening on TCP port %d", port);
    return {};
  }
  const std::string named = "TCP port " + std::to_string(port);
  if (errno == EADDRINUSE) {
    return "fstarter: " + named + " is in use on this machine: another host may be running\n";
  }
  return "fstarter: cannot host on " + named + ": " + std::strerror(errno) + "\n";
}

int LobbyHostService::Port() const {
  return LobbySocketPort(listener_);
}

void LobbyHostService::Watch(std::vector<BackgroundWatch>& watches) {
  if (listener_ >= 0) watches.push_back({listener_, false});
  for (const auto& [peer, socket] : sockets_) {
    watches.push_back({socket, false});
    // Watched for writing only with bytes to send: an idle socket is nearly always writable and
    // would wake the caller without pause.
    if (!host_.Pending(peer).empty()) watches.push_back({socket, true});
  }
}

std::optional<std::int64_t> LobbyHostService::Deadline() {
  return host_.NextDue();
}

void LobbyHostService::TakeMenu() {
  LobbyMatch match;
  match.settings = SettingsOfMenu();
  // The file is read and hashed only when the chosen name changes, not every turn; until then
  // match_ carries the bytes, hash and size along.
  if (match.settings.map != mapName_) {
    mapName_ = match.settings.map;
    match_.map = mapName_.empty() ? nullptr : MapBytes(mapName_);
    // A map that cannot be read keeps its name in the settings with a zero hash and size 0, and
    // with no bytes host_ answers requests as unavailable.
    match_.settings.mapSha = match_.map ? Sha256Of(*match_.map) : Sha256Digest{};
    match_.settings.mapBytes = match_.map ? static_cast<std::uint32_t>(match_.map->size()) : 0;
  }
  match.settings.mapSha = match_.settings.mapSha;
  match.settings.mapBytes = match_.settings.mapBytes;
  match.map = match_.map;
  match_ = match;
  host_.SetMatch(match_);
}

void LobbyHostService::Accept(std::int64_t now) {
  for (;;) {
    std::string address;
    const int socket = AcceptLobbyConnection(listener_, address);
    if (socket < 0) return;
    // A number of its own, because the system reuses a closed socket's descriptor for a later
    // connection.
    const LobbyPeer peer = nextPeer_++;
    if (!host_.Accept(now, peer, address)) {
      CloseLobbySocket(socket);
      continue;
    }
    sockets_[peer] = socket;
  }
}

void LobbyHostService::Close(LobbyPeer peer) {
  const auto found = sockets_.find(peer);
  if (found == sockets_.end()) return;
  CloseLobbySocket(found->second);
  sockets_.erase(found);
}

void LobbyHostService::Exchange(std::int64_t now) {
  std::array<std::uint8_t, 4096> buffer{};
  std::vector<LobbyPeer> ended;
  for (const auto& [peer, socket] : sockets_) {
    // A bounded read a turn: a peer that floods cannot hold the others up.
    const long got = ReadLobby(socket, buffer);
    // This may drop the peer; Pending then gives nothing, and the socket stays open until Serve
    // takes the closing list.
    if (got > 0) host_.Received(now, peer, std::span(buffer.data(), static_cast<std::size_t>(got)));
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
      ended.push_back(peer);
      continue;
    }
    const auto pending = host_.Pending(peer);
    if (pending.empty()) continue;
    const long sent = WriteLobby(socket, pending);
    // A short write is normal: the rest stays in Pending for a later turn.
    if (sent > 0) host_.Sent(now, peer, static_cast<std::size_t>(sent));
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ended.push_back(peer);
  }
  for (const LobbyPeer peer : ended) {
    host_.Closed(peer);
    Close(peer);
  }
}

bool LobbyHostService::Serve(std::int64_t nowMs) {
  // The menu first, so a connection accepted in this turn is greeted with the current settings.
  TakeMenu();
  if (listener_ >= 0) Accept(nowMs);
  Exchange(nowMs);
  host_.Tick(nowMs);
  for (const LobbyPeer peer : host_.TakeClosing()) Close(peer);
  // What Tick queued (a keep-alive) goes now rather than at the next turn.
  Exchange(nowMs);
  return host_.TakeRosterChanged();
}

std::vector<std::string> LobbyHostService::Names() const {
  // The host is not on its own roster, so its name is put in front, the order PlayersInLine
  // expects.
  std::vector<std::string> names = {LobbyName(MatchSettings.PlayerName.view())};
  for (const auto& entry : host_.Roster().players) names.push_back(entry.name);
  return names;
}
