// The match settings: the one global record of everything the user chooses
// for the match. Every subsystem reads and writes the record in place;
// nothing is copied or passed around. Indexes count from 1 as the menu does;
// element 0 of each array is unused. The texts and rows that show the values
// belong to the main screen.
#pragma once

#include <array>
#include <cstdint>

#include "dos/bounded_text.h"

// The main-menu items, top to bottom. Items 1..12 keep their value in
// OptionValue under the same index; item 13 is PlayerName. The User Map line
// (14) is shown but cannot be highlighted.
enum MenuItem : std::uint8_t {
  kPlayersItem = 1,
  kEpisodeItem = 2,
  kLevelItem = 3,
  kSkillItem = 4,
  kMonstersItem = 5,
  kRespawnMonstersItem = 6,
  kRespawnItemsItem = 7,
  kRespawnInventoryItem = 8,
  kRespawnAllItem = 9,
  kStandardDmItem = 10,
  kCoOperativeItem = 11,
  kOldDukeMatchItem = 12,
  kNameItem = 13,
  kUserMapLine = 14,
};

// The players a match may have, as the menu steps them.
inline constexpr int kFewestPlayers = 2;
inline constexpr int kMostPlayersOffered = 8;

// The value of the Monsters item: it keeps whether the monsters are off,
// the launcher's /m.
inline constexpr std::uint8_t kMonstersOn = 0;
inline constexpr std::uint8_t kMonstersOff = 1;

inline constexpr int kMacroCount = 10;

struct MatchSettingsRecord {
  std::uint8_t CurrentItem = 0;                   // 1..13
  std::array<std::uint8_t, 13> OptionValue{};     // [1..12]
  std::array<BoundedText<33>, 11> CombatMacro{};  // [1..10]
  BoundedText<10> PlayerName;
  BoundedText<12> SelectedMap;  // empty: no user map chosen
  BoundedText<12> MapPath;      // directory prefix of the user maps
  std::uint8_t LastKey = 0;     // the last code read from the keyboard
};

extern MatchSettingsRecord MatchSettings;

// Every field zero or empty, as at program start.
void ResetMatchSettings();

// The start values: item 1 highlighted; players 2, episode 1, level 1,
// skill 1, monsters on, respawn "All", game type "Standard DM".
void SetStartValues();
