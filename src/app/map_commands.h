// The map commands that need no menu and no terminal: --list-maps and
// --show-map. Both list the catalogue as the picker does (MapPath from
// FSTARTER.INF when there is one, never creating it) and open each map they
// report once.
#pragma once

#include <optional>
#include <string>

#include "maps/map_facts.h"

// One line per map of the catalogue, in the picker's order: the name, the
// verdict for a match that counts the starts of `kind`, sectors, walls,
// sprites, deathmatch and co-operative starts. `aligned`: columns under a
// header line that names the kind, for a person; otherwise the fields
// separated by tabs, for a script. For a directory without maps, the header
// alone, or nothing. Each map is read once, for its verdict alone.
std::string MapListing(bool aligned, StartKind kind = StartKind::Deathmatch);

// The catalogue's name of the map `name`: found regardless of letter case,
// as asked first where maps differ only in case (ChosenDosName); without an
// extension it gets ".MAP", or ".map" when it has small letters. None when
// the catalogue has no such map.
std::optional<std::string> CatalogueMapName(const std::string& name);

// The outline of the map `name` `columns` wide, and its facts: the verdict
// for a match of `kind`, or without one for both kinds (once where they
// agree); none when the catalogue has no such map (CatalogueMapName).
std::optional<std::string> MapReport(const std::string& name, int columns, bool utf8,
                                     std::optional<StartKind> kind = std::nullopt);

// The widths --width takes.
inline constexpr int kNarrowestOutline = 8;
inline constexpr int kWidestOutline = 1000;

// The commands themselves: the text on standard output and the exit status
// (0; for --show-map 2 when there is no such map). The terminal is
// TextOutput's (console/text_output.h): without a width the outline is as
// wide as it, and names show in its glyphs. A listing without maps says why on
// standard error, with MapPath as written ("no maps in maps/", status 0;
// "maps/: permission denied", status 1, for a folder that cannot be read).
// --type picks the kind of starts the verdicts count (ListMaps: deathmatch
// when none is given).
int ListMaps(std::optional<StartKind> kind = std::nullopt);
int ShowMap(const std::string& name, std::optional<int> width,
            std::optional<StartKind> kind = std::nullopt);
