// The text of the record of the last match launched from each game
// directory (config/last_match_file.h keeps it on disk): one section per
// directory, the newest first, each the directory's real path in brackets
// and then one "key = value" line per setting:
//
//   # fstarter: the last match launched from each game directory
//   [/home/ann/duke3d]
//   players = 8
//   episode = 1
//   ...
//   map = CTF.MAP
//   network = join
//   host = 192.168.1.20
//   port = 21213
//   wait = 60
//
// The keys are the options' names and the values their texts, read by the
// options' own rules (match/match_values.h, match/network_settings.h): the
// file is outside input, which anyone could have written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/match_values.h"
#include "match/network_settings.h"

// The most directories a record keeps; a new one drops the oldest.
inline constexpr std::size_t kMostRecordedDirectories = 100;

struct RecordedMatch {
  std::string directory;  // the real path; no newline in it
  MatchValues match;
  NetworkSettingsRecord network;  // role None: the match was not a network match
  bool operator==(const RecordedMatch& other) const {
    return directory == other.directory && match == other.match &&
           network.role == other.network.role && network.host == other.network.host &&
           network.port == other.network.port && network.waitSeconds == other.network.waitSeconds;
  }
};

// The record's sections, the newest first. A section that is not one
// FormatMatchRecord writes (a line in it that is no key or comment, an
// unknown or repeated key, a missing one, a value its option refuses, by
// the option reader's rules for `root` too: hosting below port 1024; no
// directory name, or one an earlier section has) is left out, and its
// directory added to `damaged` when given; so are the sections beyond
// kMostRecordedDirectories. None only when the text is no record at all:
// a line before the first section that is neither blank nor a comment.
std::optional<std::vector<RecordedMatch>> ParseMatchRecord(
    std::string_view text, bool root = false, std::vector<std::string>* damaged = nullptr);

// The text of the sections, in their order.
std::string FormatMatchRecord(const std::vector<RecordedMatch>& matches);

// `matches` with `latest` first, its directory's older section dropped,
// and no more than kMostRecordedDirectories kept.
std::vector<RecordedMatch> WithLatestMatch(std::vector<RecordedMatch> matches,
                                           RecordedMatch latest);
