// The maps the catalogue leaves out: files of the map folder that match
// MapPath and "*.map" but whose names are not DOS 8.3 names. The launcher
// is a DOS program and the DOS directory search never shows them, so the
// picker cannot either; --list-maps and --show-map name them, so that a
// user who unpacked my_big_level.map knows to rename it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether `name` would be a map of the catalogue but for its name: it ends
// in ".map" (any case) and is no DOS 8.3 name.
bool IsLongMapName(std::string_view name);

// What keeps `name` from being a DOS 8.3 name: "more than one dot", "a
// character DOS does not take" (a blank, a '+', a byte DOS refuses), or
// "too long" (over 8 before the dot or 3 after it).
std::string DosNameFault(std::string_view name);

// The long map names of MapPath's folder that begin with its name prefix
// (any case), in the catalogue's order; none when the folder cannot be read.
std::vector<std::string> LongMapNames();
