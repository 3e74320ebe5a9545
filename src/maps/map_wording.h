// How a map is put to the user, in the one wording that the map panel,
// --list-maps, --show-map and the warning before F10 all use, so that no two
// of them call the same map by different words: what the game makes of it
// in the match chosen, the players its starts allow, and the rule that
// decides whether those suit the match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maps/map_file.h"

// How many players the starts of one kind allow: one each, and the header's.
inline int PlayersAllowed(std::size_t starts) {
  return static_cast<int>(starts) + 1;
}

// Whether the menu's match counts the co-operative starts (a co-operative
// match) rather than the deathmatch ones (every other game type).
bool CountsCooperativeStarts();
StartKind MenuStartKind();

// The starts of `kind`, and their name: "deathmatch", "co-operative".
const std::vector<MapStart>& StartsOf(const MapFacts& facts, StartKind kind);
const char* KindName(StartKind kind);

// Whether the starts, with the header's, are more player sprites than the
// game takes: a match of their kind exits with "Too many player sprites".
bool TooManyStarts(std::size_t starts);

// How `starts` starts of the kind the match counts suit a match of
// `players`: each player but the first needs a start of his own.
enum class StartsFit : std::uint8_t { Enough, TooFew, TooMany };
StartsFit FitOfStarts(std::size_t starts, int players);

// What the game makes of the map in a match that counts the starts of
// `kind`: the file's outcome; a map with too many starts of that kind will
// not start, and one with a start of that kind outside every sector plays
// with that fault.
MapOutcome OutcomeOf(const MapFacts& facts, StartKind kind);

// The outcome word first, then what decided it: "plays", "plays, 12 extra
// bytes", "plays with faults: deathmatch start 3 is outside the map",
// "plays with faults: truncated: 3 of 12 sprites missing", "will not
// start: player 1 starts outside the map".
std::string VerdictWords(const MapFacts& facts, StartKind kind);

// The places the starts give, player 1's among them: starts closer than
// 256 units to one another (a player's width) are one place, where players
// spawn into each other.
int PlacesOf(const std::vector<MapStart>& starts);

// "1 DM start", "7 DM starts", "3 DM starts, 1 place": `kind` names them.
// Given player 1's start (`header`), the places count it with them, and
// say for how many players: "7 DM starts, 6 places for 8".
std::string StartsCounted(const std::vector<MapStart>& starts, const char* kind,
                          const std::optional<MapStart>& header = std::nullopt);

// What `starts` starts of one kind allow: "enough for 1 player", "enough for
// 8 players (12 starts)" where a match has room for fewer players than the
// starts (player 1's among them), and "too many for a deathmatch" ("... for
// a co-operative match") where the game refuses them.
std::string StartsAllow(std::size_t starts, bool cooperative);

// "enough for 1 player", "enough for 8 players": the players a number of
// starts allows, at most a match's.
std::string EnoughFor(std::size_t starts);

// The notes under an outline, each in brackets: what its frame leaves out
// ("(a far-off point is left out)", "(2 unreachable rooms are left out)"),
// and for a map whose walls all stand on one spot, that it is drawn as one
// mark.
std::vector<std::string> OutlineNotes(const MapFacts& facts);
