// DOS names: how DOS folds, forms, matches and finds the names of files.
//
// DOS folds only the ASCII letters a to z (dos/dos_letter_case.h); every
// other byte, those above 127 included, is a character of the name as it
// stands. A name is 1 to 8 characters, optionally a dot and 1 to 3 more.
// Names match by the DOS rule: the name part and the extension are compared
// as fields of 8 and 3 characters, a '*' fills the rest of its field with
// '?', and letters compare regardless of case.
//
// A game directory copied from DOS holds DUKE3D.CFG where the program asks
// for duke3d.cfg, so a name is looked up regardless of letter case. The
// look-up tries the name as asked, then in capitals, then in small letters,
// and lists the directory only when none of the three can serve: a listing
// of a directory with many maps costs as much as all the rest of start-up.
//
// DosNameBefore, DosNameKeyOf, IsDosName and MatchesDosPattern state the
// rules one at a time. A listing asks all of them of every entry, so the
// directory search uses ListedDosNameKey, which answers them in one pass;
// the tests hold it to the plain forms.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dos/dos_letter_case.h"

// Of `names`, the one the look-up below would take for `dosName`: the name
// as asked, else in capitals, else in small letters, else the first that is
// the same name to DOS; none when none is. For a list already made (the map
// catalogue), where names that differ only in case may stand side by side.
std::optional<std::string> ChosenDosName(std::string_view dosName,
                                         std::span<const std::string> names);

// Orders names regardless of letter case; names that differ only in case
// (possible here, not on DOS) keep a fixed order by their bytes.
bool DosNameBefore(std::string_view a, std::string_view b);

// The order of DosNameBefore as two numbers, for sorting many 8.3 names: of
// two names of at most 12 characters the one with the smaller key comes
// first; equal keys mean names that differ only in case.
struct DosNameKey {
  std::uint64_t head;  // the first 8 characters in capitals, zero-padded
  std::uint32_t tail;  // the next 4
  auto operator<=>(const DosNameKey&) const = default;
};
DosNameKey DosNameKeyOf(std::string_view name);

// Whether DOS forbids the byte `c` in a name: a control code, a blank, or
// one of " * + , . / : ; < = > ? [ \ ] | (the dot only separates).
bool IsForbiddenInName(unsigned char c);

// Whether `name` is a DOS 8.3 name: 1 to 8 characters, optionally a dot and
// 1 to 3 more, none of them a control code, a blank, a second dot or one of
// the characters DOS forbids in names (" * + , / : ; < = > ? [ \ ] |).
bool IsDosName(std::string_view name);

// The 11-character form "NAME    EXT" of a name or a name pattern, as DOS
// compares them: each field blank-padded, the rest of a field after a '*'
// filled with '?', characters beyond a field's width dropped.
using DosFieldForm = std::array<char, 11>;
DosFieldForm FieldFormOf(std::string_view nameOrPattern);

// Whether the 8.3 `name` matches the name part `pattern` by the DOS rule.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// A name pattern made ready once for a whole listing: its form, with the
// letters in capitals.
struct DosPattern {
  DosFieldForm form;
  bool matchesAny = false;  // every place '?': "*.*", "????????.???"
};
DosPattern DosPatternOf(std::string_view pattern);

// The sort key of `name` when it is an 8.3 name that matches `pattern`,
// nothing otherwise: IsDosName, MatchesDosPattern and DosNameKeyOf in one
// pass over the characters, since a listing asks it of every entry of a
// directory (100,000 maps are 100,000 questions at every start-up). With
// `smallLetters`, the same pass marks there which characters were small
// letters (bit 11 - i for character i), so that the listing can give the
// name back as it stands on the disk.
std::optional<DosNameKey> ListedDosNameKey(std::string_view name, const DosPattern& pattern,
                                           std::uint16_t* smallLetters = nullptr);

// What a looked-up entry is wanted for: a file to open, or a folder to go
// into. Only an entry that can serve counts; a dangling link, a FIFO or a
// folder never stands in for a file.
enum class EntryUse { File, Folder };

// The name of the entry of `directory` (a path ending in a separator; empty
// for the current directory) that matches `dosName` regardless of letter
// case, or none. Of several such entries one that can serve as `use` wins,
// an entry of the kind wanted or a link to one; among those the one named
// exactly `dosName`, then the one in capitals, then the one in small letters,
// then the first listed. When none can serve, the first there in the same
// order, so that using it gives the failure it deserves. A directory that
// cannot be listed holds no such entry but those three forms.
std::optional<std::string> FindEntryIgnoringCase(std::string_view dosName,
                                                 const std::string& directory = {},
                                                 EntryUse use = EntryUse::File);

// The name to use for `dosName`: the matching entry's own name, else `dosName`.
// Where the file system ignores letter case that is the name as asked, when
// an entry of any case is there: StoredPath then gives the stored name.
std::string ResolveDosName(std::string_view dosName);

// `path` (a plain name, or one after a folder) with its last component as
// the directory stores it. A file system that ignores letter case finds
// DUKE3D.CFG under duke3d.cfg, and a rename to that name would change the
// file's name to lower case. One more look-up where case counts; a listing
// of the directory only where it does not, since only a listing shows the
// stored name. A missing entry: `path` as given.
std::string StoredPath(const std::string& path);
