/*
 * Shows the combat macros in a framed list and passes the one whose function key is pressed to the
 * line editor. MacroEditor draws the frame once, then repeats: draw the texts, read a key, edit or
 * ignore it, until ESC. DrawMacroList reads MatchSettings.CombatMacro afresh on each pass, so a
 * text changed there shows on the next one.
 */
#include "screens/macro_editor.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "match/match_settings.h"
#include "screens/line_editor.h"

namespace {

using namespace key_code;
using namespace pc_colour;

// The bracket falls on column 24 and its 34 blanks on 25..58, so 32 characters from column 26
// leave one blank at either end.
constexpr int kMacroColumn = 26;
constexpr std::size_t kMacroBlank = 32;

// The frame, rows 2..22 at column 18: a field between brackets for each macro.
constexpr std::string_view kRule = "╟───────────────────────────────────────────╢";
constexpr auto kFrame = cp437::LinesFromUtf8<45, 21>({
    "╔═══════════════════════════════════════════╗",
    "║  F1 [                                  ]  ║",
    kRule,
    "║  F2 [                                  ]  ║",
    kRule,
    "║  F3 [                                  ]  ║",
    kRule,
    "║  F4 [                                  ]  ║",
    kRule,
    "║  F5 [                                  ]  ║",
    kRule,
    "║  F6 [                                  ]  ║",
    kRule,
    "║  F7 [                                  ]  ║",
    kRule,
    "║  F8 [                                  ]  ║",
    kRule,
    "║  F9 [                                  ]  ║",
    kRule,
    "║ F10 [                                  ]  ║",
    "╚═══════════════════════════════════════════╝",
});

int MacroRow(int k) {
  return 2 * k + 1;
}

}  // namespace

void DrawMacroList() {
  for (int k = 1; k <= kMacroCount; ++k) {
    // The blanks come first: they wipe the tail of a longer old text and the black field left by
    // editing.
    WriteAt(kMacroColumn, MacroRow(k), kBlue, kLightCyan, std::string(kMacroBlank, ' '));
    WriteGlyphsAt(kMacroColumn, MacroRow(k), kBlue, kLightCyan,
                  MatchSettings.CombatMacro[static_cast<std::size_t>(k)]);
  }
}

void MacroEditor() {
  WriteLinesAt(18, 2, kBlue, kLightGreen, kFrame);
  WriteAt(31, 2, kBlue, kLightRed, "[ Macro Editing! ]");
  WriteAt(27, 22, kBlue, kLightRed, "[ ESC Returns to Main Menu ]");
  int code = 0;
  do {
    DrawMacroList();
    code = ReadKey();
    if (code == 0) code = ReadKey();
    // A typed ';'..'D' has the code of F1..F10 and is taken for it.
    if (code >= kF1 && code <= kF10) {
      // F1 is code 59 and gives macro 1; F10 is 68 and gives 10.
      const int k = code - 58;
      WriteAt(kMacroColumn, MacroRow(k), kBlack, kBlack, std::string(kMacroBlank, ' '));
      EditMacro(k, MacroRow(k));
    }
  } while (code != kEscape);
}
