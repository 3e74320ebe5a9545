#include "dos/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "dos/directory_listing.h"
#include "dos/dos_names.h"
#include "dos/failure.h"
#include "dos/fault_injection.h"
#include "dos/seams.h"

namespace {

// One match as the search holds and sorts it, in 16 bytes: a listing of
// 100,000 maps holds two arrays of them while it sorts. The name is not kept
// beside its key: the key is the name in capitals, zero-padded, and a bit for
// each character that was a small letter gives the name back.
struct FoundEntry {
  std::uint64_t head;          // DosNameKey's
  std::uint32_t tail;          // DosNameKey's
  std::uint16_t smallLetters;  // bit 11 - i: character i was a small letter
  std::uint8_t attribute;
};
static_assert(sizeof(FoundEntry) == 16);

struct Search {
  std::vector<FoundEntry> found;
  std::size_t next = 0;
};

Search search;

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// A directory DOS could name: names of allowed characters, dots and
// separators. DOS finds no path with a blank or a character such as < > | in
// it, so neither does this search.
bool IsDosDirectory(std::string_view directory) {
  for (char c : directory) {
    if (!IsSeparator(c) && c != '.' && IsForbiddenInName(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// The order of the listing: by key, then names that differ only in letter
// case by their bytes, where a capital comes before its small letter, as a
// mask with the first character in its top bit does.
bool ListedBefore(const FoundEntry& a, const FoundEntry& b) {
  return std::tie(a.head, a.tail, a.smallLetters) < std::tie(b.head, b.tail, b.smallLetters);
}

constexpr int kSortBytes = 14;  // the key's 12, then the mask's 2

// Byte `position` of an entry in ListedBefore's order, 0 the most significant.
unsigned SortByte(const FoundEntry& entry, int position) {
  if (position < 8) return static_cast<unsigned>(entry.head >> (8 * (7 - position))) & 0xFFu;
  if (position < 12) return static_cast<unsigned>(entry.tail >> (8 * (11 - position))) & 0xFFu;
  return static_cast<unsigned>(entry.smallLetters >> (8 * (13 - position))) & 0xFFu;
}

// Puts the entries in ListedBefore's order a byte at a time from the last (a
// stable radix sort: a listing is sorted at every start-up, and 100,000 names
// sort several times faster so than by comparisons).
void SortByName(std::vector<FoundEntry>& entries) {
  if (entries.size() < 2) return;
  // Counts of 32 bits keep the table at 14 KB; no directory holds more entries.
  if (entries.size() > std::numeric_limits<std::uint32_t>::max()) {
    std::sort(entries.begin(), entries.end(), ListedBefore);
    return;
  }
  // Where each byte value starts, for every position, counted in one pass.
  std::vector<std::array<std::uint32_t, 257>> start(kSortBytes);
  for (const FoundEntry& entry : entries) {
    for (int position = 0; position < kSortBytes; ++position) {
      ++start[static_cast<std::size_t>(position)][SortByte(entry, position) + 1];
    }
  }
  std::vector<FoundEntry> sorted;
  for (int position = kSortBytes - 1; position >= 0; --position) {
    auto& next = start[static_cast<std::size_t>(position)];
    // A byte all the names share (".MAP", the padding, a mask of capitals
    // only) orders nothing.
    if (next[SortByte(entries.front(), position) + 1] == entries.size()) continue;
    // Taken only when a byte orders something, and exactly as large: when the
    // sorted names end up here, the list that grew while reading is freed.
    sorted.resize(entries.size());
    for (std::size_t byte = 1; byte < next.size(); ++byte) next[byte] += next[byte - 1];
    for (const FoundEntry& entry : entries) sorted[next[SortByte(entry, position)]++] = entry;
    entries.swap(sorted);
  }
}

// The entry of `directory` named `component` regardless of letter case (an
// exact match wins), or `component` itself when there is none.
std::string ResolveComponent(const std::string& directory, const std::string& component) {
  if (component == "." || component == "..") return directory + component;
  return directory +
         FindEntryIgnoringCase(component, directory, EntryUse::Folder).value_or(component);
}

std::uint8_t AttributeOf(int directoryFd, const char* name, unsigned char type) {
  if (type == DT_DIR) return file_attribute::kDirectory;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    // A link counts as what it leads to; a broken link or a loop as a file.
    struct stat info {};
    if (fstatat(directoryFd, name, &info, 0) == 0 && S_ISDIR(info.st_mode)) {
      return file_attribute::kDirectory;
    }
  }
  return file_attribute::kArchive;
}

void FillRecord(const FoundEntry& entry, FindFileRecord& record) {
  record.attribute = entry.attribute;
  std::size_t length = 0;
  for (; length < 12; ++length) {
    const auto c = static_cast<char>(SortByte(entry, static_cast<int>(length)));
    if (c == '\0') break;
    const bool small = ((entry.smallLetters >> (11 - length)) & 1u) != 0;
    record.name[length] = small ? static_cast<char>(c - 'A' + 'a') : c;
  }
  record.name[length] = '\0';
}

}  // namespace

std::string DirectoryAsNamedOnDisk(std::string_view part) {
  std::string path;
  std::size_t begin = 0;
  if (!part.empty() && IsSeparator(part[0])) {
    path = "/";
    begin = 1;
  }
  while (begin < part.size()) {
    std::size_t end = begin;
    while (end < part.size() && !IsSeparator(part[end])) ++end;
    if (end > begin) {
      path = ResolveComponent(path, std::string(part.substr(begin, end - begin))) + "/";
    }
    begin = end + 1;
  }
  return path;
}

namespace {

// The directory's size, where the file system tells one, bounds how many
// entries it holds: for a long listing, room reserved up front spares the
// copies and the fresh pages of a list that doubles its way up (pages
// reserved but never written cost nothing). The bound is two or three times
// what a folder of maps holds on ext4, so a short listing doubles instead:
// its copies cost little, and the room it would reserve from the bound
// (36 KB for 1,000 maps) would be a fifth of the program's heap.
void ReserveForListing(int directoryFd) {
  struct stat directoryInfo {};
  if (fstat(directoryFd, &directoryInfo) != 0 || directoryInfo.st_size <= 0) return;
  constexpr std::size_t kSmallestEntry = 16;  // the bytes of a one-letter name on disk
  constexpr std::size_t kFewestReserved = 1u << 12;
  // A directory never shrinks on some file systems: one that once held
  // many entries may now hold few, so the hint is bounded, and a system
  // that refuses the room only costs the copies.
  constexpr std::size_t kMostReserved = 1u << 18;
  const std::size_t bound = static_cast<std::size_t>(directoryInfo.st_size) / kSmallestEntry;
  if (bound <= kFewestReserved) return;
  try {
    search.found.reserve(std::min(bound, kMostReserved));
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

int FindFirst(const char* pattern, std::uint8_t attributeMask, FindFileRecord& record) {
  EndDirectorySearch();
  if (const int err = InjectedFault(FileOp::FindFirst); err != 0) {
    return DosCodeForErrno(err, false);
  }
  const std::string_view text(pattern);
  std::size_t split = text.size();
  while (split > 0 && !IsSeparator(text[split - 1])) --split;
  const std::string_view directoryPart = text.substr(0, split);
  const std::string_view namePattern = text.substr(split);
  // "C:" and the like: there are no drives here.
  if (directoryPart.size() >= 2 && directoryPart[1] == ':') return dos_error::kPathNotFound;
  if (namePattern.size() >= 2 && namePattern[1] == ':') return dos_error::kPathNotFound;
  if (!IsDosDirectory(directoryPart)) return dos_error::kPathNotFound;

  const std::string directory = DirectoryAsNamedOnDisk(directoryPart);
  DirectoryListing listing(directory);
  if (!listing.IsOpen()) {
    const int err = listing.Error();
    return err == ENOENT ? dos_error::kPathNotFound : DosCodeForErrno(err, false);
  }
  const int directoryFd = listing.Descriptor();
  ReserveForListing(directoryFd);
  const DosPattern patternForm = DosPatternOf(namePattern);
  unsigned char type = DT_UNKNOWN;
  while (const char* entryName = listing.Next(type)) {
    const std::string_view name(entryName);
    std::uint16_t smallLetters = 0;
    const std::optional<DosNameKey> key = ListedDosNameKey(name, patternForm, &smallLetters);
    if (!key) continue;
    const std::uint8_t attribute = AttributeOf(directoryFd, entryName, type);
    if ((attribute & file_attribute::kDirectory) != 0 &&
        (attributeMask & file_attribute::kDirectory) == 0) {
      continue;
    }
    search.found.push_back({key->head, key->tail, smallLetters, attribute});
  }
  SortByName(search.found);
  return FindNext(record);
}

int FindNext(FindFileRecord& record) {
  if (search.next >= search.found.size()) {
    EndDirectorySearch();
    return dos_error::kNoMoreFiles;
  }
  FillRecord(search.found[search.next++], record);
  return 0;
}

void EndDirectorySearch() {
  search = Search{};
}

void ResetDirectorySearch() {
  EndDirectorySearch();
}
