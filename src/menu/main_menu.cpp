/*
 * Takes the program from start-up to launch or exit. StartUp prepares settings, map list and
 * screen, MainMenuLoop turns keys into changes of the global MatchSettings, and RunFstarter then
 * quits or launches. These steps pass no values to one another: the settings record is their
 * shared state, and its LastKey tells RunFstarter which key ended the loop. Quit leaves by
 * throwing, and the handlers in RunFstarter turn exceptions into exit statuses.
 */
#include "menu/main_menu.h"

#include <new>
#include <string>

#include "config/game_config_reader.h"
#include "config/settings_file.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "launch/launch_game.h"
#include "macros/macro_editor.h"
#include "maps/map_list.h"
#include "maps/map_picker.h"
#include "menu/edit_field.h"
#include "menu/main_screen.h"
#include "menu/match_settings.h"
#include "platform/console_device.h"
#include "platform/failure.h"
#include "platform/heap_arena.h"
#include "platform/standard_streams.h"

namespace {

using namespace key_code;
using namespace pc_colour;

// A request for memory that the system refused, wherever it was made.
constexpr FailurePlace kOutOfMemoryPlace{0x0004, 0x00F0};

// Valid for items 1..12 only: the name item, 13, lies past the end of OptionValue.
std::uint8_t& Value(int item) {
  return MatchSettings.OptionValue[static_cast<std::size_t>(item)];
}

// Marks `CurrentItem` as the one choice of the group first..last, erasing the
// old mark on the screen.
void SelectInGroup(int first, int last) {
  // CurrentItem must lie within first..last; otherwise the group would lose its mark and the 1
  // would land outside it.
  for (int item = first; item <= last; ++item) {
    if (Value(item) != 0) WriteAt(57, ItemRow[item], 1, 10, "   ");
    Value(item) = 0;
  }
  // Only stored here; the menu loop's DrawValues puts the new mark on the screen.
  Value(MatchSettings.CurrentItem) = 1;
}

void EditNameItem() {
  const int row = ItemRow[kNameItem];
  WriteAt(49, row, 0, 0, std::string(10, ' '));
  MoveCursor(49, row);
  EditPlayerName();
  WriteAt(49, row, 1, 10, std::string(10, ' '));
}

// Throws instead of returning, so RunFstarter never goes on from here to LaunchGame.
void Quit() {
  ClearScreen();
  WriteText(FarewellLine());
  ShowCursor();
  throw ProgramEnd{0};
}

}  // namespace

// Changes the current item by one key, given as a scan code without its leading 0. Numbers stop at
// their limits and do not wrap round.
void ApplyItemRule(int key) {
  const bool left = key == kLeft;
  const bool right = key == kRight;
  const bool select = key == kSpace || key == kEnter;
  const int item = MatchSettings.CurrentItem;
  switch (item) {
    case kPlayersItem:
      if (left && Value(1) > 2) --Value(1);
      if (right && Value(1) < 8) ++Value(1);
      break;
    case kEpisodeItem:
      if (left && Value(2) > 1) --Value(2);
      if (right && Value(2) < 3) ++Value(2);
      // Without this, level 11 of episode 2 would stay selected in episode 1, which has only 8.
      Value(3) = 1;  // every key on the episode item starts the episode again
      break;
    case kLevelItem:
      if (left && Value(3) > 1) --Value(3);
      if (right && Value(3) < (Value(2) == 1 ? 8 : 11)) ++Value(3);
      break;
    case kSkillItem:
      if (left && Value(4) > 1) --Value(4);
      if (right && Value(4) < 4) ++Value(4);
      break;
    case kMonstersItem:
      if (left) Value(5) = 0;
      if (right) Value(5) = 1;
      break;
    case kNameItem:
      // The menu loop passes on Left, Right, Space and Enter, and each of them opens the name for
      // editing.
      EditNameItem();
      break;
    default:
      if (select && item <= kRespawnAllItem) SelectInGroup(kRespawnMonstersItem, kRespawnAllItem);
      if (select && item >= kStandardDmItem) SelectInGroup(kStandardDmItem, kOldDukeMatchItem);
      break;
  }
}

void StartUp() {
  InitConsole();
  if (SettingsFileExists()) {
    LoadSettingsFile();
  } else {
    MatchSettings.MapPath.clear();
    CreateSettingsFile();
  }
  // Sets only CurrentItem and OptionValue, so the other fields keep what the steps above left in
  // them.
  SetStartValues();
  SetBackColor(0);
  ClearScreen();
  ReadGameConfig();
  StartupHeapMark = MarkHeap();
  BuildMapList();
  HideCursor();
  DrawMainScreen();
  DrawValues();
}

void MainMenuLoop() {
  auto& lastKey = MatchSettings.LastKey;
  do {
    lastKey = ReadKey();
    // A 0 announces an extended key, whose scan code is read next. Other plain characters change
    // nothing, but the loop's end test still sees them: a typed D is 68, the same code as F10.
    if (lastKey == 0 || lastKey == kSpace || lastKey == kEnter) {
      if (lastKey == 0) lastKey = ReadKey();
      if (lastKey == kLeft || lastKey == kRight || lastKey == kSpace || lastKey == kEnter) {
        ApplyItemRule(lastKey);
      }
      if (lastKey == kDown && MatchSettings.CurrentItem < kNameItem) ++MatchSettings.CurrentItem;
      if (lastKey == kUp && MatchSettings.CurrentItem > kPlayersItem) --MatchSettings.CurrentItem;
      if (lastKey == kF1) {
        ClearScreen();
        MacroEditor();
        ClearScreen();
        DrawMainScreen();
      }
      if (lastKey == kF2) {
        ClearScreen();
        PickMap();
        ClearScreen();
        DrawMainScreen();
      }
      DrawValues();
    }
  } while (lastKey != kF10 && lastKey != kEscape);
}

namespace {

// Not through the console: the screen stays as it is, the terminal is given
// back first, and the line reaches the user's own screen.
int ReportRuntimeError(ConsoleDevice* device, const RuntimeError& failure) {
  if (device != nullptr) device->Close({});
  WriteStandardOutput(RuntimeErrorLine(failure.code, failure.place));
  WriteStandardError("fstarter: " + failure.words + "\n");
  return failure.code;
}

}  // namespace

int RunFstarter() {
  ConsoleDevice* device = AttachedConsoleDevice();
  try {
    StartUp();
    MainMenuLoop();
    // The loop ends only on 27 or 68, so whatever gets past this test is a launch.
    if (MatchSettings.LastKey == kEscape) Quit();
    LaunchGame();
  } catch (const ProgramEnd& end) {
    // The device closes first, so that the error line is written after the terminal has been given
    // back.
    if (device != nullptr) device->Close(ConsoleClosingText());
    if (!end.standardErrorLine.empty()) WriteStandardError(end.standardErrorLine);
    return end.status;
  } catch (const RuntimeError& failure) {
    return ReportRuntimeError(device, failure);
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is itself a std::exception, so this handler must stand before the general
    // one. It carries no place, hence the fixed one.
    return ReportRuntimeError(device,
                              {dos_error::kHeapOverflow, kOutOfMemoryPlace, "out of memory"});
  } catch (const std::exception& unexpected) {
    // Nothing should get here; if it does, the terminal still comes back.
    if (device != nullptr) device->Close({});
    WriteStandardError(std::string("fstarter: unexpected failure: ") + unexpected.what() + "\n");
    return 1;
  }
  return 0;
}
