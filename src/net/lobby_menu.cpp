/*
 * Translates between the menu's item values in MatchSettings and the lobby's settings message, in
 * both directions. Groups where one item is marked travel as a number counted from 1: MarkedOf
 * makes that number from the marks, and Mark makes the marks from it. The putting helpers share
 * one changed flag that they raise but never lower, so it sums up the whole update.
 */
#include "net/lobby_menu.h"

#include <algorithm>

#include "match/match_settings.h"

namespace {

// The marked one of the items first..last, counted from 1; 0 for none.
std::uint8_t MarkedOf(int first, int last) {
  // With items 10 to 13 and 12 marked the result is 3; if several were marked, the first counts.
  for (int item = first; item <= last; ++item) {
    if (MatchSettings.OptionValue[static_cast<std::size_t>(item)] != 0) {
      return static_cast<std::uint8_t>(item - first + 1);
    }
  }
  return 0;
}

void Mark(int first, int last, int chosen, bool& changed) {
  for (int item = first; item <= last; ++item) {
    const std::uint8_t value = item - first + 1 == chosen ? 1 : 0;
    auto& slot = MatchSettings.OptionValue[static_cast<std::size_t>(item)];
    if (slot != value) changed = true;
    slot = value;
  }
}

void Put(int item, std::uint8_t value, bool& changed) {
  auto& slot = MatchSettings.OptionValue[static_cast<std::size_t>(item)];
  if (slot != value) changed = true;
  slot = value;
}

}  // namespace

std::string LobbyName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    // Where char is signed, bytes from 0x80 up are negative and fall under the first test; where
    // it is unsigned, under the second.
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return safe;
}

LobbySettings SettingsOfMenu() {
  const auto& value = MatchSettings.OptionValue;
  LobbySettings settings;
  settings.players = value[kPlayersItem];
  settings.episode = value[kEpisodeItem];
  settings.level = value[kLevelItem];
  settings.skill = value[kSkillItem];
  settings.monstersOff = value[kMonstersItem] == kMonstersOff;
  // The menu always marks one of each group; a record that did not would
  // make a message every joiner refuses.
  settings.respawn = std::max<std::uint8_t>(MarkedOf(kRespawnMonstersItem, kRespawnAllItem), 1);
  settings.gameType = std::max<std::uint8_t>(MarkedOf(kStandardDmItem, kOldDukeMatchItem), 1);
  settings.hostName = LobbyName(MatchSettings.PlayerName.view());
  settings.map = std::string(MatchSettings.SelectedMap.view());
  return settings;
}

bool PutSettingsInMenu(const LobbySettings& settings, std::string_view mapName) {
  bool changed = false;
  // Values are stored as they come; for a message from the host, ParseSettings has already checked
  // their ranges.
  Put(kPlayersItem, settings.players, changed);
  Put(kEpisodeItem, settings.episode, changed);
  Put(kLevelItem, settings.level, changed);
  Put(kSkillItem, settings.skill, changed);
  Put(kMonstersItem, settings.monstersOff ? kMonstersOff : kMonstersOn, changed);
  Mark(kRespawnMonstersItem, kRespawnAllItem, settings.respawn, changed);
  Mark(kStandardDmItem, kOldDukeMatchItem, settings.gameType, changed);
  if (MatchSettings.SelectedMap.view() != mapName) {
    MatchSettings.SelectedMap = mapName;
    changed = true;
  }
  return changed;
}
