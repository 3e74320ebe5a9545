// Rewriting a configuration file line by line without ever losing it.
//
// The lines the program is concerned with are replaced whole and every other
// line is carried over byte for byte, each ended with carriage return and
// line feed. A Ctrl-Z ends the text, as it does for every DOS reader, but not
// the file: the Ctrl-Z and everything after it are copied as they stand. The
// new contents are written under a temporary name beside the file, flushed
// to the disk, given the file's owner, group and permission bits (and on
// Linux its ACL and user attributes: dos/extended_attributes.h), and
// renamed over the file in one step, so at every instant the file holds
// either its complete old or its complete new contents. On a failure the
// temporary file is removed, the file is left as it was, and the runtime
// error of the failed step is raised.
//
// A file reached through a symbolic link is rewritten where it lies: the
// temporary file goes beside the link's target and is renamed over it, and
// the link stays. A read-only file (no write bit at all, or one this user
// may not write) is refused, as DOS refuses to open it for writing.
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
#include <vector>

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

// The refusals that come before anything is written: a file of the
// temporary name (any letter case) beside the file that would be rewritten,
// at kTempNameInTheWay; a read-only file, with access denied at kOpenOld.
// Called for every file of a launch before the first is rewritten, so that a
// refusal leaves all of them untouched.
void CheckRewritable(const ConfigFileNames& file);

// Rewrites `file`, after the checks of CheckRewritable. Of the replacements
// the first whose key begins a line applies to it.
void RewriteConfigFile(const ConfigFileNames& file, std::span<const LineReplacement> replacements);

// A line the rewrite would replace by a different one.
struct ChangedLine {
  long number;         // from 1
  std::string before;  // its first 255 characters; a longer line says how many bytes follow
  std::string after;
};

struct RewritePreview {
  std::string path;  // the file that would be written: where a link leads
  std::vector<ChangedLine> changes;
};

// What RewriteConfigFile would change: the same checks, the file read at the
// same steps with the same failures, the same replacements; nothing written.
RewritePreview PreviewRewrite(const ConfigFileNames& file,
                              std::span<const LineReplacement> replacements);
