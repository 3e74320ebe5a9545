// The map reader on arbitrary board bytes: no crash, no read past the end,
// and facts that agree with the outcome: a board the game loads has every
// count within the engine's limits, an outline no longer than its walls, and
// no more starts than its sprites, and one that plays is exactly as long as
// its counts and its extra bytes; the frame holds what it keeps; the
// outline draws within its cells; the verdict read alone, as a listing
// reads it, is the verdict read with the outline, for either match type.
#include "fuzz_support.h"
#include "maps/map_file.h"
#include "maps/map_outline.h"
#include "maps/map_wording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MapFacts facts = ReadMapBytes(bytes);
  FuzzCheck(facts.Plays() == facts.fault.empty(), "every fault has its words");
  const MapFacts verdict = ReadMapBytes(bytes, size, MapReading::Verdict);
  for (const StartKind kind : {StartKind::Deathmatch, StartKind::Cooperative}) {
    FuzzCheck(VerdictWords(verdict, kind) == VerdictWords(facts, kind),
              "the listing's verdict is the panel's");
  }
  FuzzCheck(verdict.outline.empty(), "no outline for a listing");
  FuzzCheck(facts.lowest.x <= facts.highest.x && facts.lowest.y <= facts.highest.y,
            "the frame is the right way round");
  if (facts.outcome != MapOutcome::WillNotStart) {
    FuzzCheck(facts.sectors && *facts.sectors >= 0 && *facts.sectors <= map_limit::kSectors,
              "sectors within the limit");
    FuzzCheck(facts.walls && *facts.walls >= 0 && *facts.walls <= map_limit::kWalls,
              "walls within the limit");
    FuzzCheck(facts.sprites && *facts.sprites >= 0 && *facts.sprites <= map_limit::kSprites,
              "sprites within the limit");
    FuzzCheck(facts.outline.size() <= static_cast<std::size_t>(*facts.walls), "one segment a wall");
    FuzzCheck(facts.deathmatchStarts.size() + facts.cooperativeStarts.size() <=
                  static_cast<std::size_t>(*facts.sprites),
              "starts are sprites");
    FuzzCheck(facts.missingSprites >= 0 && facts.missingSprites <= *facts.sprites,
              "no more sprites missing than counted");
    // The last sprite loaded may lack what follows its sector and status.
    FuzzCheck(26 + 40 * *facts.sectors + 32 * *facts.walls +
                      44 * (*facts.sprites - facts.missingSprites) + facts.extraBytes <=
                  size + (map_limit::kSpriteBytes - map_limit::kSpriteFiledBytes),
              "the counts and the extra bytes fit the size");
  }
  if (facts.Plays()) {
    FuzzCheck(
        26 + 40 * *facts.sectors + 32 * *facts.walls + 44 * *facts.sprites + facts.extraBytes ==
            size,
        "the counts and the extra bytes make the size");
  }
  for (const OutlineGlyphs glyphs : {OutlineGlyphs::Braille, OutlineGlyphs::Ascii}) {
    const int rows = OutlineRows(facts, 24, 12, glyphs);
    FuzzCheck(rows >= 1 && rows <= 12, "the rows asked for");
    const MapOutline outline = DrawOutline(facts, 24, rows, glyphs);
    FuzzCheck(OutlineLines(outline).size() == static_cast<std::size_t>(rows), "a line a row");
  }
  return 0;
}
