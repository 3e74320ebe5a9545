// The directory search: the DOS find-first and find-next services on this
// file system.
//
// A pattern is a directory part, everything up to its last slash or
// backslash (empty: the current directory), and a name part that may hold
// the DOS wildcards '*' and '?'. The directory is found as DOS finds it,
// regardless of letter case; a drive letter names a drive that does not
// exist here. Names match by the DOS rule: the name part and the extension
// are compared as fields of 8 and 3 characters, a '*' fills the rest of its
// field with '?', and letters compare regardless of case.
//
// Only DOS 8.3 names are found: the launcher is a DOS program, and a longer
// name would reach it cut to a name that does not exist. The matches come in
// ascending order of their names compared regardless of letter case (DOS
// gives directory order, which here would be arbitrary). Entries of every
// kind are found: this platform has no hidden or system attribute, and a
// subdirectory is found when the attribute mask asks for directories.
//
// One search runs at a time, as programs use the DOS one: FindFirst starts a
// new search and FindNext continues the last one started.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/failure.h"

// The bits of a directory entry's attribute and of a search's attribute mask.
namespace file_attribute {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kAll = 0x3F;
}  // namespace file_attribute

// What a search fills in for each match, as the DOS find-file record holds
// it: the entry's attribute (directory or archive here) and its name
// followed by a zero. Like DOS, a find writes the name and its zero only, so
// behind the zero stand the characters of a longer name found before.
struct FindFileRecord {
  std::uint8_t attribute = 0;
  std::array<char, 13> name{};
};

// Starts a search for the zero-terminated `pattern`: 0 with the first match
// in `record`, or the DOS error code: path not found (3) or access denied
// (5) when the directory cannot be listed, path not found also when its name
// holds a blank or a character DOS forbids in names, no more files (18) when
// nothing matches. Subdirectories are found only when `attributeMask` holds the
// directory bit. The search sees the directory as it is now.
int FindFirst(const char* pattern, std::uint8_t attributeMask, FindFileRecord& record);

// The next match of the search: 0 with it in `record`, or 18 when the search
// has ended (also when none was started).
int FindNext(FindFileRecord& record);

// Ends the search and gives back what it holds (FindNext does so at the end).
void EndDirectorySearch();

// The directory that `part` (names separated by slashes or backslashes)
// names, as the search finds it: each name as its entry stands on disk,
// matched regardless of letter case, and followed by a slash. "MAPS\Dm"
// gives "maps/dm/" when those are on disk; a name with no entry stays as it
// is written, a leading separator stays as "/". Empty for the current
// directory.
std::string DirectoryAsNamedOnDisk(std::string_view part);
