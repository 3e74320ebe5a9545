// Random terminal input into the program (every screen but the launch): the
// real key decoder is fed random bursts of bytes at random moments, as a
// terminal would send them, and what it decodes drives the menus. No crash,
// and the match settings keep their invariants after every key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "dos/failure.h"
#include "random_session.h"
#include "support/seeded_random.h"
#include "support/settings_invariants.h"
#include "support/temp_game_dir.h"
#include "terminal/key_decoder.h"
#include "terminal/key_sequences.h"

namespace {

// A terminal that types random bursts: key sequences whole or cut short,
// ESC prefixes, stray control sequences, UTF-8 pieces and single bytes.
class RandomTerminal : public ConsoleDevice {
 public:
  RandomTerminal(unsigned seed, int sequences, bool utf8)
      : random_(seed), decoder_({}, utf8), left_(sequences), known_(StandardKeySequences()) {}

  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override {
    violations += SettingsInvariantViolations();
    for (;;) {
      while (decoder_.HasKey()) {
        const KeyPress key = decoder_.TakeKey();
        ++keys;
        if (key.kind == KeyPress::Kind::Break || key.code != kLaunchCode) return key;
      }
      if (left_ == 0) {
        if (const auto deadline = decoder_.Deadline()) {
          decoder_.Expire(*deadline);
          continue;
        }
        throw ProgramEnd{199};
      }
      Arrive();
    }
  }

  int Left() const { return left_; }
  int violations = 0;
  int keys = 0;

 private:
  int Below(int n) { return random_.Below(n); }

  // The next burst at a random moment; a waiting sequence whose delay ends
  // first is settled first, as the device's wait times out.
  void Arrive() {
    --left_;
    now_ += Below(8) == 0 ? Below(60) : Below(3);
    if (const auto deadline = decoder_.Deadline(); deadline && *deadline < now_) {
      decoder_.Expire(*deadline);
    }
    decoder_.Feed(Burst(), now_);
  }

  std::string Burst() {
    std::string bytes;
    const int parts = 1 + Below(3);
    for (int i = 0; i < parts; ++i) {
      switch (Below(8)) {
        case 0:
        case 1:
        case 2: {  // a key sequence, now and then cut short
          const std::string_view sequence =
              known_[static_cast<std::size_t>(Below(static_cast<int>(known_.size())))].view();
          bytes += Below(5) == 0 ? sequence.substr(0, 1 + Below(static_cast<int>(sequence.size())))
                                 : sequence;
          break;
        }
        case 3:  // ESC alone now and then, mostly Alt with a key
          bytes += '\x1b';
          if (Below(4) != 0) bytes += static_cast<char>(32 + Below(95));
          break;
        case 4: {  // a control sequence with random parameters
          bytes += Below(2) == 0 ? "\x1b[" : "\x1bO";
          for (int n = Below(6); n > 0; --n) bytes += "0123456789;:?$^@"[Below(16)];
          if (Below(3) != 0) bytes += static_cast<char>(0x40 + Below(0x3F));
          break;
        }
        case 5: {  // a UTF-8 character, or a piece of one
          static const std::vector<std::string> kTexts = {"\xc3\xa9", "\xe2\x96\x91",
                                                          "\xf0\x9f\x98\x80", "\xc3", "\xe2\x96"};
          bytes += kTexts[static_cast<std::size_t>(Below(static_cast<int>(kTexts.size())))];
          break;
        }
        case 6:  // the keys the menus act on most
          bytes += "\r \x7f\"a;A"[Below(7)];
          break;
        default:
          bytes += static_cast<char>(Below(256));
      }
    }
    return bytes;
  }

  SeededRandom random_;
  KeyDecoder decoder_;
  int left_;
  std::vector<KeySequence> known_;
  Milliseconds now_ = 0;
};

TEST(RandomTerminalBytes, TenThousandSequencesKeepTheSettingsValid) {
  int sequences = 0, keys = 0, sessions = 0;
  for (const bool utf8 : {true, false}) {
    TempGameDir dir;
    WriteGameWithMaps(dir);

    constexpr int kSequences = 5000;
    RandomTerminal terminal(utf8 ? 20261224 : 19960129, kSequences, utf8);
    AttachConsoleDevice(&terminal);
    // ESC or the Break key ends a session; start again until every burst is sent.
    while (terminal.Left() > 0) {
      const int status = RunFstarter();
      ASSERT_TRUE(status == 0 || status == 199 || status == 255) << "status " << status;
      ++sessions;
    }
    AttachConsoleDevice(nullptr);
    EXPECT_EQ(terminal.violations, 0) << (utf8 ? "UTF-8" : "Latin-1");
    sequences += kSequences;
    keys += terminal.keys;
  }
  EXPECT_GT(sessions, 2);
  EXPECT_GT(keys, sequences);  // most bursts hold a key or more
  RecordProperty("sequences", sequences);
  RecordProperty("keys_decoded", keys);
  RecordProperty("sessions", sessions);
}

}  // namespace
