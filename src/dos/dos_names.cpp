#include "dos/dos_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "dos/entry_lookup.h"
#include "dos/folder_listing.h"
#include "dos/path_parts.h"

std::optional<std::string> ChosenDosName(std::string_view dosName,
                                         std::span<const std::string> names) {
  for (std::string form : {std::string(dosName), DosUpperCased(dosName), DosLowerCased(dosName)}) {
    if (std::find(names.begin(), names.end(), form) != names.end()) return form;
  }
  const auto same = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
    return SameDosName(name, dosName);
  });
  if (same == names.end()) return std::nullopt;
  return *same;
}

bool DosNameBefore(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto ca = static_cast<unsigned char>(DosUpper(a[i]));
    const auto cb = static_cast<unsigned char>(DosUpper(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

namespace {

using KeyBytes = std::array<unsigned char, 12>;

// Big-endian packing: comparing the numbers compares the capitals byte by
// byte, unsigned, and the zero padding puts a name before its extensions.
DosNameKey PackedKey(const KeyBytes& bytes) {
  DosNameKey key{0, 0};
  for (std::size_t i = 0; i < 8; ++i) key.head = key.head << 8 | bytes[i];
  for (std::size_t i = 8; i < 12; ++i) key.tail = key.tail << 8 | bytes[i];
  return key;
}

}  // namespace

DosNameKey DosNameKeyOf(std::string_view name) {
  KeyBytes bytes{};
  const std::size_t length = std::min<std::size_t>(name.size(), bytes.size());
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<unsigned char>(DosUpper(name[i]));
  }
  return PackedKey(bytes);
}
namespace {

// A table, since the directory search asks for every byte of every name it
// lists (100,000 maps are a million questions).
constexpr std::array<bool, 256> kForbiddenInName = [] {
  std::array<bool, 256> forbidden{};
  for (int c = 0; c <= ' '; ++c) forbidden[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("\"*+,./:;<=>?[\\]|")) {
    forbidden[static_cast<unsigned char>(c)] = true;
  }
  return forbidden;
}();

}  // namespace

bool IsForbiddenInName(unsigned char c) {
  return kForbiddenInName[c];
}

bool IsDosName(std::string_view name) {
  static const DosPattern kAnyName = DosPatternOf("*.*");
  return ListedDosNameKey(name, kAnyName).has_value();
}

namespace {

// One field of the DOS name form: `width` characters, blank-padded; a '*'
// fills the rest with '?', and characters beyond the width are dropped.
void ExpandField(std::string_view text, std::size_t width, char* field) {
  std::size_t i = 0;
  for (; i < width && i < text.size(); ++i) {
    if (text[i] == '*') break;
    field[i] = text[i];
  }
  const char fill = (i < width && i < text.size()) ? '?' : ' ';
  for (; i < width; ++i) field[i] = fill;
}

}  // namespace

DosFieldForm FieldFormOf(std::string_view nameOrPattern) {
  DosFieldForm form{};
  const auto dot = nameOrPattern.find('.');
  ExpandField(nameOrPattern.substr(0, dot), 8, form.data());
  ExpandField(dot == std::string_view::npos ? std::string_view{} : nameOrPattern.substr(dot + 1), 3,
              form.data() + 8);
  return form;
}

namespace {

// One field of a name against the same field of a pattern, the name's field
// made as ExpandField makes it (a '*' in the name fills the rest with '?').
bool FieldMatches(std::string_view text, const char* pattern, std::size_t width) {
  bool starred = false;
  for (std::size_t i = 0; i < width; ++i) {
    char c = ' ';
    if (starred) {
      c = '?';
    } else if (i < text.size()) {
      c = text[i];
      if (c == '*') {
        starred = true;
        c = '?';
      }
    }
    if (pattern[i] != '?' && DosUpper(pattern[i]) != DosUpper(c)) return false;
  }
  return true;
}

}  // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  const DosFieldForm form = FieldFormOf(pattern);
  const auto dot = name.find('.');
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  return FieldMatches(name.substr(0, dot), form.data(), 8) &&
         FieldMatches(extension, form.data() + 8, 3);
}

DosPattern DosPatternOf(std::string_view pattern) {
  DosPattern ready{FieldFormOf(pattern)};
  for (char& c : ready.form) c = DosUpper(c);
  ready.matchesAny =
      std::all_of(ready.form.begin(), ready.form.end(), [](char c) { return c == '?'; });
  return ready;
}

namespace {

// Every byte of a listed name in one look: its capital, the dot as itself,
// or 0 where a DOS name takes no such character.
constexpr std::array<unsigned char, 256> kListedByte = [] {
  std::array<unsigned char, 256> listed{};
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '.') {
      listed[byte] = byte;
    } else if (!kForbiddenInName[byte]) {
      listed[byte] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : byte;
    }
  }
  return listed;
}();

// One field of the name form against the pattern's: the name's characters,
// then blanks to the field's width.
bool FieldFits(const unsigned char* text, std::size_t length, const char* pattern,
               std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char c = i < length ? static_cast<char>(text[i]) : ' ';
    if (pattern[i] != '?' && pattern[i] != c) return false;
  }
  return true;
}

}  // namespace

std::optional<DosNameKey> ListedDosNameKey(std::string_view name, const DosPattern& pattern,
                                           std::uint16_t* smallLetters) {
  const std::size_t length = name.size();
  if (length == 0 || length > 12) return std::nullopt;
  KeyBytes bytes{};
  std::size_t dot = std::string_view::npos;
  std::uint16_t small = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const unsigned char c = kListedByte[byte];
    if (c == 0) return std::nullopt;
    if (c != byte) small |= static_cast<std::uint16_t>(1u << (11 - i));
    if (c == '.') {
      if (dot != std::string_view::npos) return std::nullopt;  // a second dot
      dot = i;
    }
    bytes[i] = c;
  }
  const std::size_t base = dot == std::string_view::npos ? length : dot;
  const std::size_t extension = dot == std::string_view::npos ? 0 : length - dot - 1;
  if (base == 0 || base > 8 || extension > 3) return std::nullopt;
  if (dot != std::string_view::npos && extension == 0) return std::nullopt;
  if (!pattern.matchesAny &&
      (!FieldFits(bytes.data(), base, pattern.form.data(), 8) ||
       !FieldFits(bytes.data() + base + 1, extension, pattern.form.data() + 8, 3))) {
    return std::nullopt;
  }
  if (smallLetters != nullptr) *smallLetters = small;
  return PackedKey(bytes);
}

namespace {

bool EntryExists(const std::string& path) {
  struct stat info {};
  return LookUpEntry(path, info, false) == 0;
}

// Following links: a link serves as what it leads to.
bool CanServe(const std::string& path, EntryUse use) {
  struct stat info {};
  if (LookUpEntry(path, info, true) != 0) return false;
  return use == EntryUse::Folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// The first listed entry of that name that can serve, else the first listed
// one of that name.
std::optional<std::string> ListedIgnoringCase(std::string_view dosName,
                                              const std::string& directory, EntryUse use) {
  std::optional<std::string> first;
  std::optional<std::string> serving;
  ListFolder(directory, [&](std::string_view name) {
    if (!SameDosName(name, dosName)) return true;
    if (!first) first = name;
    if (!CanServe(directory + std::string(name), use)) return true;
    serving = name;
    return false;
  });
  return serving ? serving : first;
}

}  // namespace

std::optional<std::string> FindEntryIgnoringCase(std::string_view dosName,
                                                 const std::string& directory, EntryUse use) {
  if (dosName.empty()) return std::nullopt;
  // The forms a name copied from DOS or typed here most often has; each is
  // one look-up, where a listing reads every entry of the directory.
  std::optional<std::string> firstThere;
  for (std::string form : {std::string(dosName), DosUpperCased(dosName), DosLowerCased(dosName)}) {
    if (!EntryExists(directory + form)) continue;
    if (CanServe(directory + form, use)) return form;
    if (!firstThere) firstThere = form;
  }
  // Only an entry that can serve may displace one of the three forms.
  auto listed = ListedIgnoringCase(dosName, directory, use);
  if (firstThere && !(listed && CanServe(directory + *listed, use))) return firstThere;
  return listed;
}

std::string ResolveDosName(std::string_view dosName) {
  auto found = FindEntryIgnoringCase(dosName);
  return found ? *found : std::string(dosName);
}

namespace {

std::string WithCaseSwapped(std::string_view text) {
  std::string swapped(text);
  for (char& c : swapped) c = DosUpper(c) != c ? DosUpper(c) : DosLower(c);
  return swapped;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the directory may hold `name`'s entry under another case. macOS
// says so for each volume; elsewhere (FAT, exFAT, ext4's case-folding
// folders) the name in the other case leading to the same entry does. A
// second hard link of that name leads there too: the listing tells them apart.
bool MayIgnoreCase(const std::string& folder, const std::string& name, const struct stat& found) {
#ifdef _PC_CASE_SENSITIVE
  const long caseSensitive = pathconf(folder.empty() ? "." : folder.c_str(), _PC_CASE_SENSITIVE);
  if (caseSensitive >= 0) return caseSensitive == 0;
#endif
  const std::string other = WithCaseSwapped(name);
  struct stat info {};
  return other != name && LookUpEntry(folder + other, info, false) == 0 && SameEntry(info, found);
}

}  // namespace

std::string StoredPath(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name(BaseName(path));
  struct stat found {};
  if (name.empty() || LookUpEntry(path, found, false) != 0 || !MayIgnoreCase(folder, name, found)) {
    return path;
  }
  std::string stored = name;
  ListFolder(folder, [&](std::string_view listed) {
    if (listed == name) {  // stored as asked: a hard link, not a folded name
      stored = name;
      return false;
    }
    struct stat info {};
    if (stored == name && SameDosName(listed, name) &&
        lstat((folder + std::string(listed)).c_str(), &info) == 0 && SameEntry(info, found)) {
      stored = listed;
    }
    return true;
  });
  return folder + stored;
}
