#include "maps/map_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dos/entry_lookup.h"
#include "dos/failure.h"
#include "dos/files.h"
#include "maps/map_faults.h"
#include "maps/map_frame.h"
#include "maps/map_reach.h"
#include "maps/map_sprites.h"

namespace {

using namespace map_limit;

using Reader = BoardReader;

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

// Where the tables begin.
struct BoardLayout {
  std::size_t firstSector = 0;
  std::size_t firstWall = 0;
  std::size_t firstSprite = 0;
};

// The header: false, with the fault, when the board is cut in it or is of
// another version.
bool TakeHeader(MapFacts& facts, Reader& reader, std::int16_t& startSector) {
  if (!reader.Has(4)) {
    WillNotStart(facts,
                 reader.Size() == 0 ? "truncated: an empty file" : "truncated: ends in the header");
    return false;
  }
  facts.version = reader.TakeInt32();
  if (*facts.version != kSupportedVersion) {
    WillNotStart(facts, VersionWords(*facts.version));
    return false;
  }
  if (!reader.Has(kHeaderBytes - 4)) {
    WillNotStart(facts, "truncated: ends in the header");
    return false;
  }
  MapStart header;
  header.at.x = reader.TakeInt32();
  header.at.y = reader.TakeInt32();
  header.z = reader.TakeInt32();
  header.angle = reader.TakeInt16();
  facts.headerStart = header;
  // The start sector only speeds the game's search for the start's sector.
  startSector = reader.TakeInt16();
  return true;
}

// The counts and the sector and wall tables: false, with the fault, when
// one of them is wrong or cut.
bool TakeTables(MapFacts& facts, Reader& reader, BoardLayout& layout) {
  if (!TakeCount(facts, reader, facts.sectors, kSectors, "sectors", "sectors")) return false;
  layout.firstSector = reader.At();
  if (!TakeTable(facts, reader, *facts.sectors, kSectorBytes, "sectors") ||
      !TakeCount(facts, reader, facts.walls, kWalls, "walls", "walls")) {
    return false;
  }
  layout.firstWall = reader.At();
  // The sprite count is a local of loadboard's: a file that ends before it
  // leaves whatever the stack held.
  if (!TakeTable(facts, reader, *facts.walls, kWallBytes, "walls") ||
      !TakeCount(facts, reader, facts.sprites, kSprites, "sprites", "sprites")) {
    return false;
  }
  layout.firstSprite = reader.At();
  return true;
}

// The sectors players start in: player 1's and every start found inside.
std::vector<int> StartSectors(const MapFacts& facts) {
  std::vector<int> seeds;
  if (facts.headerStart && facts.headerStart->Inside()) seeds.push_back(facts.headerStart->sector);
  for (const auto* kind : {&facts.deathmatchStarts, &facts.cooperativeStarts}) {
    for (const MapStart& start : *kind) {
      if (start.Inside()) seeds.push_back(start.sector);
    }
  }
  return seeds;
}

void JudgeBoard(MapFacts& facts, const Reader& reader, const BoardLayout& layout,
                std::int16_t startSector, MapReading reading) {
  Faults faults;
  // Sprites cut off by the file's end are not loaded: the game plays
  // without them.
  const int sprites = LoadedSprites(facts, reader, layout.firstSprite, faults);
  const std::vector<BoardSector> sectorTable =
      ReadSectorTable(reader, layout.firstSector, *facts.sectors);
  CheckSectors(sectorTable, *facts.walls, faults);
  const std::vector<BoardWall> wallTable = ReadWallTable(reader, layout.firstWall, *facts.walls);
  CheckWalls(wallTable, sectorTable, faults);
  const BoardTables board{sectorTable, wallTable};
  std::vector<BoardEffector> effectors;
  const bool outline = reading == MapReading::Outline;
  ReadSprites(facts, reader, layout.firstSprite, sprites, board, faults,
              outline ? &effectors : nullptr);
  // The game spawns player 1 in the sector updatesector finds for the
  // header's start; where none holds it, the player is filed outside the
  // sector lists.
  facts.headerStart->sector =
      SectorOfPoint(facts.headerStart->at, startSector, sectorTable, wallTable);
  if (!facts.headerStart->Inside()) faults.Fatal("player 1 starts outside the map");
  faults.Judge(facts.outcome, facts.fault);
  if (!outline) return;
  facts.outline = OutlineOf(board, ReachableSectors(board, StartSectors(facts), effectors));
  FrameMap(facts);
}

}  // namespace

MapFacts ReadMapBytes(std::string_view bytes, std::uint64_t fileBytes, MapReading reading) {
  MapFacts facts;
  facts.fileBytes = std::max<std::uint64_t>(fileBytes, bytes.size());
  if (bytes.size() > kLargestMapBytes) bytes = bytes.substr(0, kLargestMapBytes);
  Reader reader(bytes);
  std::int16_t startSector = 0;
  BoardLayout layout;
  if (!TakeHeader(facts, reader, startSector) || !TakeTables(facts, reader, layout)) return facts;
  JudgeBoard(facts, reader, layout, startSector, reading);
  return facts;
}

namespace {

// Why `path` cannot be read as a file, or "" for a regular file.
std::string UnreadableEntry(const std::string& path) {
  switch (KindOfEntry(path)) {
    case EntryKind::Missing: {
      // A name still listed whose links go round in a circle is there, and
      // cannot be read; only one that no longer leads anywhere is gone.
      struct stat info {};
      const bool loop = LookUpEntry(path, info, true) != 0 && errno == ELOOP;
      return loop ? "unreadable: too many levels of symbolic links" : "gone";
    }
    case EntryKind::Directory:
      return "unreadable: a directory";
    case EntryKind::Other:
      return "unreadable: not a regular file";
    case EntryKind::File:
      break;
  }
  return {};
}

MapFacts ReadOpenMap(DosFile& file, MapReading reading) {
  const std::uint64_t size = FileSize(file);
  // Never more than the largest board, however large the file is; read
  // into memory left as it is, since every byte of it is written over.
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestMapBytes));
  // new char[] rather than make_unique_for_overwrite, which libc++ 14 lacks.
  const std::unique_ptr<char[]> bytes(new char[wanted]);
  const std::size_t got = ReadInto(file, {bytes.get(), wanted}, failure_place::kReadMapFile);
  // A file that shrank meanwhile is judged by what it still held.
  return ReadMapBytes({bytes.get(), got}, got < wanted ? got : size, reading);
}

}  // namespace

MapFacts ReadMapFile(const std::string& path, MapReading reading) {
  MapFacts facts;
  // The reader reports, it never ends the program: a failure of the file
  // primitives is the map's verdict. The file is opened first, and only a
  // failure asks what the name stands for: a listing opens thousands.
  try {
    DosFile file = OpenPathForReading(path, failure_place::kOpenMapFile);
    return ReadOpenMap(file, reading);
  } catch (const RuntimeError& failure) {
    if (std::string why = UnreadableEntry(path); !why.empty()) {
      WillNotStart(facts, std::move(why));
    } else if (failure.code == dos_error::kFileNotFound) {
      WillNotStart(facts, "gone");
    } else {
      WillNotStart(facts, "unreadable: " + failure.words);
    }
    return facts;
  }
}
