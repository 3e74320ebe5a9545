/*
 * Carries the lobby connection of a joining machine from name look-up to dropped socket, one
 * non-blocking step per Serve. Serve first resolves the host, then starts a connection, waits for
 * it to become writable, and from then on lets Exchange move bytes between the socket and a
 * LobbyJoiner made for that connection. What the joiner has learned is written into the shared
 * MatchSettings, both the match items and MapPath. A failed or ended connection goes through Drop,
 * which sets the time of the next attempt. Watch and Deadline tell the waiting program when Serve
 * has work, so their conditions must follow Serve's.
 */
#include "net/lobby_joiner_service.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <utility>

#include "dos/trace_log.h"
#include "match/map_path.h"
#include "match/match_settings.h"
#include "net/lobby_menu.h"
#include "net/lobby_socket.h"
#include "net/map_transfer.h"

namespace {

constexpr std::int64_t kRetryMs = 1000;            // a host not up yet is tried again after
constexpr std::int64_t kConnectPatienceMs = 3000;  // a connection not up by then is tried again
constexpr std::int64_t kLookupLookMs = 100;        // the name's look-up is looked at this often

bool Writable(int socket) {
  pollfd ready = {socket, POLLOUT, 0};
  // A connection attempt that failed also makes poll report the socket, so Serve asks
  // LobbyConnectError before it counts the connection as up.
  return poll(&ready, 1, 0) > 0;
}

}  // namespace

LobbyJoinerService::LobbyJoinerService(std::string host, int port)
    : host_(std::move(host)), port_(port), ownMapPath_(MatchSettings.MapPath.view()) {}

LobbyJoinerService::~LobbyJoinerService() {
  CloseLobbySocket(socket_);
}

void LobbyJoinerService::Watch(std::vector<BackgroundWatch>& watches) {
  if (socket_ < 0) return;
  if (connected_) watches.push_back({socket_, false});
  // Writability is watched only for a pending connection or waiting bytes; an idle socket is
  // nearly always writable and would wake the program without end.
  if (connecting_ || (joiner_ && !joiner_->Pending().empty())) watches.push_back({socket_, true});
}

std::optional<std::int64_t> LobbyJoinerService::Deadline() {
  if (!address_) {
    // A finished look-up without an address leaves nothing to wait for, so no deadline is given.
    return lookup_ || !lookedUp_ ? std::optional<std::int64_t>(now_ + kLookupLookMs) : std::nullopt;
  }
  if (socket_ < 0) return retryAt_;
  if (connecting_) return connectSince_ + kConnectPatienceMs;
  return joiner_ ? joiner_->NextDue() : std::nullopt;
}

void LobbyJoinerService::Connect(std::int64_t now) {
  socket_ = StartLobbyConnection(*address_, port_);
  if (socket_ < 0) {
    retryAt_ = now + kRetryMs;
    return;
  }
  connecting_ = true;
  connectSince_ = now;
}

void LobbyJoinerService::Drop(std::int64_t now) {
  // The joiner still holds the reason for the loss here, and connected_ tells a lost lobby from an
  // attempt that never came up; both are read before they are cleared.
  if (connected_) {
    TraceLog("lobby: lost the host at %s: %s", Where().c_str(),
             joiner_ && !joiner_->Lost().empty() ? joiner_->Lost().c_str() : "connection ended");
  }
  CloseLobbySocket(socket_);
  socket_ = -1;
  if (connected_) changed_ = true;
  connected_ = false;
  connecting_ = false;
  joiner_.reset();
  // The next connection judges the map anew, since a request made through the old joiner went with
  // it.
  mapJudged_.reset();
  shownPercent_ = -1;
  retryAt_ = now + kRetryMs;
}

void LobbyJoinerService::SayHello() {
  if (joiner_) joiner_->SetHello({LobbyName(MatchSettings.PlayerName.view()), hasMap_});
}

// Where the host's map is to be played from: the map folder when it holds
// the host's map or none of that name, else its NET/ folder, where a
// different file of the name is the player's and stays; none when both
// hold a different one, or NET/ does not fit MapPath.
void LobbyJoinerService::JudgeMap(const LobbySettings& settings) {
  mapName_.clear();
  mapProblem_.clear();
  hasMap_ = false;
  // A former map may have moved MapPath to NET/, so each judgement starts from the player's own
  // path.
  MatchSettings.MapPath = ownMapPath_;
  const std::string& name = settings.map;
  if (!IsSafeNetworkMapName(name)) {
    mapProblem_ = "the host's map has a name no DOS map has: it is not fetched";
    return;
  }
  const std::string netMapPath = std::string(MapFolderPart(ownMapPath_)) + "NET/";
  // With a different map of that name in the player's own folder and none in NET/, the first pass
  // goes on and the second fetches into NET/.
  for (const bool inNet : {false, true}) {
    if (inNet && netMapPath.size() > decltype(MatchSettings.MapPath)::kCapacity) break;
    const std::string mapPath = inNet ? netMapPath : ownMapPath_;
    const std::string folder = MapFolderOf(mapPath);
    switch (LocalMapCopy(folder, name, settings.mapBytes, settings.mapSha)) {
      case MapCopy::Same:
        MatchSettings.MapPath = mapPath;
        mapName_ = LocalMapName(folder, name);
        hasMap_ = true;
        return;
      case MapCopy::Missing:
        fetchMapPath_ = mapPath;
        joiner_->RequestMap();
        return;
      case MapCopy::Different:
        break;
    }
  }
  mapProblem_ = "this machine's " + name + " is another map than the host's; it is kept";
}

bool LobbyJoinerService::TakeSettings() {
  if (!joiner_->TakeChanged()) return false;
  const std::optional<LobbySettings>& settings = joiner_->Settings();
  if (!settings) return true;  // the roster alone
  TraceLog("lobby: from %s: %s", Where().c_str(), DescribeLobbyMessage(*settings).c_str());
  if (settings->map.empty()) {
    mapJudged_.reset();
    mapName_.clear();
    mapProblem_.clear();
    hasMap_ = true;
    MatchSettings.MapPath = ownMapPath_;
  } else if (mapJudged_ != settings->mapSha) {
    mapJudged_ = settings->mapSha;
    JudgeMap(*settings);
  }
  PutSettingsInMenu(*settings, mapName_);
  return true;
}

void LobbyJoinerService::TakeArrival() {
  if (std::optional<LobbyMapArrival> arrived = joiner_->TakeMap()) {
    const std::string folder = MapFolderOf(fetchMapPath_);
    const std::string why = KeepFetchedMap(folder, arrived->name, arrived->bytes);
    TraceLog("lobby: the host's map %s, %zu bytes, to %s: %s", arrived->name.c_str(),
             arrived->bytes.size(), folder.c_str(), why.empty() ? "kept" : why.c_str());
    if (why.empty()) {
      MatchSettings.MapPath = fetchMapPath_;
      mapName_ = LocalMapName(folder, arrived->name);
      hasMap_ = true;
      if (joiner_->Settings()) PutSettingsInMenu(*joiner_->Settings(), mapName_);
    } else {
      mapProblem_ = "the host's map " + arrived->name + " is not kept: " + why;
    }
    changed_ = true;
  }
  // A size that RequestMap turns down shows up here too, in the same turn, because TakeSettings
  // runs first.
  if (joiner_->TakeMapRefused()) {
    mapProblem_ = "the host's map did not come whole";
    changed_ = true;
  }
  const auto progress = joiner_->MapProgress();
  const int percent = progress && progress->second > 0
                          ? static_cast<int>(progress->first * 100 / progress->second)
                          : -1;
  // A change is reported per step of ten percent: 12 to 19 is none, 19 to 20 is one. As -1 / 10 is
  // 0, no fetch counts the same as the first step.
  if (percent / 10 != shownPercent_ / 10) changed_ = true;
  shownPercent_ = percent;
}

void LobbyJoinerService::Exchange(std::int64_t now) {
  std::array<std::uint8_t, 16384> buffer{};
  // At most 64 reads of 16384 bytes, 1 MiB, are taken in one turn, so a fast host cannot hold up
  // the program's wait.
  for (int reads = 0; reads < 64; ++reads) {
    const long got = ReadLobby(socket_, buffer);
    if (got > 0) {
      joiner_->Received(now, std::span(buffer.data(), static_cast<std::size_t>(got)));
      continue;
    }
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      Drop(now);
      return;
    }
    break;
  }
  if (TakeSettings()) changed_ = true;
  TakeArrival();
  // Settings and arrivals set hasMap_, so the hello follows them; Tick comes next and adds no
  // keep-alive when a hello is already queued.
  SayHello();
  joiner_->Tick(now);
  if (!joiner_->Lost().empty()) {
    Drop(now);
    return;
  }
  const auto pending = joiner_->Pending();
  if (pending.empty()) return;
  const long sent = WriteLobby(socket_, pending);
  if (sent > 0) joiner_->Sent(now, static_cast<std::size_t>(sent));
  // A full send buffer is no loss: what was not sent stays pending, and Watch asks for
  // writability.
  if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Drop(now);
}

bool LobbyJoinerService::Serve(std::int64_t nowMs) {
  now_ = nowMs;
  // The name is looked up at the first turn, not before: a menu that is
  // never waited on (a test's script of keys) asks no resolver.
  if (!address_ && !lookup_ && !lookedUp_) {
    lookup_ = std::make_unique<HostLookup>(host_);
    // Stays set after a failed look-up, so the name is asked for once.
    lookedUp_ = true;
  }
  if (!address_ && lookup_) {
    if (const std::optional<Ipv4Lookup> found = lookup_->Answer(0)) {
      if (found->error.empty() && !found->addresses.empty()) address_ = found->addresses.front();
      lookup_.reset();  // a name not found is the join's to say, at F10
    }
  }
  if (!address_) return std::exchange(changed_, false);
  if (socket_ < 0 && nowMs >= retryAt_) Connect(nowMs);
  if (connecting_ && Writable(socket_)) {
    if (LobbyConnectError(socket_) != 0) {
      Drop(nowMs);
    } else {
      connecting_ = false;
      connected_ = true;
      everConnected_ = true;
      changed_ = true;
      TraceLog("lobby: connected to %s", Where().c_str());
      joiner_ = std::make_unique<LobbyJoiner>();
      joiner_->Connected(nowMs, {LobbyName(MatchSettings.PlayerName.view()), false});
    }
  } else if (connecting_ && nowMs - connectSince_ >= kConnectPatienceMs) {
    Drop(nowMs);
  }
  if (connected_) Exchange(nowMs);
  return std::exchange(changed_, false);
}

bool LobbyJoinerService::SettingsFromHost() const {
  return connected_ && joiner_ && joiner_->Settings().has_value();
}

bool LobbyJoinerService::FetchingMap() const {
  return connected_ && joiner_ && joiner_->MapProgress().has_value();
}

std::vector<std::string> LobbyJoinerService::Names() const {
  std::vector<std::string> names;
  // The host's name comes with the settings, so a roster that came first is held back.
  if (!joiner_ || !joiner_->Settings()) return names;
  names.push_back(joiner_->Settings()->hostName);
  for (const auto& entry : joiner_->Roster().players) names.push_back(entry.name);
  return names;
}

std::vector<std::string> LobbyJoinerService::StatusLines() const {
  if (!SettingsFromHost()) {
    if (everConnected_) return {"Lobby lost: trying again"};
    return {"No lobby answered yet"};
  }
  std::vector<std::string> lines = {
      "Settings from " + joiner_->Settings()->hostName + " at " + Where(), PlayersInLine(Names())};
  if (const auto progress = joiner_->MapProgress()) {
    lines.push_back("Fetching " + joiner_->Settings()->map + ": " +
                    std::to_string(progress->first / 1024) + " of " +
                    std::to_string(progress->second / 1024) + " KB");
  }
  if (!mapProblem_.empty()) lines.push_back(mapProblem_);
  return lines;
}
