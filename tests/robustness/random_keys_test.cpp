// Thousands of random keys into the program (every screen but the launch):
// no crash, and the match settings keep their invariants after every key.
#include <gtest/gtest.h>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "dos/failure.h"
#include "support/seeded_random.h"
#include "support/settings_invariants.h"
#include "support/temp_game_dir.h"

namespace {

constexpr int kLaunchCode = 68;  // F10 and a typed D start the launcher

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

  SeededRandom random_;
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
  RecordProperty("keys", 10000);
  RecordProperty("sessions", sessions);
}

}  // namespace
