/*
 * Builds the match and network that the menu starts with in layers: the recorded match under
 * --again, then the network options, then each match option's text, so a later layer overrides an
 * earlier one. The first error ends the work and is returned in the outcome. For each setting,
 * `sources` holds the option that chose it. CheckStartMap reads the map's entry to treat a
 * recorded map differently from one given on the line, so it needs the start that
 * ResolveStartMatch filled.
 */
#include "app/start_match.h"

#include <unistd.h>

#include "app/map_commands.h"
#include "dos/failure.h"

StartMatchOutcome ResolveStartMatch(const ProgramOptions& options,
                                    const std::optional<RecordedMatch>& recorded) {
  StartMatchOutcome outcome;
  StartMatch& start = outcome.start;
  outcome.network = options.launch.network;
  start.again = options.again;
  if (options.again && recorded) {
    start.set = true;
    start.values = recorded->match;
    start.sources.fill("--again");
    // After the fill, since a record without a map chose none and so has no source to name.
    if (recorded->match.map.empty())
      start.sources[static_cast<std::size_t>(MatchSetting::Map)] = "";
    // The command line's own role wins, with its host and port.
    if (outcome.network.role == NetworkSettingsRecord::None &&
        recorded->network.role != NetworkSettingsRecord::None) {
      outcome.network = recorded->network;
      start.networkFromRecord = true;
    }
  }
  // Tests the line's own role, not outcome.network's, which may hold the record's role by now.
  if (options.again && options.launch.network.role == NetworkSettingsRecord::None) {
    const NetworkOptions given{false,
                               nullptr,
                               options.againPort ? &*options.againPort : nullptr,
                               options.againWait ? &*options.againWait : nullptr,
                               geteuid() == 0,
                               true};
    const std::string wrong = ReadAgainNetworkOptions(given, outcome.network);
    if (!wrong.empty()) {
      outcome.error = wrong;
      return outcome;
    }
  }
  for (std::size_t i = 0; i < kMatchSettingCount; ++i) {
    if (!options.match[i]) continue;
    start.set = true;
    const auto setting = static_cast<MatchSetting>(i);
    const std::string wrong = SetMatchSetting(setting, *options.match[i], start.values);
    if (!wrong.empty()) {
      outcome.error = "fstarter: " + wrong + "\n";
      return outcome;
    }
    const std::string option = "--" + std::string(kMatchSettingNames[i]);
    start.sources[i] = option;
    // An episode also settles the level, so both name this option; a level option handled later in
    // the loop puts its own name there.
    if (setting == MatchSetting::Episode) {
      start.sources[static_cast<std::size_t>(MatchSetting::Level)] = option;
    }
  }
  return outcome;
}

MapCheck CheckStartMap(StartMatch& start) {
  std::string& map = start.values.map;
  if (map.empty()) return {};
  const bool fromRecord = start.sources[static_cast<std::size_t>(MatchSetting::Map)] == "--again";
  std::optional<std::string> listed;
  try {
    listed = CatalogueMapName(map);
  } catch (const RuntimeError& failure) {
    return {failure.code, "fstarter: " + failure.words + "\n"};
  }
  if (listed) {
    map = *listed;
    return {};
  }
  if (!fromRecord) return {2, "fstarter: no map '" + map + "' in the map directory\n"};
  // Built before the map is cleared, as the line quotes its name. The empty status below marks a
  // warning, not an end.
  const std::string line = "fstarter: warning: --again: the recorded map " + map +
                           " is no longer in the map directory; no map\n";
  map.clear();
  start.sources[static_cast<std::size_t>(MatchSetting::Map)] = "";
  return {std::nullopt, line};
}
