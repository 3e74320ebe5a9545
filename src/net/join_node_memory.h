// The node DOSBox's server gave a joining player, remembered per game
// directory and the host's address and port, so that the next join names it
// as its source and is a reconnect of the same slot wherever the player
// stands (behind address translation the node is the router's, which the
// player cannot know; net/ipx_join_decisions.h).
//
// Each pair is a small file of its own in the state folder beside the
// last-match record (config/last_match_file.h): join-node-<hash>, the hash
// of the directory, the address and the port. A file is replaced whole by a
// rename, so two writers never leave half of one, and a reader that finds
// it damaged, or written for another pair, takes nothing from it. Like the
// record it is a convenience: a failure to read or write it is silent, and
// the join goes on as without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/ipx_join.h"
#include "net/ipx_registration.h"

// The file's text for `directory`, `host` (dotted) and `port`: three lines,
// "directory = ...", "host = A.B.C.D:PORT", "node = A.B.C.D:PORT".
std::string FormatJoinNode(const std::string& directory, const std::string& host, int port,
                           IpxAssignedNode node);

// The node in `text` when it is exactly that for these three; none for
// anything else.
std::optional<IpxAssignedNode> ParseJoinNode(std::string_view text, const std::string& directory,
                                             const std::string& host, int port);

// Reads and writes the file for the three; none, or nothing written, when
// there is no state folder yet or it cannot be read or written.
std::optional<IpxAssignedNode> RecallJoinNode(const std::string& directory, const std::string& host,
                                              int port);
void RememberJoinNode(const std::string& directory, const std::string& host, int port,
                      IpxAssignedNode node);

// What a join from `directory` to a host's `port` keeps: the ports of
// net/join_ports.h and the node in the file above.
JoinKeeping KeepingFor(const std::string& directory, int port);
