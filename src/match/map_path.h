// MapPath, the text in front of the user maps' names: how a value from
// FSTARTER.INF becomes MapPath, what the map catalogue searches for, and what
// the launcher's command line gets. Every rule that shapes it is here.
//
// A map directory DOS could not name (a blank, or a character such as < > |
// in it) finds no maps: the DOS directory search reports such a path as not
// found, as DOS does. So such a directory never reaches the launcher's
// command line, where a blank would split the line and, inside DOSBox, a
// < > or | would redirect it.
#pragma once

#include <string>
#include <string_view>

#include "console/bounded_text.h"

// MapPath from the value of the settings file: its first 12 characters; a
// value without a "/" names a directory and gets one appended when there is
// room ("maps" becomes "maps/"), a value with a "/" anywhere stands as it is,
// so what follows its last slash is a name prefix. An empty value stays
// empty: the game directory.
BoundedText<12> MapPathFromSetting(std::string_view value);

// The pattern the map catalogue searches: MapPath followed by "*.map".
std::string MapSearchPattern();

// The switch that names the chosen user map on the launcher's command line:
// " /map " followed by MapPath and SelectedMap.
std::string UserMapSwitch();
