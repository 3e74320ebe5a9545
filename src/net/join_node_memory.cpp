/*
 * Keeps one node for each directory, host and port in a small text file named by a hash of the
 * three. FormatJoinNode writes the text and ParseJoinNode accepts it back only for the same three,
 * and both saving and recalling pass through that parser. KeepingFor binds the directory and port
 * into the callbacks a join uses. A RuntimeError from the reading or writing itself is caught here
 * and does not reach the callers.
 */
#include "net/join_node_memory.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "config/last_match_file.h"
#include "dos/durable_replace.h"
#include "dos/failure.h"
#include "dos/failure_places.h"
#include "dos/files.h"
#include "net/join_ports.h"
#include "net/stable_hash.h"

namespace {

using namespace failure_place;

// Far more than three lines of a path, an address and a node take.
constexpr std::size_t kMostBytes = 8192;

std::string NodeText(IpxAssignedNode node) {
  return std::to_string(node.address[0]) + "." + std::to_string(node.address[1]) + "." +
         std::to_string(node.address[2]) + "." + std::to_string(node.address[3]) + ":" +
         std::to_string(node.port);
}

std::optional<IpxAssignedNode> ParseNode(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  // The distance from the colon to the end counts the colon too, so ":65535" gives 6 and is the
  // longest allowed. At most five digits reach the loop below, so the sum stays within 99999 and
  // cannot overflow.
  if (colon == std::string_view::npos || colon + 1 == text.size() || text.size() - colon > 6) {
    return std::nullopt;
  }
  in_addr address{};
  if (inet_pton(AF_INET, std::string(text.substr(0, colon)).c_str(), &address) != 1) {
    return std::nullopt;
  }
  long port = 0;
  for (const char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535 || address.s_addr == 0) return std::nullopt;
  IpxAssignedNode node{};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.s_addr);
  std::copy(bytes, bytes + 4, node.address.begin());
  node.port = static_cast<std::uint16_t>(port);
  return node;
}

// The file for the three, in the state folder; none when there is none.
std::optional<std::string> FileFor(const std::string& directory, const std::string& host,
                                   int port) {
  const std::optional<std::string> record = MatchRecordPath();
  if (!record) return std::nullopt;
  // Keeps the trailing slash, so the file name can be appended directly.
  const std::string folder = record->substr(0, record->rfind('/') + 1);
  if (KindOfEntry(folder) != EntryKind::Directory) return std::nullopt;
  // Sixteen hex digits and the closing zero byte.
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016llx",
                static_cast<unsigned long long>(
                    StableHash64(directory + '\n' + host + '\n' + std::to_string(port))));
  return folder + "join-node-" + hex.data();
}

}  // namespace

std::string FormatJoinNode(const std::string& directory, const std::string& host, int port,
                           IpxAssignedNode node) {
  return "directory = " + directory + "\nhost = " + host + ":" + std::to_string(port) +
         "\nnode = " + NodeText(node) + "\n";
}

std::optional<IpxAssignedNode> ParseJoinNode(std::string_view text, const std::string& directory,
                                             const std::string& host, int port) {
  // Comparing the whole head, not just the file name, turns away a file of another key whose hash
  // happens to be the same.
  const std::string head =
      "directory = " + directory + "\nhost = " + host + ":" + std::to_string(port) + "\nnode = ";
  // The head ends in a space, so a text that also ends in a newline is at least one byte longer;
  // the length computed next cannot wrap below zero.
  if (!text.starts_with(head) || !text.ends_with('\n')) return std::nullopt;
  const std::string_view node = text.substr(head.size(), text.size() - head.size() - 1);
  if (node.find('\n') != std::string_view::npos) return std::nullopt;
  return ParseNode(node);
}

std::optional<IpxAssignedNode> RecallJoinNode(const std::string& directory, const std::string& host,
                                              int port) {
  const std::optional<std::string> path = FileFor(directory, host, port);
  if (!path || KindOfEntry(*path) != EntryKind::File) return std::nullopt;
  try {
    DosFile file = OpenPathForReading(*path, kOpenMatchRecord);
    std::string text;
    std::array<char, 1024> buffer{};
    for (std::size_t got;
         (got = ReadBytes(file, buffer.data(), buffer.size(), kReadMatchRecord));) {
      text.append(buffer.data(), got);
      // Checked after each append of up to 1024 bytes, so an oversized file is given up with at
      // most 9216 bytes in memory.
      if (text.size() > kMostBytes) return std::nullopt;
    }
    return ParseJoinNode(text, directory, host, port);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

void RememberJoinNode(const std::string& directory, const std::string& host, int port,
                      IpxAssignedNode node) {
  // The round trip below would not catch this: both sides build the same head, newline included,
  // but the file would no longer have three lines.
  if (directory.find('\n') != std::string::npos) return;
  const std::optional<std::string> path = FileFor(directory, host, port);
  // The node must survive being written and parsed. One with port 0, for example, formats as text
  // but parses to none, and nothing is saved.
  if (!path ||
      ParseJoinNode(FormatJoinNode(directory, host, port, node), directory, host, port) != node) {
    return;
  }
  // A temporary file of this process's own: two players on one machine may
  // join the same host from one directory at once.
  const std::string temp = *path + ".tmp." + std::to_string(getpid());
  const std::string folder = path->substr(0, path->rfind('/') + 1);
  try {
    // Clears what an earlier process with the same id may have left, since the file is to be
    // created exclusively.
    RemoveQuietly(temp);
    DosFile file = CreateExclusive(temp, kCreateMatchRecord);
    const ReplaceSteps steps{kSyncMatchRecord, kCloseMatchRecord, kReplaceMatchRecord,
                             kSyncMatchRecordFolder};
    ReplaceDurably(file, *path, folder, steps, [&] {
      WriteBytes(file, FormatJoinNode(directory, host, port, node), kWriteMatchRecord);
    });
  } catch (const RuntimeError&) {
    RemoveQuietly(temp);
  }
}

JoinKeeping KeepingFor(const std::string& directory, int port) {
  // The captures copy the directory and the port, so the callbacks stay valid after the caller's
  // string is gone.
  return {[=](const std::string& address) { return JoinPorts(directory, address, port); },
          [=](const std::string& address) { return RecallJoinNode(directory, address, port); },
          [=](const std::string& address, IpxAssignedNode node) {
            RememberJoinNode(directory, address, port, node);
          }};
}
