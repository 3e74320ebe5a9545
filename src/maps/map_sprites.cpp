#include "maps/map_sprites.h"

#include <string>

namespace {

using namespace map_limit;

// insertspritesect files a sprite under its sector: a negative sector is
// written outside the sector lists, one past the 1,024-entry table is refused
// and leaves the sprite where nothing finds it but code that indexes the
// sectors by it. A sector of the table that the map does not use is an empty
// entry: the game survives it.
void CheckSector(int sprite, std::int16_t sector, int sectors, Faults& faults) {
  const std::string where =
      "sprite " + GroupedNumber(sprite) + " is in sector " + GroupedNumber(sector);
  if (sector < 0) {
    faults.Fatal(where);
  } else if (sector >= kSectors) {
    faults.Fatal(where + ", past the game's " + GroupedNumber(kSectors));
  } else {
    faults.Survived(where + ", outside the " + Counted(sectors, "sector", "sectors"));
  }
}

bool MovesPlayers(std::int16_t lotag) {
  return lotag == kTeleporter || lotag == kTeleporterEnd || lotag == kTransportElevator;
}

}  // namespace

int LoadedSprites(MapFacts& facts, const BoardReader& reader, std::size_t first, Faults& faults) {
  const int counted = *facts.sprites;
  const std::size_t available = reader.Size() - first;
  const std::size_t whole = available / kSpriteBytes;
  if (whole >= static_cast<std::size_t>(counted)) {
    facts.extraBytes = facts.fileBytes - (first + static_cast<std::size_t>(counted) * kSpriteBytes);
    return counted;
  }
  const bool lastFiled = available % kSpriteBytes >= kSpriteFiledBytes;
  const int loaded = static_cast<int>(whole) + (lastFiled ? 1 : 0);
  facts.missingSprites = counted - loaded;
  if (facts.missingSprites > 0) {
    faults.Survived("truncated: " + GroupedNumber(facts.missingSprites) + " of " +
                    Counted(counted, "sprite", "sprites") + " missing");
  } else {
    faults.Survived("truncated: the last of " + Counted(counted, "sprite", "sprites") +
                    " is cut short");
  }
  return loaded;
}

void ReadSprites(MapFacts& facts, const BoardReader& reader, std::size_t first, int loaded,
                 BoardTables board, Faults& faults, std::vector<BoardEffector>* effectors) {
  const int sectors = static_cast<int>(board.sectors.size());
  for (int sprite = 0; sprite < loaded; ++sprite) {
    const std::size_t at = first + static_cast<std::size_t>(sprite) * kSpriteBytes;
    const std::int16_t sector = reader.Int16(at + 24);
    if (sector < 0 || sector >= sectors) CheckSector(sprite, sector, sectors, faults);
    const std::int16_t picnum = reader.Int16(at + 14);
    // The fields after the status may be cut off: the engine's table holds
    // zeros there.
    const std::int16_t lotag = reader.Int16OrZero(at + 38);
    if (picnum == kSectorEffector && effectors != nullptr && MovesPlayers(lotag) && sector >= 0 &&
        sector < sectors) {
      effectors->push_back({sector, lotag, reader.Int16OrZero(at + 40)});
    }
    if (picnum != kPlayerSprite || (lotag != 0 && lotag != 1)) continue;
    MapStart start{{reader.Int32(at), reader.Int32(at + 4)},
                   reader.Int32(at + 8),
                   reader.Int16OrZero(at + 28)};
    start.sector = SectorOfPoint(start.at, sector, board.sectors, board.walls);
    (lotag == 0 ? facts.deathmatchStarts : facts.cooperativeStarts).push_back(start);
  }
}
