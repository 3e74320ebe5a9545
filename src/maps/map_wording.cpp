#include "maps/map_wording.h"

#include "match/match_settings.h"

bool CountsCooperativeStarts() {
  return MatchSettings.OptionValue[kCoOperativeItem] == 1;
}

bool TooManyStarts(std::size_t starts) {
  return PlayersAllowed(starts) > map_limit::kMostPlayers;
}

StartsFit FitOfStarts(std::size_t starts, int players) {
  if (TooManyStarts(starts)) return StartsFit::TooMany;
  return PlayersAllowed(starts) < players ? StartsFit::TooFew : StartsFit::Enough;
}

std::string VerdictWords(const MapFacts& facts) {
  // Bytes the game never reads do not keep it from loading the map, but a
  // tool may have left them, and the user may want to know.
  if (facts.Usable() && facts.extraBytes > 0) {
    return "usable, " + GroupedNumber(static_cast<std::int64_t>(facts.extraBytes)) + " extra bytes";
  }
  return facts.words;
}

std::string EnoughFor(int players) {
  return "enough for " + std::to_string(players) + (players == 1 ? " player" : " players");
}
