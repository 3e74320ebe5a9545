/*
 * Holds the one match record; both functions overwrite it in place.
 */
#include "match/match_settings.h"

MatchSettingsRecord MatchSettings;

void ResetMatchSettings() {
  MatchSettings = MatchSettingsRecord{};
}

void SetStartValues() {
  MatchSettings.CurrentItem = kPlayersItem;
  // Element 0 is unused; the ones at 9 and 10 mark "All" and "Standard DM".
  MatchSettings.OptionValue = {0, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0};
}
