// The record of the last match launched from each game directory, a file
// of this system beside the two the DOS program writes:
// $XDG_STATE_HOME/fstarter/last-match, or ~/.local/state/fstarter/last-match
// when XDG_STATE_HOME is not an absolute path (the XDG rule: a relative one
// is ignored). Its text is match/match_record.h's.
//
// The record is a convenience: nothing about it ever ends the program or
// stops a launch. What goes wrong is one line for standard error, and the
// program goes on as without it.
//
// Two players on one machine may press F10 together, so a writer holds an
// fcntl lock on last-match.lock beside the file while it reads the old
// record and replaces it. The replacement is the configuration files'
// (dos/durable_replace.h): a kill or a power cut during it leaves the old
// record or the new one, whole. Readers take no lock: the rename is atomic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "match/match_record.h"

// A record larger than this is not one this program wrote (100 directories
// of long paths take less than half of it), and is not read.
inline constexpr std::size_t kMostMatchRecordBytes = 1 << 20;

// The record's path; none when neither XDG_STATE_HOME nor HOME is an
// absolute path.
std::optional<std::string> MatchRecordPath();

// The match last launched from the current directory, or, when there is
// none to be had, the line that says why (a missing, unreadable, damaged or
// oversized record, no section for this directory).
struct LastMatchLookup {
  std::optional<RecordedMatch> match;
  std::string problem;
};
LastMatchLookup ReadLastMatch();

// Records `match` and `network` as the current directory's last match,
// under the lock, keeping at most kMostRecordedDirectories directories; a
// record that cannot be read is replaced. Returns "", or the one warning
// line (with its newline) when the match could not be recorded.
std::string RecordLastMatch(const MatchValues& match, const NetworkSettingsRecord& network);
