/*
 * Holds the state of each lobby connection and turns received bytes and elapsed time into queued
 * bytes and peers to close. Received cuts the bytes into messages and hands them to Take, whose
 * replies Queue appends to the connection's `out`; the caller writes what Pending shows and
 * confirms it with Sent. Drop and Closed both erase the connection, but only Drop lists the peer
 * for TakeClosing. Since erasing destroys the Connection, a reference to one must not be used
 * after a call that may drop it.
 */
#include "net/lobby_host.h"

#include "dos/trace_log.h"

#include <algorithm>
#include <utility>

namespace {

const char* FaultWords(LobbyFrameReader::Fault fault) {
  return fault == LobbyFrameReader::Fault::Oversized ? "a message over the length limit"
                                                     : "a message that is not the lobby's";
}

constexpr std::size_t kReportLines = 20;

}  // namespace

std::string PlayersInLine(const std::vector<std::string>& names) {
  std::string line =
      std::to_string(names.size()) + (names.size() == 1 ? " player in: " : " players in: ");
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line += ", ";
    line += names[i].empty() ? "(no name)" : names[i];
  }
  return line;
}

bool LobbyHost::Accept(std::int64_t now, LobbyPeer peer, std::string address) {
  if (connections_.size() >= kLobbyConnectionLimit) {
    TraceLog("lobby: refused %s: %zu connections already", address.c_str(), connections_.size());
    ++refused_;
    return false;
  }
  TraceLog("lobby: accepted %s", address.c_str());
  // With nobody connected the old keep-alive time may be long past, so the first connection starts
  // it afresh.
  if (connections_.empty()) nextKeepAlive_ = now + kLobbyKeepAliveMs;
  Connection& connection = connections_[peer];
  connection.address = std::move(address);
  connection.lastHeard = now;
  connection.lastSent = now;
  connection.floodWindow = now;
  if (matchSet_) Queue(connection, match_.settings);
  Queue(connection, Roster());
  return true;
}

void LobbyHost::Queue(Connection& connection, const LobbyMessage& message) {
  // Chunks and keep-alives would bury the rest.
  if (TraceOn() && !std::holds_alternative<LobbyMapChunk>(message) &&
      !std::holds_alternative<LobbyKeepAlive>(message)) {
    TraceLog("lobby: to %s: %s", connection.address.c_str(), DescribeLobbyMessage(message).c_str());
  }
  const std::vector<std::uint8_t> frame = EncodeLobbyMessage(message);
  connection.out.insert(connection.out.end(), frame.begin(), frame.end());
}

void LobbyHost::Received(std::int64_t now, LobbyPeer peer, std::span<const std::uint8_t> bytes) {
  const auto found = connections_.find(peer);
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  // Any byte counts as a sign of life, even part of a message, which is why an unfinished message
  // has a time limit of its own.
  connection.lastHeard = now;
  connection.reader.Feed(bytes);
  while (std::optional<LobbyMessage> message = connection.reader.Next()) {
    if (now - connection.floodWindow >= 1000) {
      connection.floodWindow = now;
      connection.floodCount = 0;
    }
    // Keep-alives count too. The 50th message in a window is served and the 51st drops the peer; a
    // window starts over at the first message 1000 ms or more after it began.
    if (++connection.floodCount > kLobbyFloodMessages) {
      Drop(peer, "more than " + std::to_string(kLobbyFloodMessages) + " messages in a second");
      return;
    }
    if (TraceOn() && !std::holds_alternative<LobbyKeepAlive>(*message)) {
      TraceLog("lobby: from %s: %s", connection.address.c_str(),
               DescribeLobbyMessage(*message).c_str());
    }
    Take(now, peer, connection, *message);
    // Take may have dropped the peer, and `connection` then refers to an erased entry.
    if (!connections_.contains(peer)) return;
  }
  if (connection.reader.fault() != LobbyFrameReader::Fault::None) {
    Drop(peer, FaultWords(connection.reader.fault()));
    return;
  }
  if (!connection.reader.Partial()) {
    connection.frameSince = -1;
  } else if (connection.frameSince < 0) {
    // Set once and not renewed by later bytes, so a peer that trickles a message in cannot put off
    // the limit Tick applies.
    connection.frameSince = now;
  }
}

void LobbyHost::Take(std::int64_t now, LobbyPeer peer, Connection& connection,
                     const LobbyMessage& message) {
  (void)now;
  if (const auto* hello = std::get_if<LobbyHello>(&message)) {
    // The place in the order is given at the first hello only; a later one, with a new name or map
    // state, keeps it.
    if (!connection.hello) connection.joined = nextJoin_++;
    const bool changed = connection.hello != *hello;
    connection.hello = *hello;
    if (changed) {
      rosterChanged_ = true;
      SendRosterToAll();
    }
  } else if (const auto* request = std::get_if<LobbyMapRequest>(&message)) {
    // Ignored and not counted while an earlier map is still going out. Otherwise each request
    // counts, even one answered with LobbyMapUnavailable, and the ninth drops the peer.
    if (connection.sendingMap) return;
    if (++connection.mapsSent > kLobbyMapsPerConnection) {
      Drop(peer, "asked for the map over " + std::to_string(kLobbyMapsPerConnection) + " times");
      return;
    }
    QueueMap(connection, request->sha);
  } else if (!std::holds_alternative<LobbyKeepAlive>(message)) {
    Drop(peer, "a message only the host sends");
  }
}

void LobbyHost::QueueMap(Connection& connection, const Sha256Digest& sha) {
  const auto& map = match_.map;
  // The hash must be that of the map now chosen: a request sent just before the host picked
  // another is answered as unavailable, not with the wrong bytes.
  if (!map || match_.settings.map.empty() || match_.settings.mapSha != sha) {
    Queue(connection, LobbyMapUnavailable{sha});
    return;
  }
  const auto total = static_cast<std::uint32_t>(map->size());
  for (std::size_t at = 0; at < map->size(); at += kMapChunkBytes) {
    LobbyMapChunk chunk;
    chunk.sha = sha;
    chunk.offset = static_cast<std::uint32_t>(at);
    chunk.total = total;
    const std::size_t size = std::min(kMapChunkBytes, map->size() - at);
    chunk.bytes.assign(map->begin() + static_cast<std::ptrdiff_t>(at),
                       map->begin() + static_cast<std::ptrdiff_t>(at + size));
    Queue(connection, chunk);
  }
  connection.sendingMap = true;
  // Counts everything up to the map's last byte, with what was queued before it: 100 bytes waiting
  // and 5000 of map frames make 5100. Later messages go behind this mark and do not move it.
  connection.mapQueuedTo = connection.out.size();
}

void LobbyHost::Drop(LobbyPeer peer, const std::string& why) {
  const auto found = connections_.find(peer);
  if (found == connections_.end()) return;
  std::string who = found->second.address;
  if (found->second.hello) who += " (" + found->second.hello->name + ")";
  // A peer that comes back again and again fills no screen with its lines.
  TraceLog("lobby: dropped %s: %s", who.c_str(), why.c_str());
  if (report_.size() < kReportLines) {
    report_.push_back("lobby: dropped " + who + ": " + why);
  } else {
    ++unreported_;
  }
  const bool onRoster = found->second.hello.has_value();
  // Erased before the roster is built, so the others get one without this peer. `who` was copied
  // first because the address goes with the entry.
  connections_.erase(found);
  closing_.push_back(peer);
  if (onRoster) {
    rosterChanged_ = true;
    SendRosterToAll();
  }
}

void LobbyHost::Closed(LobbyPeer peer) {
  const auto found = connections_.find(peer);
  if (found == connections_.end()) return;
  TraceLog("lobby: %s closed its connection", found->second.address.c_str());
  const bool onRoster = found->second.hello.has_value();
  connections_.erase(found);
  if (onRoster) {
    rosterChanged_ = true;
    SendRosterToAll();
  }
}

void LobbyHost::SetMatch(const LobbyMatch& match) {
  // Comparing the settings is enough to notice another map, as its hash and size are among them.
  // Only settings go out here; the bytes wait for a LobbyMapRequest.
  if (matchSet_ && match.settings == match_.settings) return;
  match_ = match;
  matchSet_ = true;
  for (auto& [peer, connection] : connections_) Queue(connection, match_.settings);
}

void LobbyHost::SendRosterToAll() {
  const LobbyRoster roster = Roster();
  for (auto& [peer, connection] : connections_) Queue(connection, roster);
}

void LobbyHost::Tick(std::int64_t now) {
  // Gathered first and dropped after the loops, since Drop erases from the map being walked.
  std::vector<std::pair<LobbyPeer, std::string>> drops;
  for (auto& [peer, connection] : connections_) {
    if (now - connection.lastHeard >= kLobbySilenceMs) {
      drops.emplace_back(peer, "silent for " + std::to_string(kLobbySilenceMs / 1000) + " s");
    } else if (connection.frameSince >= 0 && now - connection.frameSince > kLobbySlowFrameMs) {
      drops.emplace_back(
          peer, "one message took over " + std::to_string(kLobbySlowFrameMs / 1000) + " s");
    } else if (connection.out.size() > kLobbyUnreadLimit) {
      drops.emplace_back(peer, "does not read what it is sent");
    }
  }
  if (now >= nextKeepAlive_) {
    for (auto& [peer, connection] : connections_) {
      // Bytes already waiting will show the peer a live host, and a peer that does not read
      // gathers no pile of keep-alives.
      if (connection.out.empty()) Queue(connection, LobbyKeepAlive{});
    }
    nextKeepAlive_ = now + kLobbyKeepAliveMs;
  }
  for (const auto& [peer, why] : drops) Drop(peer, why);
}

// A view into `out`, valid only until something is queued, sent or erased for this peer.
std::span<const std::uint8_t> LobbyHost::Pending(LobbyPeer peer) const {
  const auto found = connections_.find(peer);
  if (found == connections_.end()) return {};
  return found->second.out;
}

void LobbyHost::Sent(std::int64_t now, LobbyPeer peer, std::size_t bytes) {
  const auto found = connections_.find(peer);
  if (found == connections_.end() || bytes == 0) return;
  Connection& connection = found->second;
  bytes = std::min(bytes, connection.out.size());
  connection.out.erase(connection.out.begin(),
                       connection.out.begin() + static_cast<std::ptrdiff_t>(bytes));
  connection.lastSent = now;
  if (connection.sendingMap) {
    // From 5100, sending 4096 leaves 1004; once that is gone the mark is 0 and the peer may ask
    // for a map again.
    connection.mapQueuedTo -= std::min(connection.mapQueuedTo, bytes);
    connection.sendingMap = connection.mapQueuedTo > 0;
  }
}

std::vector<LobbyPeer> LobbyHost::TakeClosing() {
  return std::exchange(closing_, {});
}

std::optional<std::int64_t> LobbyHost::NextDue() const {
  std::optional<std::int64_t> due;
  auto sooner = [&](std::int64_t at) { due = due ? std::min(*due, at) : at; };
  for (const auto& [peer, connection] : connections_) {
    sooner(connection.lastHeard + kLobbySilenceMs);
    // One more because Tick drops only past the limit: at exactly 10000 ms it would find nothing
    // to do and be due again at once.
    if (connection.frameSince >= 0) sooner(connection.frameSince + kLobbySlowFrameMs + 1);
  }
  if (!connections_.empty()) sooner(nextKeepAlive_);
  return due;
}

std::size_t LobbyHost::RosterSize() const {
  return static_cast<std::size_t>(
      std::count_if(connections_.begin(), connections_.end(),
                    [](const auto& c) { return c.second.hello.has_value(); }));
}

LobbyRoster LobbyHost::Roster() const {
  std::vector<const Connection*> joined;
  for (const auto& [peer, connection] : connections_) {
    if (connection.hello) joined.push_back(&connection);
  }
  // The map runs in order of peer number, which need not be the order of the hellos.
  std::sort(joined.begin(), joined.end(),
            [](const Connection* a, const Connection* b) { return a->joined < b->joined; });
  LobbyRoster roster;
  for (const Connection* connection : joined) {
    roster.players.push_back(
        {connection->hello->name, connection->address, connection->hello->hasMap});
  }
  return roster;
}

bool LobbyHost::TakeRosterChanged() {
  return std::exchange(rosterChanged_, false);
}

// Reads without clearing, so it can be asked more than once. Past 20 dropped peers only the count
// grows: 23 drops give 20 lines and one for 3 more connections.
std::vector<std::string> LobbyHost::Report() const {
  std::vector<std::string> lines = report_;
  if (unreported_ > 0) {
    lines.push_back("lobby: dropped " + std::to_string(unreported_) + " more connections");
  }
  if (refused_ > 0) {
    lines.push_back("lobby: refused " + std::to_string(refused_) +
                    " connections over the limit of " + std::to_string(kLobbyConnectionLimit));
  }
  return lines;
}
