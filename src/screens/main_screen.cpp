/*
 * Draws the box of match options and fills it from MatchSettings, which it only reads.
 * DrawMainScreen lays down the frame, title and legend, and DrawValues writes the values into its
 * gaps, then shows or hides the map panel. The frame has to come first, since its blanks would
 * wipe the values. NetworkRoleLine makes the text that DrawValues takes as the panel's heading.
 */
#include "screens/main_screen.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/pc_colours.h"
#include "match/match_settings.h"
#include "match/version.h"
#include "screens/map_panel.h"

namespace {

using namespace pc_colour;

constexpr int kHighlight = kLightMagenta;  // the console keeps the low three bits: magenta

// The frame, rows 1..24; every line is 45 characters, written at column 18.
constexpr std::string_view kTop = "╔═══════════════════════════════════════════╗";
constexpr std::string_view kSeparator = "╟───────────────────────────────────────────╢";
// The gaps must stay in step with the column constants and ItemRow: the three blanks of a value
// are columns 57..59, and the first line here is row 1.
constexpr auto kFrame = cp437::LinesFromUtf8<45, 24>({
    kTop,
    "║ No. of Players                      [   ] ║",
    kSeparator,
    "║ Episode [                         ] [   ] ║",
    kSeparator,
    "║ Level [                           ] [   ] ║",
    kSeparator,
    "║ Skill [                           ] [   ] ║",
    kSeparator,
    "║ Monsters                            [   ] ║",
    kSeparator,
    "║ Respawn                    Monsters [   ] ║",
    "║                               Items [   ] ║",
    "║                     Inventory Items [   ] ║",
    "║                                 All [   ] ║",
    kSeparator,
    "║ DukeMatch Type          Standard DM [   ] ║",
    "║                        Co-Operative [   ] ║",
    "║                       Old DukeMatch [   ] ║",
    kSeparator,
    "║ DukeMatch Name             [            ] ║",
    kSeparator,
    "║ User Map                 [              ] ║",
    "╚═══════════════════════════════════════════╝",
});

// A value framed to three characters: " 9 ", " 10".
std::string NumberText(int value) {
  const std::string digits = std::to_string(value);
  // The fixed width lets " 9 " wipe all of " 10"; a three-digit number would run over the bracket
  // at column 60.
  return digits.size() == 1 ? " " + digits + " " : " " + digits;
}

int HighlightOf(int item) {
  return MatchSettings.CurrentItem == item ? kHighlight : kBlue;
}

}  // namespace

void DrawMainScreen() {
  WriteLinesAt(18, 1, kBlue, kLightGreen, kFrame);
  WriteAt(30, 1, kBlue, kLightCyan, "[ FragStart'er " + std::string(VersionText) + " ]");
  // The User Map line is row 23, so the legend lies on the bottom border, row 24.
  const int legendRow = ItemRow[kUserMapLine] + 1;
  WriteAt(20, legendRow, kBlue, kLightRed, "[ESC Quit]");
  WriteAt(31, legendRow, kBlue, kLightRed, "[F1 Macros]");
  WriteAt(43, legendRow, kBlue, kLightRed, "[F2 Map]");
  WriteAt(52, legendRow, kBlue, kLightRed, "[F10 GO!]");
}

void DrawValues(std::string_view role) {
  const auto& value = MatchSettings.OptionValue;
  const int episode = value[kEpisodeItem];
  // Every value is written again on each call, so an item that has just lost the highlight gets
  // its blue back. The name, item 13, follows the loop because its field is wider.
  for (int item = kPlayersItem; item <= kOldDukeMatchItem; ++item) {
    const int row = ItemRow[item];
    const int h = HighlightOf(item);
    if (item <= kSkillItem) WriteAt(kValueColumn, row, h, kLightGreen, NumberText(value[item]));
    // Outside 1..3 the number is still drawn, but no episode or level name is looked up.
    if (item == kEpisodeItem && episode >= 1 && episode <= 3) {
      WriteAt(30, row, kBlue, kLightRed, EpisodeNames[episode]);
    }
    if (item == kLevelItem && episode >= 1 && episode <= 3) {
      // Episode 2, level 1 gives entry 8 and episode 3, level 11 gives entry 29. The level is not
      // checked here, so it must already suit the episode.
      WriteAt(28, row, kBlue, kLightRed, LevelNames[LevelEntry(episode, value[kLevelItem])]);
    }
    if (item == kSkillItem) {
      WriteAt(28, row, kBlue, kLightRed, LevelNames[SkillEntry(value[kSkillItem])]);
    }
    if (item == kMonstersItem)
      WriteAt(kValueColumn, row, h, kLightGreen, value[item] == kMonstersOn ? " On" : "Off");
    // An empty mark is written too: it erases an old X and carries the highlight when the item is
    // current.
    if (item >= kRespawnMonstersItem) {
      WriteAt(kValueColumn, row, h, kLightGreen, value[item] != 0 ? " X " : "   ");
    }
  }
  const int nameRow = ItemRow[kNameItem];
  if (MatchSettings.CurrentItem == kNameItem) {
    WriteAt(kNameColumn, nameRow, kMagenta, kLightGreen, std::string(10, ' '));
    WriteGlyphsAt(kNameColumn, nameRow, kMagenta, kLightGreen, MatchSettings.PlayerName);
  } else {
    // Blanks go before the name because a shorter one would leave the end of the old one standing;
    // here they also reach column 59.
    WriteAt(kNameColumn, nameRow, kBlue, kLightGreen, std::string(11, ' '));
    WriteGlyphsAt(kNameColumn, nameRow, kBlue, kLightGreen, MatchSettings.PlayerName);
  }
  const std::string_view map = MatchSettings.SelectedMap.empty() ? std::string_view("Not Selected")
                                                                 : MatchSettings.SelectedMap.view();
  // Nothing is blanked first, so a shorter name relies on a fresh frame. The main menu draws one
  // after the map picker returns.
  WriteGlyphsAt(47, ItemRow[kUserMapLine], kBlue, kLightCyan, map);
  // No map is opened while none is chosen, at start-up or after.
  if (MatchSettings.SelectedMap.empty() && role.empty()) {
    HideMapPanel();
  } else {
    // A role without a map still gets its heading. Calling this after each handled key is cheap,
    // as an unchanged panel is not written again.
    ShowMapPanel(MatchSettings.SelectedMap.view(), role);
  }
}

std::string NetworkRoleLine(const NetworkSettingsRecord& network) {
  switch (network.role) {
    case NetworkSettingsRecord::Host:
      return "Hosting on UDP port " + std::to_string(network.port);
    case NetworkSettingsRecord::Join:
      return "Joining " + network.host + ":" + std::to_string(network.port);
    case NetworkSettingsRecord::None:
      break;
  }
  // DrawValues takes the empty text as no role, and hides the panel if no map is chosen either.
  return {};
}
