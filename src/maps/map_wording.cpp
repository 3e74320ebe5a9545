#include "maps/map_wording.h"

#include <algorithm>
#include <numeric>

#include "match/match_settings.h"

bool CountsCooperativeStarts() {
  return MatchSettings.OptionValue[kCoOperativeItem] == 1;
}

StartKind MenuStartKind() {
  return CountsCooperativeStarts() ? StartKind::Cooperative : StartKind::Deathmatch;
}

const std::vector<MapStart>& StartsOf(const MapFacts& facts, StartKind kind) {
  return kind == StartKind::Cooperative ? facts.cooperativeStarts : facts.deathmatchStarts;
}

const char* KindName(StartKind kind) {
  return kind == StartKind::Cooperative ? "co-operative" : "deathmatch";
}

bool TooManyStarts(std::size_t starts) {
  return PlayersAllowed(starts) > map_limit::kMostPlayers;
}

StartsFit FitOfStarts(std::size_t starts, int players) {
  // Tested first: a count past the limit could otherwise cover `players` and pass as Enough.
  if (TooManyStarts(starts)) return StartsFit::TooMany;
  return PlayersAllowed(starts) < players ? StartsFit::TooFew : StartsFit::Enough;
}

namespace {

// The first start of `kind` that no sector holds, counted from 1 in the
// file's order; none when every one is in a sector.
std::optional<std::size_t> StartOutside(const MapFacts& facts, StartKind kind) {
  const std::vector<MapStart>& starts = StartsOf(facts, kind);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!starts[i].Inside()) return i + 1;
  }
  return std::nullopt;
}

}  // namespace

MapOutcome OutcomeOf(const MapFacts& facts, StartKind kind) {
  if (facts.outcome == MapOutcome::WillNotStart) return facts.outcome;
  if (facts.sprites && TooManyStarts(StartsOf(facts, kind).size())) {
    return MapOutcome::WillNotStart;
  }
  if (StartOutside(facts, kind)) return MapOutcome::PlaysWithFaults;
  return facts.outcome;
}

std::string VerdictWords(const MapFacts& facts, StartKind kind) {
  if (facts.outcome == MapOutcome::WillNotStart) return "will not start: " + facts.fault;
  const std::string name = KindName(kind);
  if (OutcomeOf(facts, kind) == MapOutcome::WillNotStart) {
    return "will not start: too many player sprites (" +
           Counted(static_cast<std::int64_t>(StartsOf(facts, kind).size()),
                   (name + " start").c_str(), (name + " starts").c_str()) +
           " and player 1's; the game takes " + std::to_string(map_limit::kMostPlayers) + ")";
  }
  // A player put outside every sector dies at once: the worst a match of
  // this kind meets, so it is named before the file's faults.
  if (const auto outside = StartOutside(facts, kind)) {
    return "plays with faults: " + name + " start " + std::to_string(*outside) +
           " is outside the map";
  }
  if (facts.outcome == MapOutcome::PlaysWithFaults) return "plays with faults: " + facts.fault;
  // Bytes the game never reads do not keep it from loading the map, but a
  // tool may have left them, and the user may want to know.
  if (facts.extraBytes > 0) {
    return "plays, " + GroupedNumber(static_cast<std::int64_t>(facts.extraBytes)) + " extra bytes";
  }
  return "plays";
}

// Counts groups by union-find: each start begins as its own place, and each join of two groups
// takes one off. Starts at x = 0, 200 and 400 on one y form a single place, though the outer two
// are 400 apart. A distance of exactly 256 keeps two starts apart, and an empty list gives 0.
int PlacesOf(const std::vector<MapStart>& starts) {
  // Starts joined by any chain of near ones are one place; sorted by x, only
  // the starts less than 256 units further along can be near.
  constexpr std::int64_t kApart = 256;
  std::vector<std::size_t> order(starts.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&starts](std::size_t a, std::size_t b) { return starts[a].at.x < starts[b].at.x; });
  // Indexed by a start's position in `starts`, not in the sorted order, so lookups go through
  // order[].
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
      // The sort makes dx non-negative and growing with j, so no later start can be near either.
      if (dx >= kApart) break;
      const std::int64_t dy = std::int64_t{b.y} - a.y;
      if (dx * dx + dy * dy >= kApart * kApart) continue;
      const std::size_t ra = root(order[i]);
      const std::size_t rb = root(order[j]);
      // Already joined through other starts; counting the pair again would make `places` too low.
      if (ra == rb) continue;
      place[ra] = rb;
      --places;
    }
  }
  return places;
}

std::string StartsCounted(const std::vector<MapStart>& starts, const char* kind,
                          const std::optional<MapStart>& header) {
  std::string text = GroupedNumber(static_cast<std::int64_t>(starts.size())) + " " + kind +
                     (starts.size() == 1 ? " start" : " starts");
  // Player 1 spawns at the header's start: a start beside it is his place
  // too.
  std::vector<MapStart> spawns = starts;
  if (header && !starts.empty()) spawns.push_back(*header);
  const int places = PlacesOf(spawns);
  if (places < static_cast<int>(spawns.size())) {
    text += ", " + Counted(places, "place", "places");
    // With player 1's, the places are for one more player than the starts.
    if (spawns.size() > starts.size()) text += " for " + std::to_string(spawns.size());
  }
  return text;
}

std::string StartsAllow(std::size_t starts, bool cooperative) {
  // Has to come before EnoughFor, which does not test the game's limit and would call such a map
  // enough.
  if (TooManyStarts(starts)) {
    return cooperative ? "too many for a co-operative match" : "too many for a deathmatch";
  }
  return EnoughFor(starts);
}

std::string EnoughFor(std::size_t starts) {
  const int allowed = PlayersAllowed(starts);
  // The number named is capped at what can be offered; when the cap bites, the bracket below adds
  // the uncapped figure.
  const int players = std::min(allowed, kMostPlayersOffered);
  std::string text =
      "enough for " + std::to_string(players) + (players == 1 ? " player" : " players");
  if (players < allowed) text += " (" + std::to_string(allowed) + " starts)";
  return text;
}

std::vector<std::string> OutlineNotes(const MapFacts& facts) {
  std::vector<std::string> notes;
  if (facts.farPointsLeftOut == 1) notes.emplace_back("(a far-off point is left out)");
  if (facts.farPointsLeftOut > 1) {
    notes.push_back("(" + GroupedNumber(facts.farPointsLeftOut) + " far-off points are left out)");
  }
  if (facts.unreachableRoomsLeftOut == 1) notes.emplace_back("(an unreachable room is left out)");
  if (facts.unreachableRoomsLeftOut > 1) {
    notes.push_back("(" + GroupedNumber(facts.unreachableRoomsLeftOut) +
                    " unreachable rooms are left out)");
  }
  if (!facts.outline.empty() && facts.lowest == facts.highest) {
    notes.emplace_back("(every wall stands on one spot: drawn as one mark)");
  }
  return notes;
}
