#include "maps/map_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "dos/entry_lookup.h"
#include "dos/failure.h"
#include "dos/files.h"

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

void Judge(MapFacts& facts, MapVerdict verdict, std::string words) {
  facts.verdict = verdict;
  facts.words = std::move(words);
}

std::string VersionWords(std::int32_t version) {
  const std::string named = "version " + GroupedNumber(version);
  // Later Build games and ports wrote versions 8 and 9; anything else in the
  // first four bytes is not a board at all.
  if (version >= 8 && version <= 9) return named + ": made for a newer engine";
  if (version >= 1 && version < kSupportedVersion) return named + ": made for an older engine";
  return "not a Build map (" + named + ")";
}

// Reads a signed count and checks it: false, with the verdict, when the file
// ends before it, or it is negative or over the limit.
bool TakeCount(MapFacts& facts, Reader& reader, std::optional<int>& count, int limit,
               const char* plural, const char* where) {
  if (!reader.Has(2)) {
    Judge(facts, MapVerdict::Truncated, std::string("truncated: ends before the ") + where);
    return false;
  }
  count = reader.TakeInt16();
  if (*count < 0) {
    Judge(facts, MapVerdict::Damaged, "damaged: " + GroupedNumber(*count) + " " + plural);
    return false;
  }
  if (*count > limit) {
    Judge(facts, MapVerdict::OverLimit,
          GroupedNumber(*count) + " " + plural + ": over the game's " + GroupedNumber(limit));
    return false;
  }
  return true;
}

bool TakeTable(MapFacts& facts, Reader& reader, int count, std::size_t each, const char* plural) {
  if (!reader.Has(static_cast<std::size_t>(count) * each)) {
    Judge(facts, MapVerdict::Truncated, std::string("truncated: ends in the ") + plural);
    return false;
  }
  reader.Skip(static_cast<std::size_t>(count) * each);
  return true;
}

void Widen(MapFacts& facts, MapPoint point, bool& first) {
  if (first) {
    facts.lowest = facts.highest = point;
    first = false;
    return;
  }
  facts.lowest = {std::min(facts.lowest.x, point.x), std::min(facts.lowest.y, point.y)};
  facts.highest = {std::max(facts.highest.x, point.x), std::max(facts.highest.y, point.y)};
}

// The walls: the first wall whose point2 or nextwall leads outside the table
// damages the board; the outline keeps every wall whose point2 is sound.
void ReadWalls(MapFacts& facts, const Reader& reader, std::size_t first, int walls,
               std::string& damage) {
  facts.outline.reserve(static_cast<std::size_t>(walls));
  for (int wall = 0; wall < walls; ++wall) {
    const std::size_t at = first + static_cast<std::size_t>(wall) * kWallBytes;
    const std::int16_t point2 = reader.Int16(at + 8);
    const std::int16_t nextWall = reader.Int16(at + 10);
    const bool pointSound = point2 >= 0 && point2 < walls;
    const bool nextSound = nextWall >= -1 && nextWall < walls;
    if (damage.empty() && (!pointSound || !nextSound)) {
      damage = "damaged: wall " + GroupedNumber(wall) + " leads to wall " +
               GroupedNumber(pointSound ? nextWall : point2);
    }
    if (!pointSound) continue;
    // A two-sided wall is drawn once, from the side of the lower index.
    if (nextSound && nextWall >= 0 && nextWall < wall) continue;
    const std::size_t to = first + static_cast<std::size_t>(point2) * kWallBytes;
    facts.outline.push_back({{reader.Int32(at), reader.Int32(at + 4)},
                             {reader.Int32(to), reader.Int32(to + 4)},
                             nextSound && nextWall >= 0});
  }
}

void ReadSprites(MapFacts& facts, const Reader& reader, std::size_t first, int sprites, int sectors,
                 std::string& damage) {
  for (int sprite = 0; sprite < sprites; ++sprite) {
    const std::size_t at = first + static_cast<std::size_t>(sprite) * kSpriteBytes;
    const std::int16_t sector = reader.Int16(at + 24);
    if (damage.empty() && (sector < 0 || sector >= sectors)) {
      damage =
          "damaged: sprite " + GroupedNumber(sprite) + " is in sector " + GroupedNumber(sector);
    }
    if (reader.Int16(at + 14) != kPlayerSprite) continue;
    const MapStart start{
        {reader.Int32(at), reader.Int32(at + 4)}, reader.Int32(at + 8), reader.Int16(at + 28)};
    const std::int16_t lotag = reader.Int16(at + 38);
    if (lotag == 0) facts.deathmatchStarts.push_back(start);
    if (lotag == 1) facts.cooperativeStarts.push_back(start);
  }
}

void FindBounds(MapFacts& facts) {
  bool first = true;
  for (const MapSegment& segment : facts.outline) {
    Widen(facts, segment.from, first);
    Widen(facts, segment.to, first);
  }
  if (facts.headerStart) Widen(facts, facts.headerStart->at, first);
  for (const auto* starts : {&facts.deathmatchStarts, &facts.cooperativeStarts}) {
    for (const MapStart& start : *starts) Widen(facts, start.at, first);
  }
}

}  // namespace

std::string GroupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -static_cast<std::uint64_t>(value)
                                               : static_cast<std::uint64_t>(value));
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return negative ? "-" + digits : digits;
}

MapFacts ReadMapBytes(std::string_view bytes, std::uint64_t fileBytes) {
  MapFacts facts;
  facts.fileBytes = std::max<std::uint64_t>(fileBytes, bytes.size());
  if (bytes.size() > kLargestMapBytes) bytes = bytes.substr(0, kLargestMapBytes);
  Reader reader(bytes);
  if (!reader.Has(4)) {
    Judge(facts, MapVerdict::Truncated,
          bytes.empty() ? "truncated: an empty file" : "truncated: ends in the header");
    return facts;
  }
  facts.version = reader.TakeInt32();
  if (*facts.version != kSupportedVersion) {
    Judge(facts, MapVerdict::Version, VersionWords(*facts.version));
    return facts;
  }
  if (!reader.Has(kHeaderBytes - 4)) {
    Judge(facts, MapVerdict::Truncated, "truncated: ends in the header");
    return facts;
  }
  MapStart header;
  header.at.x = reader.TakeInt32();
  header.at.y = reader.TakeInt32();
  header.z = reader.TakeInt32();
  header.angle = reader.TakeInt16();
  facts.headerStart = header;
  const std::int16_t startSector = reader.TakeInt16();

  if (!TakeCount(facts, reader, facts.sectors, kSectors, "sectors", "sectors") ||
      !TakeTable(facts, reader, *facts.sectors, kSectorBytes, "sectors") ||
      !TakeCount(facts, reader, facts.walls, kWalls, "walls", "walls")) {
    return facts;
  }
  const std::size_t firstWall = reader.At();
  if (!TakeTable(facts, reader, *facts.walls, kWallBytes, "walls") ||
      !TakeCount(facts, reader, facts.sprites, kSprites, "sprites", "sprites")) {
    return facts;
  }
  const std::size_t firstSprite = reader.At();
  if (!TakeTable(facts, reader, *facts.sprites, kSpriteBytes, "sprites")) return facts;
  facts.extraBytes = facts.fileBytes - reader.At();

  std::string damage;
  if (startSector < 0 || startSector >= *facts.sectors) {
    damage = "damaged: the start is in sector " + GroupedNumber(startSector);
  }
  ReadWalls(facts, reader, firstWall, *facts.walls, damage);
  ReadSprites(facts, reader, firstSprite, *facts.sprites, *facts.sectors, damage);
  FindBounds(facts);
  if (!damage.empty()) {
    Judge(facts, MapVerdict::Damaged, damage);
  } else {
    Judge(facts, MapVerdict::Usable, "usable");
  }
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
      Judge(facts, loop ? MapVerdict::Unreadable : MapVerdict::Gone,
            loop ? "unreadable: too many levels of symbolic links" : "gone");
      return facts;
    }
    case EntryKind::Directory:
      Judge(facts, MapVerdict::Unreadable, "unreadable: a directory");
      return facts;
    case EntryKind::Other:
      Judge(facts, MapVerdict::Unreadable, "unreadable: not a regular file");
      return facts;
    case EntryKind::File:
      break;
  }
  // The reader reports, it never ends the program: a failure of the file
  // primitives is the map's verdict.
  try {
    DosFile file = OpenPathForReading(path, failure_place::kOpenMapFile);
    struct stat status {};
    std::uint64_t size = 0;
    if (fstat(file.fd, &status) == 0 && status.st_size > 0) {
      size = static_cast<std::uint64_t>(status.st_size);
    }
    // Never more than the largest board, however large the file is.
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestMapBytes)),
                      '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const std::size_t read =
          ReadBytes(file, bytes.data() + got, bytes.size() - got, failure_place::kReadMapFile);
      if (read == 0) break;
      got += read;
    }
    // A file that shrank meanwhile is judged by what it still held.
    const bool shrank = got < bytes.size();
    bytes.resize(got);
    return ReadMapBytes(bytes, shrank ? got : size);
  } catch (const RuntimeError& failure) {
    if (failure.code == dos_error::kFileNotFound) {
      Judge(facts, MapVerdict::Gone, "gone");
    } else {
      Judge(facts, MapVerdict::Unreadable, "unreadable: " + failure.words);
    }
    return facts;
  }
}
