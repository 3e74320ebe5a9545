#include "maps/map_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "dos/entry_lookup.h"
#include "dos/failure.h"
#include "dos/files.h"
#include "maps/map_faults.h"
#include "maps/map_frame.h"

namespace {

using namespace map_limit;

// A cursor over the bytes that never reads past their end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Has(std::size_t count) const { return bytes_.size() - at_ >= count; }
  std::size_t At() const { return at_; }
  void Skip(std::size_t count) { at_ += count; }
  std::int32_t Int32(std::size_t offset) const {
    return static_cast<std::int32_t>(Unsigned(offset, 4));
  }
  std::int16_t Int16(std::size_t offset) const {
    return static_cast<std::int16_t>(Unsigned(offset, 2));
  }
  std::int32_t TakeInt32() {
    const std::int32_t value = Int32(at_);
    at_ += 4;
    return value;
  }
  std::int16_t TakeInt16() {
    const std::int16_t value = Int16(at_);
    at_ += 2;
    return value;
  }

 private:
  std::uint32_t Unsigned(std::size_t offset, int width) const {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
    }
    return value;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void WillNotStart(MapFacts& facts, std::string words) {
  facts.outcome = MapOutcome::WillNotStart;
  facts.fault = std::move(words);
}

std::string VersionWords(std::int32_t version) {
  const std::string named = "version " + GroupedNumber(version);
  // Later Build games and ports wrote versions 8 and 9; anything else in the
  // first four bytes is not a board at all.
  if (version >= 8 && version <= 9) return named + ": made for a newer engine";
  if (version >= 1 && version < kSupportedVersion) return named + ": made for an older engine";
  return "not a Build map (version " + GroupedNumber(version) + ")";
}

// Reads a signed count and checks it: false, with the fault, when the file
// ends before it, or it is negative or over the limit. The engine checks
// none of them: it reads as many bytes as the count asks into tables of the
// limit's size (a negative count, taken as unsigned, asks for all the rest
// of the file), and a count that the file cannot fill leaves the table's
// tail as the last map left it.
bool TakeCount(MapFacts& facts, Reader& reader, std::optional<int>& count, int limit,
               const char* plural, const char* where) {
  if (!reader.Has(2)) {
    WillNotStart(facts, std::string("truncated: ends before the ") + where);
    return false;
  }
  count = reader.TakeInt16();
  if (*count < 0) {
    WillNotStart(facts, "a count of " + GroupedNumber(*count) + " " + plural);
    return false;
  }
  if (*count > limit) {
    WillNotStart(
        facts, GroupedNumber(*count) + " " + plural + ": over the game's " + GroupedNumber(limit));
    return false;
  }
  return true;
}

bool TakeTable(MapFacts& facts, Reader& reader, int count, std::size_t each, const char* plural) {
  if (!reader.Has(static_cast<std::size_t>(count) * each)) {
    WillNotStart(facts, std::string("truncated: ends in the ") + plural);
    return false;
  }
  reader.Skip(static_cast<std::size_t>(count) * each);
  return true;
}

std::vector<BoardSector> ReadSectorTable(const Reader& reader, std::size_t first, int sectors) {
  std::vector<BoardSector> table(static_cast<std::size_t>(sectors));
  for (std::size_t sector = 0; sector < table.size(); ++sector) {
    const std::size_t at = first + sector * kSectorBytes;
    table[sector] = {reader.Int16(at), reader.Int16(at + 2)};
  }
  return table;
}

std::vector<BoardWall> ReadWallTable(const Reader& reader, std::size_t first, int walls) {
  std::vector<BoardWall> table(static_cast<std::size_t>(walls));
  for (std::size_t wall = 0; wall < table.size(); ++wall) {
    const std::size_t at = first + wall * kWallBytes;
    table[wall] = {{reader.Int32(at), reader.Int32(at + 4)},
                   reader.Int16(at + 8),
                   reader.Int16(at + 10),
                   reader.Int16(at + 12)};
  }
  return table;
}

// insertspritesect files a sprite under its sector: a negative sector is
// written outside the sector lists, one past the 1,024-entry table is refused
// and leaves the sprite where nothing finds it but code that indexes the
// sectors by it. A sector of the table that the map does not use is an empty
// entry: the game survives it.
void ReadSprites(MapFacts& facts, const Reader& reader, std::size_t first, int sprites, int sectors,
                 Faults& faults) {
  for (int sprite = 0; sprite < sprites; ++sprite) {
    const std::size_t at = first + static_cast<std::size_t>(sprite) * kSpriteBytes;
    const std::int16_t sector = reader.Int16(at + 24);
    const std::string where =
        "sprite " + GroupedNumber(sprite) + " is in sector " + GroupedNumber(sector);
    if (sector < 0) {
      faults.Fatal(where);
    } else if (sector >= kSectors) {
      faults.Fatal(where + ", past the game's " + GroupedNumber(kSectors));
    } else if (sector >= sectors) {
      faults.Survived(where + ", outside the " + Counted(sectors, "sector", "sectors"));
    }
    if (reader.Int16(at + 14) != kPlayerSprite) continue;
    const MapStart start{
        {reader.Int32(at), reader.Int32(at + 4)}, reader.Int32(at + 8), reader.Int16(at + 28)};
    const std::int16_t lotag = reader.Int16(at + 38);
    if (lotag == 0) facts.deathmatchStarts.push_back(start);
    if (lotag == 1) facts.cooperativeStarts.push_back(start);
  }
}

}  // namespace

MapFacts ReadMapBytes(std::string_view bytes, std::uint64_t fileBytes) {
  MapFacts facts;
  facts.fileBytes = std::max<std::uint64_t>(fileBytes, bytes.size());
  if (bytes.size() > kLargestMapBytes) bytes = bytes.substr(0, kLargestMapBytes);
  Reader reader(bytes);
  if (!reader.Has(4)) {
    WillNotStart(facts,
                 bytes.empty() ? "truncated: an empty file" : "truncated: ends in the header");
    return facts;
  }
  facts.version = reader.TakeInt32();
  if (*facts.version != kSupportedVersion) {
    WillNotStart(facts, VersionWords(*facts.version));
    return facts;
  }
  if (!reader.Has(kHeaderBytes - 4)) {
    WillNotStart(facts, "truncated: ends in the header");
    return facts;
  }
  MapStart header;
  header.at.x = reader.TakeInt32();
  header.at.y = reader.TakeInt32();
  header.z = reader.TakeInt32();
  header.angle = reader.TakeInt16();
  facts.headerStart = header;
  reader.TakeInt16();  // the start sector: the game looks the start up anew

  if (!TakeCount(facts, reader, facts.sectors, kSectors, "sectors", "sectors")) return facts;
  const std::size_t firstSector = reader.At();
  if (!TakeTable(facts, reader, *facts.sectors, kSectorBytes, "sectors") ||
      !TakeCount(facts, reader, facts.walls, kWalls, "walls", "walls")) {
    return facts;
  }
  const std::size_t firstWall = reader.At();
  // The sprite count is a local of loadboard's: a file that ends before it
  // leaves whatever the stack held.
  if (!TakeTable(facts, reader, *facts.walls, kWallBytes, "walls") ||
      !TakeCount(facts, reader, facts.sprites, kSprites, "sprites", "sprites")) {
    return facts;
  }
  const std::size_t firstSprite = reader.At();
  Faults faults;
  // Sprites cut off by the file's end are not loaded: the game plays
  // without them.
  int sprites = *facts.sprites;
  if (!reader.Has(static_cast<std::size_t>(sprites) * kSpriteBytes)) {
    sprites = static_cast<int>((bytes.size() - firstSprite) / kSpriteBytes);
    facts.missingSprites = *facts.sprites - sprites;
    faults.Survived("truncated: " + GroupedNumber(facts.missingSprites) + " of " +
                    Counted(*facts.sprites, "sprite", "sprites") + " missing");
  } else {
    reader.Skip(static_cast<std::size_t>(sprites) * kSpriteBytes);
    facts.extraBytes = facts.fileBytes - reader.At();
  }

  const std::vector<BoardSector> sectorTable = ReadSectorTable(reader, firstSector, *facts.sectors);
  const WallOwners owners = CheckSectors(sectorTable, *facts.walls, faults);
  const std::vector<BoardWall> wallTable = ReadWallTable(reader, firstWall, *facts.walls);
  CheckWalls(facts, wallTable, *facts.sectors, owners, faults);
  ReadSprites(facts, reader, firstSprite, sprites, *facts.sectors, faults);
  if (!StartsInside(header.at, sectorTable, wallTable)) {
    faults.Fatal("player 1 starts outside the map");
  }
  faults.Judge(facts.outcome, facts.fault);
  FrameMap(facts);
  return facts;
}

MapFacts ReadMapFile(const std::string& path) {
  MapFacts facts;
  switch (KindOfEntry(path)) {
    case EntryKind::Missing: {
      // A name still listed whose links go round in a circle is there, and
      // cannot be read; only one that no longer leads anywhere is gone.
      struct stat info {};
      const bool loop = LookUpEntry(path, info, true) != 0 && errno == ELOOP;
      WillNotStart(facts, loop ? "unreadable: too many levels of symbolic links" : "gone");
      return facts;
    }
    case EntryKind::Directory:
      WillNotStart(facts, "unreadable: a directory");
      return facts;
    case EntryKind::Other:
      WillNotStart(facts, "unreadable: not a regular file");
      return facts;
    case EntryKind::File:
      break;
  }
  // The reader reports, it never ends the program: a failure of the file
  // primitives is the map's verdict.
  try {
    DosFile file = OpenPathForReading(path, failure_place::kOpenMapFile);
    const std::uint64_t size = FileSize(file);
    // Never more than the largest board, however large the file is.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestMapBytes));
    const std::string bytes = ReadUpTo(file, wanted, failure_place::kReadMapFile);
    // A file that shrank meanwhile is judged by what it still held.
    return ReadMapBytes(bytes, bytes.size() < wanted ? bytes.size() : size);
  } catch (const RuntimeError& failure) {
    if (failure.code == dos_error::kFileNotFound) {
      WillNotStart(facts, "gone");
    } else {
      WillNotStart(facts, "unreadable: " + failure.words);
    }
    return facts;
  }
}
