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
  std::uint16_t placeBase;    // its steps fail at failure_place::RewritePlace(placeBase, step)
};

// Rewrites `file`. Of the replacements the first whose key begins a line
// applies to it.
void RewriteConfigFile(const ConfigFileNames& file, std::span<const LineReplacement> replacements);
