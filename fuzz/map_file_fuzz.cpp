// The map reader on arbitrary board bytes: no crash, no read past the end,
// and facts that agree with the verdict: a usable board has every count
// within the engine's limits, an outline no longer than its walls, and no
// more starts than its sprites; the outline draws within its cells.
#include "fuzz_support.h"
#include "maps/map_file.h"
#include "maps/map_outline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MapFacts facts = ReadMapBytes(bytes);
  FuzzCheck(!facts.words.empty(), "every verdict has its words");
  if (facts.Usable()) {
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
