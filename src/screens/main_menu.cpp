#include "screens/main_menu.h"

#include <string>

#include "console/background_work.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "match/match_settings.h"
#include "screens/line_editor.h"
#include "screens/macro_editor.h"
#include "screens/main_screen.h"
#include "screens/map_panel.h"
#include "screens/map_picker.h"

namespace {

using namespace key_code;
using namespace pc_colour;

// Gives a reference, so ++Value(item) changes the setting itself. The values are unsigned bytes: a
// decrement needs a lower bound first, or 0 would wrap to 255.
std::uint8_t& Value(int item) {
  return MatchSettings.OptionValue[static_cast<std::size_t>(item)];
}

// Marks `CurrentItem` as the one choice of the group first..last, erasing the
// old mark on the screen.
void SelectInGroup(int first, int last) {
  for (int item = first; item <= last; ++item) {
    if (Value(item) != 0) WriteAt(kValueColumn, ItemRow[item], kBlue, kLightGreen, "   ");
    Value(item) = 0;
  }
  // CurrentItem must lie in first..last, or the group is left without a choice. The new mark is
  // not drawn here; the loop's DrawValues does that.
  Value(MatchSettings.CurrentItem) = 1;
}

void EditNameItem() {
  const int row = ItemRow[kNameItem];
  WriteAt(kNameColumn, row, kBlack, kBlack, std::string(10, ' '));
  // EditPlayerName is given no position, so the cursor is put at the start of the field for it.
  MoveCursor(kNameColumn, row);
  EditPlayerName();
  WriteAt(kNameColumn, row, kBlue, kLightGreen, std::string(10, ' '));
}

}  // namespace

void ApplyItemRule(int key) {
  const bool left = key == kLeft;
  const bool right = key == kRight;
  const bool select = key == kSpace || key == kEnter;
  const int item = MatchSettings.CurrentItem;
  switch (item) {
    case kPlayersItem:
      if (left && Value(kPlayersItem) > kFewestPlayers) --Value(kPlayersItem);
      if (right && Value(kPlayersItem) < kMostPlayersOffered) ++Value(kPlayersItem);
      break;
    case kEpisodeItem:
      if (left && Value(kEpisodeItem) > 1) --Value(kEpisodeItem);
      if (right && Value(kEpisodeItem) < 3) ++Value(kEpisodeItem);
      Value(kLevelItem) = 1;  // every key on the episode item starts the episode again
      break;
    case kLevelItem:
      if (left && Value(kLevelItem) > 1) --Value(kLevelItem);
      // The limits match the level table: level 9 in episode 1 would take entry 8, the name of
      // episode 2's first level.
      if (right && Value(kLevelItem) < (Value(kEpisodeItem) == 1 ? 8 : 11)) ++Value(kLevelItem);
      break;
    case kSkillItem:
      if (left && Value(kSkillItem) > 1) --Value(kSkillItem);
      if (right && Value(kSkillItem) < 4) ++Value(kSkillItem);
      break;
    case kMonstersItem:
      if (left) Value(kMonstersItem) = kMonstersOn;
      if (right) Value(kMonstersItem) = kMonstersOff;
      break;
    case kNameItem:
      EditNameItem();
      break;
    default:
      // The other items have their own cases, so only the two mark groups get here; Left and Right
      // do nothing in them.
      if (select && item <= kRespawnAllItem) SelectInGroup(kRespawnMonstersItem, kRespawnAllItem);
      if (select && item >= kStandardDmItem) SelectInGroup(kStandardDmItem, kOldDukeMatchItem);
      break;
  }
}

void MainMenuLoop(std::string_view role) {
  const std::string heading(role);
  MainMenuLoop(MenuLobbyView{[heading] { return heading; }, {}});
}

// While a screen of its own (the macro editor, the map picker, the name's
// line editor) has the keys, work in the background redraws nothing: the
// main screen would be drawn over it. Drawn again after, it shows what the
// work changed meanwhile.
class RedrawWhileHere {
 public:
  explicit RedrawWhileHere(std::function<void()> redraw) : redraw_(std::move(redraw)) {
    SetBackgroundRedraw(redraw_);
  }
  ~RedrawWhileHere() { SetBackgroundRedraw(nullptr); }  // whatever ends the loop
  template <typename Screen>
  void Away(Screen screen) {
    SetBackgroundRedraw(nullptr);
    screen();  // a screen that ends the program leaves none: the destructor
    SetBackgroundRedraw(redraw_);
  }

 private:
  std::function<void()> redraw_;
};

void MainMenuLoop(const MenuLobbyView& lobby) {
  auto heading = [&] { return lobby.heading ? lobby.heading() : std::string(); };
  auto fromHost = [&] { return lobby.settingsFromHost && lobby.settingsFromHost(); };
  RedrawWhileHere redraw([&] {
    // The whole screen, as after F2: a shorter map name leaves no letters
    // of the longer one. Only the cells that changed reach the terminal.
    ClearScreen();
    DrawMainScreen();
    DrawValues(heading());
  });
  auto& lastKey = MatchSettings.LastKey;
  do {
    lastKey = ReadKey();
    if (lastKey == 0 || lastKey == kSpace || lastKey == kEnter) {
      if (lastKey == 0) lastKey = ReadKey();
      // The player's name stays the player's own, whoever sets the match.
      const bool itemKey =
          lastKey == kLeft || lastKey == kRight || lastKey == kSpace || lastKey == kEnter;
      if (itemKey && (!fromHost() || MatchSettings.CurrentItem == kNameItem)) {
        redraw.Away([&] { ApplyItemRule(lastKey); });
      }
      if (lastKey == kDown && MatchSettings.CurrentItem < kNameItem) ++MatchSettings.CurrentItem;
      if (lastKey == kUp && MatchSettings.CurrentItem > kPlayersItem) --MatchSettings.CurrentItem;
      if (lastKey == kF1) {
        ClearScreen();
        HideMapPanel();  // the macros are no map's; DrawValues shows it again after
        redraw.Away([] { MacroEditor(); });
        ClearScreen();
        DrawMainScreen();
      }
      if (lastKey == kF2) {
        // Following a host, the maps may be looked at; the match's stays the host's.
        const auto hostsMap = MatchSettings.SelectedMap;
        const bool followed = fromHost();
        ClearScreen();
        redraw.Away([] { PickMap(); });
        if (followed) MatchSettings.SelectedMap = hostsMap;
        ClearScreen();
        DrawMainScreen();
      }
      DrawValues(heading());
    }
  } while (lastKey != kF10 && lastKey != kEscape);
}
