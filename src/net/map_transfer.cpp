/*
 * Judges a map's name and bytes against the local map folder, and writes a map that passes.
 * LocalMapCopy compares what the folder holds by size and digest; KeepFetchedMap makes its checks
 * before it touches the disk, then writes through a temporary file. Both find the file by
 * LocalMapName, so names that differ only in letter case are one file. A folder is joined to a
 * name as it stands, so it must be "" or end in '/'.
 */
#include "net/map_transfer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "dos/directory_search.h"
#include "dos/dos_letter_case.h"
#include "dos/dos_names.h"
#include "dos/durable_replace.h"
#include "dos/failure_places.h"
#include "dos/files.h"
#include "dos/folder_creation.h"
#include "maps/map_facts.h"
#include "maps/map_file.h"
#include "maps/map_wording.h"
#include "match/map_path.h"

namespace {

// The file of `name` in `folder` as this machine has it (its own letter
// case), or the name as the host gave it when there is none.
std::string MapFileOf(const std::string& folder, std::string_view name) {
  return folder + LocalMapName(folder, name);
}

// The buffer is one byte larger than `most`, so a file that is too long shows as such instead of
// passing for a whole one: with `most` 100, a file of 150 bytes gives 101. A read may bring less
// than asked, so the loop goes on until one brings nothing.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t most) {
  try {
    DosFile file = OpenPathForReading(path, failure_place::kOpenMapFile);
    bytes.assign(most + 1, 0);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const std::size_t read = ReadBytes(file, reinterpret_cast<char*>(bytes.data() + got),
                                         bytes.size() - got, failure_place::kReadMapFile);
      if (read == 0) break;
      got += read;
    }
    bytes.resize(got);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace

std::string MapFolderOf(std::string_view mapPath) {
  return DirectoryAsNamedOnDisk(MapFolderPart(mapPath));
}

std::string LocalMapName(const std::string& folder, std::string_view name) {
  const std::optional<std::string> found = FindEntryIgnoringCase(name, folder);
  return found ? *found : std::string(name);
}

bool IsSafeNetworkMapName(std::string_view name) {
  if (name.empty() || name.size() > 12) return false;
  // Blanks, control bytes, DEL and everything past ASCII fail the first two comparisons, whether
  // char is signed or not.
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return c > 0x20 && c < 0x7F && c != '/' && c != '\\' && c != ':' && c != '*' && c != '?' &&
           c != '"' && c != '<' && c != '>' && c != '|';
  });
  if (!plain || name.find("..") != std::string_view::npos) return false;
  const std::size_t dot = name.find('.');
  // One to eight characters must stand before the first dot.
  if (dot == 0 || dot > 8 || dot == std::string_view::npos) return false;
  // All from the first dot on must be the extension, so a second dot fails: "e1l1.map" passes,
  // while "A.B.MAP" leaves ".B.MAP" and is refused.
  return DosUpperCased(name.substr(dot)) == ".MAP";
}

MapCopy LocalMapCopy(const std::string& folder, std::string_view name, std::uint32_t bytes,
                     const Sha256Digest& sha) {
  const std::string path = MapFileOf(folder, name);
  // Asked before reading, since a failed read alone could not tell a missing file from an
  // unreadable one; the latter counts as Different.
  if (KindOfEntry(path) == EntryKind::Missing) return MapCopy::Missing;
  std::vector<std::uint8_t> held;
  if (!ReadWhole(path, held, map_limit::kLargestMapBytes)) return MapCopy::Different;
  // The digest is worked out only when the sizes agree.
  return held.size() == bytes && Sha256Of(held) == sha ? MapCopy::Same : MapCopy::Different;
}

std::string KeepFetchedMap(const std::string& folder, std::string_view name,
                           std::span<const std::uint8_t> bytes) {
  // Comes first because the path below is built from this name.
  if (!IsSafeNetworkMapName(name)) return "its name is not a DOS map name";
  if (bytes.size() > map_limit::kLargestMapBytes) return "larger than the game loads";
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const MapFacts facts = ReadMapBytes(text);
  // Judged for the match the menu holds: the host's, put in before the map came.
  const StartKind kind = MenuStartKind();
  if (OutcomeOf(facts, kind) == MapOutcome::WillNotStart) return VerdictWords(facts, kind);
  const std::string path = MapFileOf(folder, name);
  // Whatever stands under that name stops the write, even the same map: LocalMapCopy is what tells
  // Same from Different.
  if (KindOfEntry(path) != EntryKind::Missing) return "a different map of that name is there";
  try {
    CreateFolders(folder, failure_place::kCreateFetchedMap);
    // A name of this process's own: one a crash left behind is in nobody's way.
    char temporary[13] = {};
    // "FS", six hex digits and ".TMP" make 12 characters, and the array's 13th is the ending zero.
    // The mask holds the process number to six digits: 4660 gives FS001234.TMP.
    std::snprintf(temporary, sizeof temporary, "FS%06X.TMP",
                  static_cast<unsigned>(getpid()) & 0xFFFFFFu);
    DosFile temp = CreateExclusive(folder + temporary, failure_place::kCreateFetchedMap, 0644);
    const ReplaceSteps steps{failure_place::kSyncFetchedMap, failure_place::kCloseFetchedMap,
                             failure_place::kReplaceFetchedMap,
                             failure_place::kSyncFetchedMapFolder};
    ReplaceDurably(temp, path, folder, steps,
                   [&] { WriteBytes(temp, text, failure_place::kWriteFetchedMap); });
  } catch (const RuntimeError& failure) {
    return "cannot write " + path + ": " + failure.words;
  }
  return {};
}
