// The check of the chosen user map before the launch: a map the game cannot
// load, or one with too few starts for the players of the match, is named in
// one line, and the launch goes on (the user may know better: a version-7
// map with a damaged sprite may still load).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Whether the match counts the co-operative starts (a co-operative match)
// rather than the deathmatch ones (every other game type).
bool CountsCooperativeStarts();

// How `starts` starts of the kind the match counts suit a match of
// `players`: the game refuses more than its 16 players in all, and each
// player but the first needs a start of his own.
enum class StartsFit : std::uint8_t { Enough, TooFew, TooMany };
StartsFit FitOfStarts(std::size_t starts, int players);

// The line for the chosen map (MatchSettings.SelectedMap in the folder of
// MapPath), ending in a newline; empty when no map is chosen or the map
// suits the match. A co-operative match counts the co-operative starts,
// every other game type the deathmatch ones.
std::string ChosenMapProblem();

// Writes ChosenMapProblem() to standard error, on the terminal as the user
// had it, before the launcher's own output.
void WarnAboutChosenMap();
