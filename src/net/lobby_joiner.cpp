/*
 * Holds a joiner's end of the lobby exchange without touching a socket or a clock. Received bytes
 * pass through the frame reader, and each whole message updates the settings, the roster or the
 * map being fetched; replies gather in one outgoing buffer that the caller reads through Pending
 * and shortens through Sent. The Take calls hand a result over once and clear it. Once a reason
 * for loss is set, later bytes and ticks are ignored, so each new connection needs a fresh object,
 * opened with Connected.
 */
#include "net/lobby_joiner.h"

#include <algorithm>
#include <utility>

#include "maps/map_facts.h"

void LobbyJoiner::Connected(std::int64_t now, const LobbyHello& hello) {
  // Silence and keep-alives are counted from the connection, not from 0, or the first Tick could
  // report a silent host.
  lastHeard_ = now;
  lastSent_ = now;
  hello_ = hello;
  Queue(hello);
}

void LobbyJoiner::Queue(const LobbyMessage& message) {
  const std::vector<std::uint8_t> frame = EncodeLobbyMessage(message);
  out_.insert(out_.end(), frame.begin(), frame.end());
}

void LobbyJoiner::SetHello(const LobbyHello& hello) {
  if (hello_ == hello) return;
  hello_ = hello;
  Queue(hello);
}

void LobbyJoiner::Lose(std::string why) {
  // The first reason stands; a later one does not replace it.
  if (lost_.empty()) lost_ = std::move(why);
}

void LobbyJoiner::Received(std::int64_t now, std::span<const std::uint8_t> bytes) {
  if (!lost_.empty()) return;
  lastHeard_ = now;
  reader_.Feed(bytes);
  while (std::optional<LobbyMessage> message = reader_.Next()) {
    if (auto* settings = std::get_if<LobbySettings>(&*message)) {
      if (settings_ != *settings) changed_ = true;
      // Another map: what was coming of the old one is of no use.
      if (settings_ && wanted_ && settings->mapSha != *wanted_) {
        wanted_.reset();
        received_.clear();
      }
      settings_ = std::move(*settings);
    } else if (auto* roster = std::get_if<LobbyRoster>(&*message)) {
      if (roster_ != *roster) changed_ = true;
      roster_ = std::move(*roster);
    } else if (const auto* chunk = std::get_if<LobbyMapChunk>(&*message)) {
      TakeChunk(*chunk);
    } else if (const auto* none = std::get_if<LobbyMapUnavailable>(&*message)) {
      if (wanted_ && none->sha == *wanted_) {
        wanted_.reset();
        received_.clear();
        refused_ = true;
      }
    } else if (std::holds_alternative<LobbyKeepAlive>(*message)) {
      // Bytes already waiting to go serve as the answer, so a keep-alive is added just when there
      // are none.
      if (out_.empty()) Queue(LobbyKeepAlive{});  // the answer the host counts on
    } else {
      Lose("the host sent a message only a joiner sends");
    }
    if (!lost_.empty()) return;
  }
  // Next gives nothing both for an unfinished frame and for a fault, so the fault is asked for
  // after the loop.
  if (reader_.fault() != LobbyFrameReader::Fault::None) {
    Lose("the host sent what is not the lobby's");
  }
}

void LobbyJoiner::RequestMap() {
  if (!settings_ || settings_->map.empty() || wanted_) return;
  // No more than the map reader itself reads: the largest board the engine loads.
  if (settings_->mapBytes == 0 || settings_->mapBytes > map_limit::kLargestMapBytes) {
    refused_ = true;
    return;
  }
  wanted_ = settings_->mapSha;
  wantedName_ = settings_->map;
  wantedBytes_ = settings_->mapBytes;
  received_.clear();
  Queue(LobbyMapRequest{*wanted_});
}

void LobbyJoiner::TakeChunk(const LobbyMapChunk& chunk) {
  if (!wanted_ || chunk.sha != *wanted_) return;  // an old map's, still on its way
  // Chunks must come in order without gaps: with 3000 bytes received, the next offset must be
  // 3000. ParseChunk has already bounded offset plus length by the total, so received_ cannot grow
  // past wantedBytes_.
  if (chunk.total != wantedBytes_ || chunk.offset != received_.size()) {
    wanted_.reset();
    received_.clear();
    refused_ = true;
    return;
  }
  received_.insert(received_.end(), chunk.bytes.begin(), chunk.bytes.end());
  if (received_.size() < wantedBytes_) return;
  const bool whole = Sha256Of(received_) == *wanted_;
  if (whole) {
    arrived_ = LobbyMapArrival{wantedName_, std::move(received_)};
  } else {
    refused_ = true;
  }
  wanted_.reset();
  received_.clear();
}

void LobbyJoiner::Tick(std::int64_t now) {
  if (!lost_.empty()) return;
  if (now - lastHeard_ >= kLobbySilenceMs) {
    Lose("the host was silent for " + std::to_string(kLobbySilenceMs / 1000) + " s");
  } else if (out_.empty() && now - lastSent_ >= kLobbyJoinerKeepAliveMs) {
    Queue(LobbyKeepAlive{});
  }
}

void LobbyJoiner::Sent(std::int64_t now, std::size_t bytes) {
  // After a short write the unsent rest stays at the front of the buffer for the next turn.
  bytes = std::min(bytes, out_.size());
  if (bytes == 0) return;
  out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(bytes));
  lastSent_ = now;
}

std::optional<std::int64_t> LobbyJoiner::NextDue() const {
  if (!lost_.empty()) return std::nullopt;
  std::int64_t due = lastHeard_ + kLobbySilenceMs;
  if (out_.empty()) due = std::min(due, lastSent_ + kLobbyJoinerKeepAliveMs);
  return due;
}

bool LobbyJoiner::TakeChanged() {
  return std::exchange(changed_, false);
}

std::optional<LobbyMapArrival> LobbyJoiner::TakeMap() {
  return std::exchange(arrived_, std::nullopt);
}

bool LobbyJoiner::TakeMapRefused() {
  return std::exchange(refused_, false);
}

std::optional<std::pair<std::size_t, std::size_t>> LobbyJoiner::MapProgress() const {
  if (!wanted_) return std::nullopt;
  return std::make_pair(received_.size(), wantedBytes_);
}
