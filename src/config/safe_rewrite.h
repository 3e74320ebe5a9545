// Rewriting a configuration file line by line without ever losing it.
//
// The lines the program is concerned with are replaced whole and every other
// line is carried over byte for byte, each ended with carriage return and
// line feed; a Ctrl-Z ends the input and is not copied. The new contents are
// written under a temporary name beside the file, flushed to the disk and
// renamed over the file in one step, so at every instant the file holds
// either its complete old or its complete new contents. On a failure the
// temporary file is removed, the file is left as it was, and the runtime
// error of the failed step is raised.
//
// A line is matched on its first 255 characters, by its beginning alone,
// with letter case distinguished; a longer line is carried over whole. The
// copy reads and writes in pieces, so its memory does not grow with the
// file or with its longest line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A line that begins with `key` is replaced by `line`.
struct LineReplacement {
  std::string key;
  std::string line;
};

struct ConfigFileNames {
  std::string_view name;      // the file, matched regardless of letter case
  std::string_view tempName;  // its temporary name during the rewrite
  std::uint16_t placeBase;    // added to each step's offset in the failure place
};

// The steps of a rewrite in their order; each failing step raises its runtime
// error at 0003:(placeBase + step).
enum RewriteStep : std::uint16_t {
  kTempNameInTheWay = 0x10,  // a file of the temporary name is there already
  kOpenOld = 0x20,
  kCreateTemp = 0x30,
  kReadOld = 0x40,
  kWriteTemp = 0x50,
  kSetPermissions = 0x60,  // the new file gets the old one's permission bits
  kCloseOld = 0x70,
  kSyncTemp = 0x80,
  kCloseTemp = 0x90,
  kReplaceOld = 0xA0,     // the rename of the new file over the old one
  kSyncDirectory = 0xB0,  // after the rename: the file already holds the new contents
};

inline constexpr std::uint16_t kRewriteSegment = 0x0003;

// Rewrites `file`. Of the replacements the first whose key begins a line
// applies to it.
void RewriteConfigFile(const ConfigFileNames& file, std::span<const LineReplacement> replacements);
