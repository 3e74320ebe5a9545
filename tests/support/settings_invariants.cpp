/*
 * Checks the global match settings rule by rule and counts each one broken, going on after a
 * failure.
 */
#include "support/settings_invariants.h"

#include <string_view>

#include "match/match_settings.h"

int SettingsInvariantViolations() {
  int violations = 0;
  auto expect = [&violations](bool holds) { violations += holds ? 0 : 1; };
  const auto& v = MatchSettings.OptionValue;
  if (MatchSettings.CurrentItem == 0) return 0;  // still starting up
  // Exactly one choice may be set: 0+1+0+0 holds, while 1+1+0+0 and all zeros do not.
  expect(v[6] + v[7] + v[8] + v[9] == 1);
  expect(v[10] + v[11] + v[12] == 1);
  for (int item = 5; item <= 12; ++item) expect(v[item] <= 1);
  expect(v[kPlayersItem] >= kFewestPlayers && v[kPlayersItem] <= kMostPlayersOffered);
  expect(v[2] >= 1 && v[2] <= 3);
  // The upper bound depends on item 2: a 9 here is a violation when item 2 is 1, but holds when it
  // is 2.
  expect(v[3] >= 1 && v[3] <= (v[2] == 1 ? 8 : 11));
  expect(v[4] >= 1 && v[4] <= 4);
  expect(MatchSettings.CurrentItem >= 1 && MatchSettings.CurrentItem <= 13);
  expect(MatchSettings.PlayerName.view().find('"') == std::string_view::npos);
  for (int k = 1; k <= kMacroCount; ++k) {
    expect(MatchSettings.CombatMacro[static_cast<std::size_t>(k)].view().find('"') ==
           std::string_view::npos);
  }
  return violations;
}
