// The menu's match as values that can be written down: what the match
// options of the command line set and what the record of the last match
// (config/last_match_file.h) keeps. Each setting has one text form, the one
// its option takes, and one rule for reading it, so a record is held to the
// same rules as the command line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The settings in menu order, which is the order options are applied in:
// the episode before the level, since choosing an episode starts it at
// level 1.
enum class MatchSetting : std::uint8_t {
  Players,
  Episode,
  Level,
  Skill,
  Monsters,
  Respawn,
  Type,
  Map
};
inline constexpr std::size_t kMatchSettingCount = 8;

// The option of each setting, after "--", which is also its key in the
// record.
inline constexpr std::array<std::string_view, kMatchSettingCount> kMatchSettingNames = {
    "players", "episode", "level", "skill", "monsters", "respawn", "type", "map"};

// The words of --respawn and --type, in the order of their menu items.
inline constexpr std::array<std::string_view, 4> kRespawnWords = {"monsters", "items", "inventory",
                                                                  "all"};
inline constexpr std::array<std::string_view, 3> kGameTypeWords = {"dm", "coop", "olddm"};

struct MatchValues {
  int players = 2;
  int episode = 1;
  int level = 1;
  int skill = 1;
  bool monstersOff = false;
  std::size_t respawn = 3;  // an index of kRespawnWords
  std::size_t type = 0;     // an index of kGameTypeWords
  std::string map;          // the user map, as the catalogue names it; empty for none
  bool operator==(const MatchValues&) const = default;
};

// The last level of `episode`: episode 1 has eight, the others eleven.
int LastLevel(int episode);

// What is wrong with `text` as the option of `setting` takes it, in the
// words of the option's line ("players '9' is not a number from 2 to 8"),
// or "". A level is held to 1..11 here; to its episode by SetMatchSetting.
std::string CheckMatchText(MatchSetting setting, std::string_view text);

// Sets `setting` from `text` as the menu would: an episode starts at
// level 1, a level beyond its episode's last is refused. The words of what
// is wrong, `values` then as they were; "" when it is set.
std::string SetMatchSetting(MatchSetting setting, std::string_view text, MatchValues& values);

// The setting's text as its option takes it ("8", "off", "coop", "CTF.MAP").
std::string MatchSettingText(MatchSetting setting, const MatchValues& values);

// The match the menu holds now (MatchSettings), and the menu set to
// `values` with the cursor on the first item, as SetStartValues leaves it.
MatchValues MenuMatchValues();
void SetMenuMatchValues(const MatchValues& values);
