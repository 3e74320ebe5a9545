#include "screens/map_picker.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/map_panel.h"

namespace {

using namespace key_code;
using namespace pc_colour;

constexpr int kPageRows = 20;
constexpr std::size_t kNameWidth = 12;

// The frame, rows 1..24 at column 32; the list window lies inside it.
constexpr std::string_view kTop = "╔══════════════╗";
constexpr std::string_view kSide = "║              ║";
constexpr auto kFrame = cp437::LinesFromUtf8<16, 24>({
    kTop,  kSide, "╟──────────────╢",
    kSide, kSide, kSide,
    kSide, kSide, kSide,
    kSide, kSide, kSide,
    kSide, kSide, kSide,
    kSide, kSide, kSide,
    kSide, kSide, kSide,
    kSide, kSide, "╚══════════════╝",
});
constexpr auto kSelectLegend = cp437::FromUtf8("[ <─┘ Select ]");
constexpr auto kBackLegend = cp437::FromUtf8("[  <─┘ Back  ]");

void DrawFrame() {
  WriteLinesAt(32, 1, kBlue, kLightGreen, kFrame);
  WriteAt(35, 2, kBlue, kLightRed, "Select MAP");
  WriteAt(33, 24, kBlue, kLightRed, kSelectLegend);
}

void SetListWindow() {
  SetWindow(34, 4, 48, 23);
  MoveCursor(1, 1);
}

void SetWholeScreen() {
  SetWindow(1, 1, 80, 25);
}

// With no maps: the message, the Back legend, one code read and put aside.
// Only the first code of an extended key is read; its scan code stays
// pending for the main menu's next read.
void ShowNoMaps() {
  WriteAt(6, 8, kBlue, kLightRed, "No");
  WriteAt(5, 10, kBlue, kLightRed, "Maps");
  WriteAt(2, 12, kBlue, kLightRed, "Available!");
  SetWholeScreen();
  WriteAt(33, 24, kBlue, kLightRed, kBackLegend);
  HideMapPanel();  // the sentinel is no map to show
  MatchSettings.LastKey = ReadKey();
  // The main menu tests LastKey for its ways out after the picker returns;
  // the key pressed here is not meant for it.
  MatchSettings.LastKey = 1;
}

MapEntry* StepsBack(MapEntry* entry, int steps) {
  for (; steps > 0 && entry->Prev != nullptr; --steps) entry = entry->Prev;
  return entry;
}

MapEntry* StepsForward(MapEntry* entry, int steps) {
  for (; steps > 0 && entry->Next != nullptr; --steps) entry = entry->Next;
  return entry;
}

// What the window shows: the entry on row 1 and the row of MapCursor, which
// always lies cursorRow - 1 entries after the top between keys.
struct Page {
  MapEntry* top;
  int cursorRow;  // 1..20
};

void DrawPageFrom(const Page& page) {
  MapEntry* const cursor = MapList.MapCursor;
  MapList.MapCursor = page.top;
  DrawMapPage();
  MapList.MapCursor = cursor;
}

// Names are drawn glyph for glyph: a byte below 32 in one cannot beep or
// move the cursor.
void WriteCursorName(const Page& page, int back) {
  WriteGlyphsAt(1, page.cursorRow, back, kLightCyan, MapList.MapCursor->Name);
}

void MoveByScanCode(int scanCode, Page& page) {
  MapEntry*& cursor = MapList.MapCursor;
  switch (scanCode) {
    case kUp:
      if (cursor->Prev == nullptr) return;
      WriteCursorName(page, kBlue);
      if (--page.cursorRow == 0) {
        page.cursorRow = 1;
        page.top = page.top->Prev;
      }
      cursor = cursor->Prev;
      return;
    case kDown:
      if (cursor->Next == nullptr) return;
      WriteCursorName(page, kBlue);
      if (++page.cursorRow == kPageRows + 1) {
        page.cursorRow = kPageRows;
        page.top = page.top->Next;
      }
      cursor = cursor->Next;
      return;
    case kPgUp:  // the cursor lands 20 entries earlier, and the page begins there
      cursor = StepsBack(cursor, kPageRows);
      page.top = StepsBack(page.top, kPageRows + 1 - page.cursorRow);
      page.cursorRow = 1;
      return;
    case kPgDn:  // the cursor lands 20 entries later, and the page begins there
      cursor = StepsForward(cursor, kPageRows);
      page.top = StepsForward(page.top, page.cursorRow + kPageRows - 1);
      page.cursorRow = 1;
      return;
    default:
      return;
  }
}

}  // namespace

void DrawMapPage() {
  MapEntry* entry = MapList.MapCursor;
  for (int row = 1; row <= kPageRows; ++row) {
    if (entry == nullptr) {
      WriteAt(1, row, kBlue, kLightCyan, std::string(kNameWidth, ' '));
      continue;
    }
    std::string text = entry->Name.str();
    text.resize(kNameWidth, ' ');
    WriteGlyphsAt(1, row, kBlue, kLightCyan, text);
    if (entry->Next == nullptr) {
      entry = nullptr;  // the rows after the last entry stay blank
    } else {
      entry = entry->Next;
      MapList.MapCursor = entry;
    }
  }
}

void PickMap() {
  DrawFrame();
  SetListWindow();
  if (MapList.MapCursor == nullptr || MapList.MapCursor->Name == NoMapSentinel) {
    ShowNoMaps();
    return;
  }
  // Every call starts at the top of the list, whatever was chosen before.
  MapList.MapCursor = MapList.FirstMap;
  Page page{MapList.FirstMap, 1};
  int code = 0;
  do {
    DrawPageFrom(page);
    WriteCursorName(page, kMagenta);
    ShowMapPanel(MapList.MapCursor->Name.view());
    code = ReadKey();
    if (code == 0) {
      code = ReadKey();
      MoveByScanCode(code, page);
    }
  } while (code != kEnter && code != kEscape);
  HideMapPanel();  // the screen the picker returns to shows its own
  SetWholeScreen();
  if (code == kEnter) MatchSettings.SelectedMap = MapList.MapCursor->Name;
}
