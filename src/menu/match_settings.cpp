/*
 * Defines the shared settings record. ResetMatchSettings replaces all of it, while SetStartValues
 * leaves the name, macros and maps alone.
 */
#include "menu/match_settings.h"

#include <string>

MatchSettingsRecord MatchSettings;

void ResetMatchSettings() {
  MatchSettings = MatchSettingsRecord{};
}

void SetStartValues() {
  MatchSettings.CurrentItem = kPlayersItem;
  MatchSettings.OptionValue = {0, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0};
}

std::string FarewellLine() {
  return "You have been using FragStart'er v" + std::string(VersionText) + " by Ansgar Wellmut\r\n";
}
