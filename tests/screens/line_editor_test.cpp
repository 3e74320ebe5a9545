// The line editor: what each code does to the text, the redraw after every
// code, and the defaults for an empty entry.
#include "screens/line_editor.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/key_codes.h"
#include "dos/failure.h"
#include "match/match_settings.h"
#include "support/case_name.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"

namespace {

// Runs EditPlayerName and EditMacro on scripted keys, then checks the stored text in MatchSettings
// and the cells left in the screen memory. Keys must be queued before the editor is called,
// because it reads them from the attached device until Enter ends the entry. A script without
// Enter ends in ProgramEnd, which leaves the field as it was last drawn.
class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitConsole();
    AttachConsoleDevice(&device);
  }
  void TearDown() override {
    // Detached here because the device is a member of the fixture and dies with it, while the
    // attachment is global.
    AttachConsoleDevice(nullptr);
    ResetProgramState();
  }
  ScriptedKeys device;
};

struct TypingCase {
  const char* what;
  std::vector<KeyPress> keys;  // Enter is added at the end
  std::string name;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const TypingCase& c, std::ostream* out) {
  *out << c.what;
}

class NameTyping : public EditFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NameTyping, StoresWhatWasTyped) {
  // No case expects "Old", so an editor that stored nothing would fail, also where Enter alone
  // must give "Duke".
  MatchSettings.PlayerName = "Old";
  for (const KeyPress& key : GetParam().keys) device.Add(key);
  device.Add(keys::kEnter);
  EditPlayerName();
  EXPECT_EQ(MatchSettings.PlayerName, GetParam().name) << GetParam().what;
  EXPECT_EQ(MatchSettings.LastKey, 13);
}

std::vector<KeyPress> Typed(std::string_view text) {
  std::vector<KeyPress> keys;
  for (char c : text) keys.push_back(keys::Char(c));
  return keys;
}

// A name holds ten characters: of the twelve typed in the second case, k and l are dropped. The
// default replaces an entry of length zero, not a blank one, so three spaces stay three spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, NameTyping,
    ::testing::Values(
        TypingCase{"enter alone stores the default", {}, "Duke"},
        TypingCase{"an eleventh character is ignored", Typed("abcdefghijkl"), "abcdefghij"},
        TypingCase{"backspace takes the last character", Typed("abc\x08"), "ab"},
        TypingCase{"backspace on an empty text", Typed("\x08\x08x"), "x"},
        TypingCase{"blanks only are stored as typed", Typed("   "), "   "},
        TypingCase{"esc and tab change nothing", Typed("a\x1b\tb"), "ab"},
        TypingCase{"codes above z are ignored", Typed("a{|}~\x7f\xe9"), "a"},
        TypingCase{"the double quote is refused", Typed("a\"b"), "ab"},
        TypingCase{"extended keys type nothing",
                   {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kPgUp, keys::kPgDn,
                    keys::F(1), keys::F(2), keys::F(10), KeyPress::Extended(key_code::kHome),
                    KeyPress::Extended(key_code::kEnd), KeyPress::Extended(key_code::kDel),
                    keys::kAltD, KeyPress::Extended(key_code::kShiftTab)},
                   "Duke"},
        TypingCase{"extended keys between characters",
                   {keys::Char('a'), keys::kLeft, keys::Char('b'), keys::F(1), keys::Char('c')},
                   "abc"},
        TypingCase{"an extended key whose scan code is 13 does not end the entry",
                   {keys::Char('a'), KeyPress::Extended(13), keys::Char('b')},
                   "ab"}),
    CaseName());

TEST_F(EditFieldTest, FieldIsRedrawnWhiteOnBlackAfterEveryCode) {
  device.KeepScreens();
  // No Enter follows, so the fourth read finds the script empty and throws while the field still
  // has its editing colours.
  device.Add({keys::Char('a'), keys::Char('b'), keys::kBackspace});
  try {
    EditPlayerName();
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(ScreenText(21, 49, 58), "a         ");
  EXPECT_EQ(ColoursOf(21, 49, 58), "15/0");
  // The field as the user sees it when each key is asked for.
  const auto& screens = device.ScreensAtEachRead();
  // Three keys and the read that ran out. Screen i shows the field after i keys, hence the i - 1
  // below.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(ColoursOf(screens[0], 21, 49, 58), "7/0");  // nothing drawn before the first key
  const char* const afterEachKey[] = {"a         ", "ab        ", "a         "};
  for (std::size_t i = 1; i < screens.size(); ++i) {
    EXPECT_EQ(ScreenText(screens[i], 21, 49, 58), afterEachKey[i - 1]) << "key " << i;
    EXPECT_EQ(ColoursOf(screens[i], 21, 49, 58), "15/0") << "key " << i;
  }
}

TEST_F(EditFieldTest, MacroVariantTakes32CharactersAndDefaultsToDefaultMacro) {
  device.Type(std::string(40, 'm'));
  device.Add(keys::kEnter);
  // This second Enter is for the EditMacro call on macro 10, which gets no text and so stores the
  // default.
  device.Add(keys::kEnter);
  EditMacro(3, 7);
  EXPECT_EQ(MatchSettings.CombatMacro[3], std::string(32, 'm'));
  EXPECT_EQ(ScreenText(7, 26, 57), std::string(32, 'm'));
  EditMacro(10, 21);
  EXPECT_EQ(MatchSettings.CombatMacro[10], "Default Macro");
}

}  // namespace
