#include "maps/map_check.h"

#include "dos/standard_streams.h"
#include "maps/map_file.h"
#include "match/map_path.h"
#include "match/match_settings.h"

bool CountsCooperativeStarts() {
  return MatchSettings.OptionValue[kCoOperativeItem] == 1;
}

StartsFit FitOfStarts(std::size_t starts, int players) {
  const int allowed = PlayersAllowed(starts);
  if (allowed > map_limit::kMostPlayers) return StartsFit::TooMany;
  return allowed < players ? StartsFit::TooFew : StartsFit::Enough;
}

std::string ChosenMapProblem() {
  if (MatchSettings.SelectedMap.empty()) return {};
  const std::string name = MatchSettings.SelectedMap.str();
  const MapFacts facts = ReadMapFile(UserMapFile(name));
  const std::string opening = "fstarter: warning: " + name;
  if (!facts.Usable()) return opening + ": " + facts.words + "; the game may not load it\n";

  const bool cooperative = CountsCooperativeStarts();
  const auto& starts = cooperative ? facts.cooperativeStarts : facts.deathmatchStarts;
  const std::string kind = cooperative ? " co-operative" : " deathmatch";
  const int players = MatchSettings.OptionValue[kPlayersItem];
  const int allowed = PlayersAllowed(starts.size());
  const std::string counted = opening + " has " +
                              GroupedNumber(static_cast<std::int64_t>(starts.size())) + kind +
                              (starts.size() == 1 ? " start" : " starts");
  const StartsFit fit = FitOfStarts(starts.size(), players);
  if (fit == StartsFit::TooMany) {
    return counted + ": with the header's, more than the game's " +
           std::to_string(map_limit::kMostPlayers) + "\n";
  }
  if (fit == StartsFit::TooFew) {
    return counted + ": enough for " + std::to_string(allowed) + " players, not " +
           std::to_string(players) + "\n";
  }
  return {};
}

void WarnAboutChosenMap() {
  const std::string line = ChosenMapProblem();
  if (!line.empty()) WriteStandardError(line);
}
