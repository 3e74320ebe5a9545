// MapPath, the text in front of the user maps' names: how a value from
// FSTARTER.INF becomes MapPath, what the map catalogue searches for, and what
// the launcher's command line gets. Every rule that shapes it is here.
//
// MapPath is a folder and a name prefix at once: "maps/e" lists the maps of
// maps/ whose names begin with e. The catalogue searches with the whole of
// it; the command line names the chosen map by the folder part alone, since
// the map's name already begins with the prefix.
//
// A map directory DOS could not name (a blank, or a character such as < > |
// in it) finds no maps: the DOS directory search reports such a path as not
// found, as DOS does. So such a directory never reaches the launcher's
// command line, where a blank would split the line and, inside DOSBox, a
// < > or | would redirect it.
#pragma once

#include <string>
#include <string_view>

#include "dos/bounded_text.h"

// MapPath from the value of the settings file: its first 12 characters
// before any NUL (the settings file has no way to refuse one); a value that
// neither holds a "/" nor ends in a "\" names a directory and gets a "/"
// appended when there is room ("maps" becomes "maps/"). Any other value
// stands as it is, so what follows its last separator is a name prefix. An
// empty value stays empty: the game directory.
BoundedText<12> MapPathFromSetting(std::string_view value);

// MapPath's two parts: the folder, up to and including its last "/" or "\"
// ("" for the game directory), and the name prefix after it ("" for none).
std::string_view MapFolderPart(std::string_view mapPath);
std::string_view MapNamePrefix(std::string_view mapPath);

// The pattern the map catalogue searches: MapPath followed by "*.map".
std::string MapSearchPattern();

// How the launcher names files: a native program by the paths of this
// system, the DOS launcher inside DOSBox (drive C being the game directory)
// by DOS paths.
enum class MapPathForm { Native, Dos };

// The switch that names the chosen user map on the launcher's command line:
// " /map ", the folder part of MapPath (up to its last "/" or "\") and
// SelectedMap. The folder is written with each name as it stands on disk,
// found regardless of letter case, separated by "/" for a native launcher
// and by "\" for the DOS one.
std::string UserMapSwitch(MapPathForm form);

// The file of a map of the catalogue named `name`: the folder part of MapPath,
// each name as it stands on disk, and the name, as a path of this system.
std::string UserMapFile(std::string_view name);
// The map folder as named on the disk, "" or ending in '/': what UserMapFile
// puts before a name, for a listing that reads every map of it.
std::string UserMapFolder();
