// The match settings: the one global record of everything the user chooses
// for the match, and the constant tables that turn its values into screen
// text and screen rows. Every subsystem reads and writes the record in
// place; nothing is copied or passed around. Indexes count from 1 as the
// menu does; element 0 of each array is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bounded_text.h"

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

// Screen rows of items 1..13 and, at 14, of the User Map line.
inline constexpr std::array<int, 15> ItemRow = {0,  2,  4,  6,  8,  10, 12, 13,
                                                14, 15, 17, 18, 19, 21, 23};

inline constexpr std::array<std::string_view, 4> EpisodeNames = {
    "", "L.A. Meltdown   ", "Lunar Apocalypse", "Shrapnel City   "};

// Levels 1..8 of episode 1 (entries 0..7), 1..11 of episode 2 (8..18) and of
// episode 3 (19..29), then skills 1..4 (30..33), with their trailing blanks.
inline constexpr std::array<std::string_view, 34> LevelNames = {
    "Hollywood Holocaust", "Red Light District ", "Death Row          ", "Toxic Dump         ",
    "The Abyss          ", "Launch Facility    ", "Faces of Death (DM)", "DM Level 1 (DM)    ",
    "Moonbase           ", "Incubator          ", "Warp Factor        ", "Fusion Station     ",
    "Occupied Territory ", "Tiberius Station   ", "Lunar Reactor      ", "Dark Side          ",
    "Overlord           ", "Spin Cycle         ", "Lunatic Fringe     ", "Raw Meat           ",
    "Bank Roll          ", "Flood Zone         ", "L.A. Rumble        ", "Movie Set          ",
    "Rabid Transit      ", "Fahrenheit         ", "Hotel Hell         ", "Stadium            ",
    "Tier Drops         ", "Freeway            ", "Piece of Cake      ", "Let's Rock        ",
    "Come Get Some      ", "Damn I'm Good     ",
};

// The table entry of level `level` in episode `episode` (1..3), and of skill 1..4.
constexpr int LevelEntry(int episode, int level) {
  return episode == 1 ? level - 1 : episode == 2 ? level + 7 : level + 18;
}
constexpr int SkillEntry(int skill) {
  return skill + 29;
}

inline constexpr std::string_view VersionText = "1.12";

// "You have been using FragStart'er v1.12 by Ansgar Wellmut" and a line end.
std::string FarewellLine();
