// How a map is put to the user, in the one wording that the map panel,
// --list-maps, --show-map and the warning before F10 all use, so that no two
// of them call the same map by different words: its verdict, the players its
// starts allow, and the rule that decides whether those suit the match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "maps/map_file.h"

// How many players the starts of one kind allow: one each, and the header's.
inline int PlayersAllowed(std::size_t starts) {
  return static_cast<int>(starts) + 1;
}

// Whether the match counts the co-operative starts (a co-operative match)
// rather than the deathmatch ones (every other game type).
bool CountsCooperativeStarts();

// How `starts` starts of the kind the match counts suit a match of
// `players`: the game refuses more than its 16 players in all, and each
// player but the first needs a start of his own.
enum class StartsFit : std::uint8_t { Enough, TooFew, TooMany };
StartsFit FitOfStarts(std::size_t starts, int players);

// Whether the starts, with the header's, are more than the game takes,
// whatever the players of the match.
bool TooManyStarts(std::size_t starts);

// "usable", "usable, 12 extra bytes", or what keeps the game from loading
// the map ("truncated: ends in the walls").
std::string VerdictWords(const MapFacts& facts);

// "enough for 1 player", "enough for 8 players".
std::string EnoughFor(int players);
