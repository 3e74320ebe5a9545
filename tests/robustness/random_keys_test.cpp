// Thousands of random keys into the program (every screen but the launch):
// no crash, and the match settings keep their invariants after every key.
#include <gtest/gtest.h>

#include <random>

#include "menu/main_menu.h"
#include "menu/match_settings.h"
#include "platform/console_device.h"
#include "platform/failure.h"
#include "support/temp_game_dir.h"

namespace {

constexpr int kLaunchCode = 68;  // F10 and a typed D start the launcher

// Hands out random keys and checks the settings each time one is asked for.
class RandomKeys : public ConsoleDevice {
 public:
  RandomKeys(unsigned seed, int count) : random_(seed), left_(count) {}

  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override {
    CheckInvariants();
    if (left_ == 0) throw ProgramEnd{199};
    --left_;
    for (;;) {
      KeyPress key = Draw();
      if (key.code != kLaunchCode) return key;
    }
  }

  int Left() const { return left_; }
  int violations = 0;

 private:
  KeyPress Draw() {
    const int kind = std::uniform_int_distribution<int>(0, 9)(random_);
    const auto byte =
        static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random_));
    // Mostly the keys the screens act on, so every screen is reached often.
    static constexpr std::uint8_t kScanCodes[] = {72, 80, 75, 77, 73, 81, 59, 60, 61, 62, 32, 27};
    static constexpr std::uint8_t kCharacters[] = {13, 32, 27, 8, 'a', '"', ';', 'A'};
    switch (kind) {
      case 0:
      case 1:
      case 2:
      case 3:
        return KeyPress::Extended(kScanCodes[byte % std::size(kScanCodes)]);
      case 4:
      case 5:
        return KeyPress::Character(kCharacters[byte % std::size(kCharacters)]);
      case 6:
        return KeyPress::Extended(byte);
      default:
        return KeyPress::Character(byte);
    }
  }

  void Expect(bool holds) { violations += holds ? 0 : 1; }

  void CheckInvariants() {
    const auto& v = MatchSettings.OptionValue;
    if (MatchSettings.CurrentItem == 0) return;  // still starting up
    Expect(v[6] + v[7] + v[8] + v[9] == 1);
    Expect(v[10] + v[11] + v[12] == 1);
    for (int item = 5; item <= 12; ++item) Expect(v[item] <= 1);
    Expect(v[1] >= 2 && v[1] <= 8);
    Expect(v[2] >= 1 && v[2] <= 3);
    Expect(v[3] >= 1 && v[3] <= (v[2] == 1 ? 8 : 11));
    Expect(v[4] >= 1 && v[4] <= 4);
    Expect(MatchSettings.CurrentItem >= 1 && MatchSettings.CurrentItem <= 13);
    Expect(MatchSettings.PlayerName.view().find('"') == std::string_view::npos);
    for (int k = 1; k <= kMacroCount; ++k) {
      Expect(MatchSettings.CombatMacro[static_cast<std::size_t>(k)].view().find('"') ==
             std::string_view::npos);
    }
  }

  std::mt19937 random_;
  int left_;
};

TEST(RandomKeys, TenThousandKeysKeepTheSettingsValid) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  dir.MakeDirectory("maps");
  for (const char* map : {"a.map", "b.map", "c.map"}) dir.WriteFile(std::string("maps/") + map, "");
  dir.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");

  RandomKeys keys(20261224, 10000);
  AttachConsoleDevice(&keys);
  int sessions = 0;
  // Each ESC ends a session; start again until every key has been used.
  while (keys.Left() > 0) {
    const int status = RunFstarter();
    ASSERT_TRUE(status == 0 || status == 199) << "status " << status;
    ++sessions;
  }
  EXPECT_EQ(keys.violations, 0);
  EXPECT_GT(sessions, 1);
}

}  // namespace
