#include "maps/map_wording.h"

#include <algorithm>
#include <numeric>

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

namespace {

const std::vector<MapStart>& CountedStarts(const MapFacts& facts) {
  return CountsCooperativeStarts() ? facts.cooperativeStarts : facts.deathmatchStarts;
}

}  // namespace

MapOutcome OutcomeOf(const MapFacts& facts) {
  if (facts.outcome == MapOutcome::WillNotStart) return facts.outcome;
  if (facts.sprites && TooManyStarts(CountedStarts(facts).size())) {
    return MapOutcome::WillNotStart;
  }
  return facts.outcome;
}

std::string VerdictWords(const MapFacts& facts) {
  if (facts.outcome == MapOutcome::WillNotStart) return "will not start: " + facts.fault;
  if (OutcomeOf(facts) == MapOutcome::WillNotStart) {
    const bool cooperative = CountsCooperativeStarts();
    return "will not start: too many player sprites (" +
           Counted(static_cast<std::int64_t>(CountedStarts(facts).size()),
                   cooperative ? "co-operative start" : "deathmatch start",
                   cooperative ? "co-operative starts" : "deathmatch starts") +
           " and player 1's; the game takes " + std::to_string(map_limit::kMostPlayers) + ")";
  }
  if (facts.outcome == MapOutcome::PlaysWithFaults) return "plays with faults: " + facts.fault;
  // Bytes the game never reads do not keep it from loading the map, but a
  // tool may have left them, and the user may want to know.
  if (facts.extraBytes > 0) {
    return "plays, " + GroupedNumber(static_cast<std::int64_t>(facts.extraBytes)) + " extra bytes";
  }
  return "plays";
}

int PlacesOf(const std::vector<MapStart>& starts) {
  // Starts joined by any chain of near ones are one place; sorted by x, only
  // the starts less than 256 units further along can be near.
  constexpr std::int64_t kApart = 256;
  std::vector<std::size_t> order(starts.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&starts](std::size_t a, std::size_t b) { return starts[a].at.x < starts[b].at.x; });
  std::vector<std::size_t> place(starts.size());
  std::iota(place.begin(), place.end(), 0);
  const auto root = [&place](std::size_t i) {
    while (place[i] != i) i = place[i] = place[place[i]];
    return i;
  };
  int places = static_cast<int>(starts.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const MapPoint a = starts[order[i]].at;
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      const MapPoint b = starts[order[j]].at;
      const std::int64_t dx = std::int64_t{b.x} - a.x;
      if (dx >= kApart) break;
      const std::int64_t dy = std::int64_t{b.y} - a.y;
      if (dx * dx + dy * dy >= kApart * kApart) continue;
      const std::size_t ra = root(order[i]);
      const std::size_t rb = root(order[j]);
      if (ra == rb) continue;
      place[ra] = rb;
      --places;
    }
  }
  return places;
}

std::string StartsCounted(const std::vector<MapStart>& starts, const char* kind) {
  std::string text = GroupedNumber(static_cast<std::int64_t>(starts.size())) + " " + kind +
                     (starts.size() == 1 ? " start" : " starts");
  const int places = PlacesOf(starts);
  if (places < static_cast<int>(starts.size())) {
    text += ", " + Counted(places, "place", "places");
  }
  return text;
}

std::string StartsAllow(std::size_t starts, bool cooperative) {
  if (TooManyStarts(starts)) {
    return cooperative ? "too many for a co-operative match" : "too many for a deathmatch";
  }
  return EnoughFor(starts);
}

std::string EnoughFor(std::size_t starts) {
  const int allowed = PlayersAllowed(starts);
  const int players = std::min(allowed, kMostPlayersOffered);
  std::string text =
      "enough for " + std::to_string(players) + (players == 1 ? " player" : " players");
  if (players < allowed) text += " (" + std::to_string(allowed) + " starts)";
  return text;
}
