// Thousands of random keys into the program (every screen but the launch):
// no crash, and the match settings keep their invariants after every key.
#include <gtest/gtest.h>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "dos/failure.h"
#include "random_session.h"
#include "support/seeded_random.h"
#include "support/settings_invariants.h"
#include "support/temp_game_dir.h"

namespace {

// Hands out random keys and checks the settings each time one is asked for.
class RandomKeys : public ConsoleDevice {
 public:
  RandomKeys(unsigned seed, int count) : random_(seed), left_(count) {}

  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override {
    violations += SettingsInvariantViolations();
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
    const int kind = random_.Below(10);
    const auto byte = static_cast<std::uint8_t>(random_.Below(256));
    // Mostly the keys the screens act on, so every screen is reached often;
    // the extended key with scan code 27 ends the menu like ESC.
    using namespace key_code;
    static constexpr std::uint8_t kScanCodes[] = {
        kUp, kDown, kLeft,          kRight,         kPgUp, kPgDn,
        kF1, kF2,   FunctionKey(3), FunctionKey(4), kAltD, 27};
    static constexpr std::uint8_t kCharacters[] = {kEnter, kSpace, kEscape, kBackspace,
                                                   'a',    '"',    ';',     'A'};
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

  SeededRandom random_;
  int left_;
};

TEST(RandomKeys, TenThousandKeysKeepTheSettingsValid) {
  TempGameDir dir;
  WriteGameWithMaps(dir);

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
  RecordProperty("keys", 10000);
  RecordProperty("sessions", sessions);
}

}  // namespace
