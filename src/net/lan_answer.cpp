/*
 * Answers search queries from a non-blocking UDP socket whenever the program's waits call Serve.
 * Open must succeed first: until then socket_ is -1, and Watch and Serve do nothing. For each
 * valid query Serve asks facts_ for the current state, adds the query's nonce and the object's
 * host id, and sends the result back to the sender.
 */
#include "net/lan_answer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>

std::function<int()> PlayersInHook;

int PlayersInNow() {
  return PlayersInHook ? PlayersInHook() : 1;
}

std::optional<int> LanAnswerPort(int matchPort) {
  // 65535 is refused as well, because the answer needs the port after it: 65534 is the last match
  // port that works.
  if (matchPort < 1 || matchPort >= 65535) return std::nullopt;
  return matchPort + 1;
}

LanAnswerer::LanAnswerer(std::function<LanAnswer()> facts)
    : facts_(std::move(facts)), hostId_(std::random_device{}()) {}

LanAnswerer::~LanAnswerer() {
  if (socket_ >= 0) close(socket_);
}

bool LanAnswerer::Open(int matchPort) {
  const std::optional<int> port = LanAnswerPort(matchPort);
  if (!port) {
    errno = EADDRINUSE;
    return false;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(*port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // close may overwrite errno, and the caller is promised the reason bind failed.
    const int err = errno;
    close(fd);
    errno = err;
    return false;
  }
  socket_ = fd;
  return true;
}

void LanAnswerer::Watch(std::vector<BackgroundWatch>& watches) {
  if (socket_ >= 0) watches.push_back({socket_, false});
}

bool LanAnswerer::Serve(std::int64_t) {
  if (socket_ < 0) return false;
  // A burst of finders is a few dozen datagrams; more waits for the next turn.
  constexpr int kQueriesPerTurn = 64;
  for (int taken = 0; taken < kQueriesPerTurn; ++taken) {
    std::array<std::uint8_t, kLanQueryBytes + 1> buffer{};
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    // Ends the turn on an empty queue and on a receive error alike.
    if (got < 0) break;
    const std::optional<std::uint32_t> nonce =
        ReadLanQuery(std::span(buffer.data(), static_cast<std::size_t>(got)));
    // Port 0 cannot be answered; a query never comes from it.
    if (!nonce || from.sin_port == 0) continue;
    // Asked afresh for each query, and only after the query has passed, so other datagrams never
    // call it.
    LanAnswer answer = facts_();
    answer.nonce = *nonce;
    answer.hostId = hostId_;
    const std::vector<std::uint8_t> bytes = LanAnswerBytes(answer);
    // A lost answer is made up by the finder's next query.
    sendto(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
           length);
  }
  return false;
}
