#include "maps/map_check.h"

#include <vector>

#include "dos/directory_search.h"
#include "dos/standard_streams.h"
#include "maps/map_file.h"
#include "maps/map_wording.h"
#include "match/listed_words.h"
#include "match/map_path.h"
#include "match/match_settings.h"

namespace {

std::string FitProblem(const std::string& name) {
  const MapFacts facts = ReadMapFile(UserMapFile(name), MapReading::Verdict);
  const std::string opening = "fstarter: warning: " + name;
  const StartKind kind = MenuStartKind();
  // A map that plays with faults is the user's to judge: the panel and
  // --list-maps name the fault; only a map the game cannot start is told.
  if (OutcomeOf(facts, kind) == MapOutcome::WillNotStart)
    return opening + ": " + VerdictWords(facts, kind) + "\n";

  const bool cooperative = kind == StartKind::Cooperative;
  const auto& starts = StartsOf(facts, kind);
  const int players = MatchSettings.OptionValue[kPlayersItem];
  if (FitOfStarts(starts.size(), players) != StartsFit::TooFew) return {};
  return opening + " has " +
         StartsCounted(starts, cooperative ? "co-operative" : "deathmatch", facts.headerStart) +
         ": " + EnoughFor(starts.size()) + ", not " + std::to_string(players) + "\n";
}

// The game opens the map by the name it is given, which DOSBox matches
// against the folder without letter case: which of the twins it opens is
// DOSBox's choice, not the user's.
std::string TwinsProblem(const std::string& name) {
  std::vector<std::string> twins;
  const std::string pattern = UserMapFile(name);  // no wildcard: every case of the name
  FindFileRecord record;
  for (int found = FindFirst(pattern.c_str(), file_attribute::kAll, record); found == 0;
       found = FindNext(record)) {
    if (record.name.data() != name) twins.emplace_back(record.name.data());
  }
  if (twins.empty()) return {};
  return "fstarter: warning: " + name + ": the map folder also holds " +
         Listed(std::vector<std::string_view>(twins.begin(), twins.end()), "and") +
         "; DOSBox ignores letter case, so the game may load " +
         (twins.size() == 1 ? "that one" : "one of them") + " instead\n";
}

}  // namespace

std::string ChosenMapProblem(MapPathForm launcher) {
  if (MatchSettings.SelectedMap.empty()) return {};
  const std::string name = MatchSettings.SelectedMap.str();
  std::string lines = FitProblem(name);
  if (launcher == MapPathForm::Dos) lines += TwinsProblem(name);
  return lines;
}

void WarnAboutChosenMap(MapPathForm launcher) {
  const std::string lines = ChosenMapProblem(launcher);
  if (!lines.empty()) WriteStandardError(lines);
}
