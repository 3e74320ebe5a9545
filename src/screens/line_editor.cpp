#include "screens/line_editor.h"

#include <string>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "match/line_head.h"
#include "match/match_settings.h"
#include "screens/main_screen.h"

namespace {

using namespace key_code;
using namespace pc_colour;

}  // namespace

bool EditorAcceptsCharacter(int code) {
  // A double quote would end the value in duke3d.cfg, so the name or macro
  // would come back cut at the next start; it is refused like a control code.
  return code >= 32 && code <= 122 && code != kDoubleQuote;
}

std::string EditField(const EditFieldVariant& variant) {
  std::string workingText;
  const std::string blank(variant.blankWidth, ' ');
  bool entered = false;
  do {
    MatchSettings.LastKey = ReadKey();
    const int code = MatchSettings.LastKey;
    // An extended key (0, then its scan code) types nothing: its scan code
    // is not a character, though it shares a code with one (Up is 'H').
    const bool extended = code == 0;
    if (extended) MatchSettings.LastKey = ReadKey();
    entered = !extended && code == kEnter;
    if (extended) {
      // nothing to type
    } else if (EditorAcceptsCharacter(code)) {
      if (workingText.size() < variant.limit) workingText.push_back(static_cast<char>(code));
    } else if (code == kBackspace) {
      workingText = LineHead(workingText, static_cast<int>(workingText.size()) - 1);
    }
    WriteAt(variant.column, variant.row, kBlack, kWhite, blank);
    WriteAt(variant.column, variant.row, kBlack, kWhite, workingText);
  } while (!entered);
  if (workingText.empty()) workingText = variant.defaultText;
  workingText = workingText.substr(0, variant.capacity);
  return workingText;
}

void EditPlayerName() {
  constexpr EditFieldVariant kNameVariant{10, 10, kNameColumn, ItemRow[kNameItem], 10, "Duke"};
  MatchSettings.PlayerName = EditField(kNameVariant);
}

void EditMacro(int k, int row) {
  const EditFieldVariant macroVariant{32, 33, 26, row, 32, "Default Macro"};
  MatchSettings.CombatMacro[static_cast<std::size_t>(k)] = EditField(macroVariant);
}
