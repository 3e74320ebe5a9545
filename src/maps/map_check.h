// The check of the chosen user map before the launch: a map the game will
// not start in this match, or one with too few starts for its players, is
// named in one line, and the launch goes on (the user may know better). Inside DOSBox, which finds
// names regardless of letter case, a map whose folder also holds names that
// differ from it only in case (possible on this disk, never on DOS) gets a
// line of its own: the game may open one of those instead.
#pragma once

#include <string>

#include "match/map_path.h"

// The lines for the chosen map (MatchSettings.SelectedMap in the folder of
// MapPath), each ending in a newline: what keeps it from suiting the match,
// then, for the DOS launcher (`launcher` Dos), its twins in letter case.
// Empty when no map is chosen or there is nothing to say. A co-operative
// match counts the co-operative starts, every other game type the
// deathmatch ones.
std::string ChosenMapProblem(MapPathForm launcher);

// Writes ChosenMapProblem(launcher) to standard error, on the terminal as the
// user had it, before the launcher's own output.
void WarnAboutChosenMap(MapPathForm launcher);
