// The notes beside a map: map archives carry a NAME.TXT with NAME.MAP, whose
// first lines are the map's title and its author. The panel shows them
// under the map's name.
#pragma once

#include <string>
#include <vector>

// The first non-empty lines (at most `most`) of the text file beside the
// map at `mapPath`, as CP437 bytes without their surrounding blanks, tabs
// as blanks. Only the first 4,096 bytes are read: the file is outside input
// and may be anything. None when there is no such file or it cannot be read.
//
// The notes' name takes the map's own letter case ("lobby.map",
// "lobby.txt"), else capitals, else small letters: three look-ups and no
// listing, since the picker asks at every move of the highlight and a map
// folder may hold thousands of names.
std::vector<std::string> MapNotes(const std::string& mapPath, std::size_t most = 2);
