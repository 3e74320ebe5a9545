/*
 * Carries the match settings between three forms: option texts, MatchValues and the menu's global
 * OptionValue array. A text passes CheckMatchText before SetMatchSetting stores it, and the later
 * steps use the stored numbers and indexes without checking them again. The word lists and the
 * menu items stand in the same order, so an index into a list is also the distance from the first
 * menu item of its group. MenuMatchValues and SetMenuMatchValues both depend on that.
 */
#include "match/match_values.h"

#include <optional>

#include "dos/dos_names.h"
#include "match/listed_words.h"
#include "match/match_settings.h"
#include "match/option_number.h"

namespace {

// Both bounds are themselves allowed: players run from 2 to 8.
struct NumberRule {
  int lowest;
  int highest;
};

// The bounds the menu steps each number within; the level's last depends
// on the episode and is checked against it apart.
NumberRule RuleOf(MatchSetting setting) {
  switch (setting) {
    case MatchSetting::Players:
      return {kFewestPlayers, kMostPlayersOffered};
    case MatchSetting::Episode:
      return {1, 3};
    case MatchSetting::Level:
      return {1, 11};
    // Any other setting would get these bounds too, so only the four number settings may be passed
    // in, as CheckMatchText does.
    default:
      return {1, 4};  // the skill
  }
}

// The comparison is exact, letter case included: "off" is found, "OFF" is not.
template <std::size_t N>
std::optional<std::size_t> WordIndex(const std::array<std::string_view, N>& words,
                                     std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == text) return i;
  }
  return std::nullopt;
}

constexpr std::array<std::string_view, 2> kMonstersWords = {"on", "off"};

std::string Quoted(MatchSetting setting, std::string_view text) {
  return std::string(kMatchSettingNames[static_cast<std::size_t>(setting)]) + " '" +
         std::string(text) + "'";
}

// Takes a MenuItem number, which counts from 1, and returns a reference, so the same call reads
// the menu's value or assigns it.
std::uint8_t& Value(int item) {
  return MatchSettings.OptionValue[static_cast<std::size_t>(item)];
}

}  // namespace

int LastLevel(int episode) {
  return episode == 1 ? 8 : 11;
}

// Judges the text alone, without the other settings: level 9 passes here even when the episode is
// 1.
std::string CheckMatchText(MatchSetting setting, std::string_view text) {
  switch (setting) {
    case MatchSetting::Monsters:
      if (WordIndex(kMonstersWords, text)) return {};
      return Quoted(setting, text) + " is not on or off";
    case MatchSetting::Respawn:
      if (WordIndex(kRespawnWords, text)) return {};
      return Quoted(setting, text) + " is not one of " + Listed(kRespawnWords, "or");
    case MatchSetting::Type:
      if (WordIndex(kGameTypeWords, text)) return {};
      return Quoted(setting, text) + " is not one of " + Listed(kGameTypeWords, "or");
    case MatchSetting::Map:
      // The picker offers only such names, and the launcher's line and
      // DOSBox's batch line take no other.
      if (IsDosName(text)) return {};
      return Quoted(setting, text) + " is not a DOS name (up to 8 characters, a dot and 3 more)";
    default: {
      const NumberRule rule = RuleOf(setting);
      if (ReadOptionNumber(text, rule.lowest, rule.highest)) return {};
      return Quoted(setting, text) + " is not a number from " + std::to_string(rule.lowest) +
             " to " + std::to_string(rule.highest);
    }
  }
}

std::string SetMatchSetting(MatchSetting setting, std::string_view text, MatchValues& values) {
  std::string wrong = CheckMatchText(setting, text);
  if (!wrong.empty()) return wrong;
  // The check above has already held the text to its own bounds, and all of those lie within 1 to
  // 11, so the result can be dereferenced. A setting with a bound above 11 would need this range
  // widened.
  const auto number = [&] { return *ReadOptionNumber(text, 1, 11); };
  switch (setting) {
    case MatchSetting::Players:
      values.players = number();
      break;
    case MatchSetting::Episode:
      values.episode = number();
      // A level set earlier is lost here: level 5 followed by episode 2 gives level 1.
      values.level = 1;  // as every key on the menu's episode item does
      break;
    case MatchSetting::Level:
      // This needs the episode already in values. With episode 1, "9" is refused because 9 is
      // above 8; with episode 2 it is set. The return comes before the assignment, so values stay
      // unchanged.
      if (number() > LastLevel(values.episode)) {
        return "level " + std::string(text) + " is not in episode " +
               std::to_string(values.episode) + ", which has levels 1 to " +
               std::to_string(LastLevel(values.episode));
      }
      values.level = number();
      break;
    case MatchSetting::Skill:
      values.skill = number();
      break;
    case MatchSetting::Monsters:
      values.monstersOff = text == "off";
      break;
    case MatchSetting::Respawn:
      values.respawn = *WordIndex(kRespawnWords, text);
      break;
    case MatchSetting::Type:
      values.type = *WordIndex(kGameTypeWords, text);
      break;
    case MatchSetting::Map:
      values.map = text;
      break;
  }
  return {};
}

std::string MatchSettingText(MatchSetting setting, const MatchValues& values) {
  switch (setting) {
    case MatchSetting::Players:
      return std::to_string(values.players);
    case MatchSetting::Episode:
      return std::to_string(values.episode);
    case MatchSetting::Level:
      return std::to_string(values.level);
    case MatchSetting::Skill:
      return std::to_string(values.skill);
    case MatchSetting::Monsters:
      return std::string(kMonstersWords[values.monstersOff ? 1 : 0]);
    case MatchSetting::Respawn:
      // The index is not checked here or for the type below; it has to come from WordIndex, the
      // menu loops or the defaults.
      return std::string(kRespawnWords[values.respawn]);
    case MatchSetting::Type:
      return std::string(kGameTypeWords[values.type]);
    case MatchSetting::Map:
      return values.map;
  }
  return {};
}

MatchValues MenuMatchValues() {
  MatchValues values;
  values.players = Value(kPlayersItem);
  values.episode = Value(kEpisodeItem);
  values.level = Value(kLevelItem);
  values.skill = Value(kSkillItem);
  values.monstersOff = Value(kMonstersItem) == kMonstersOff;
  // The group keeps one flag per item, and the flag that is set gives the index: item 8 gives 8 -
  // 6 = 2, "inventory". With no flag set, the default of MatchValues stays; with several, the last
  // one wins.
  for (int item = kRespawnMonstersItem; item <= kRespawnAllItem; ++item) {
    if (Value(item) != 0) values.respawn = static_cast<std::size_t>(item - kRespawnMonstersItem);
  }
  for (int item = kStandardDmItem; item <= kOldDukeMatchItem; ++item) {
    if (Value(item) != 0) values.type = static_cast<std::size_t>(item - kStandardDmItem);
  }
  values.map = MatchSettings.SelectedMap.str();
  return values;
}

void SetMenuMatchValues(const MatchValues& values) {
  // This has to come first, since it would overwrite anything set before it; it also puts the
  // cursor on the first item.
  SetStartValues();
  Value(kPlayersItem) = static_cast<std::uint8_t>(values.players);
  Value(kEpisodeItem) = static_cast<std::uint8_t>(values.episode);
  Value(kLevelItem) = static_cast<std::uint8_t>(values.level);
  Value(kSkillItem) = static_cast<std::uint8_t>(values.skill);
  Value(kMonstersItem) = values.monstersOff ? kMonstersOff : kMonstersOn;
  // The start values have switched on respawn "All" and "Standard DM". Left on beside a chosen
  // "monsters", the "All" flag would be read back by MenuMatchValues as the choice, being the
  // later item.
  for (int item = kRespawnMonstersItem; item <= kRespawnAllItem; ++item) Value(item) = 0;
  for (int item = kStandardDmItem; item <= kOldDukeMatchItem; ++item) Value(item) = 0;
  Value(kRespawnMonstersItem + static_cast<int>(values.respawn)) = 1;
  Value(kStandardDmItem + static_cast<int>(values.type)) = 1;
  // SelectedMap has room for 12 characters, just enough for the longest DOS name: 8, a dot and 3.
  MatchSettings.SelectedMap = values.map;
}
