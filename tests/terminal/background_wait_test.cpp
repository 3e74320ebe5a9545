// The terminal device's waits serve the program's background work: at the
// work's deadline on the port's clock, without holding up a key; a work that
// changed what the screen shows has the waiting screen drawn again and that
// frame sent, and the key read after it is the one typed, none made up.
#include <gtest/gtest.h>

#include <vector>

#include "console/background_work.h"
#include "support/memory_terminal.h"
#include "terminal/terminal_device.h"

namespace {

// Wants a turn every `every` ms; says the screen changed at its `changeAt`-th.
class TickingWork final : public BackgroundWork {
 public:
  TickingWork(Milliseconds every, int changeAt) : every_(every), changeAt_(changeAt) {}
  void Watch(std::vector<BackgroundWatch>&) override {}
  std::optional<std::int64_t> Deadline() override { return next_; }
  bool Serve(std::int64_t nowMs) override {
    if (nowMs < next_) return false;  // a turn early: served after any wait
    served.push_back(nowMs);
    next_ = nowMs + every_;
    return static_cast<int>(served.size()) == changeAt_;
  }
  std::vector<std::int64_t> served;

 private:
  Milliseconds every_;
  int changeAt_;
  std::int64_t next_ = 0;
};

struct BackgroundWaitTest : ::testing::Test {
  void TearDown() override { ClearBackgroundWork(); }
};

TEST_F(BackgroundWaitTest, TheKeyWaitServesTheWorkAndRedrawsWhatItChanged) {
  MemoryTerminal port;
  TerminalDevice device(port, TerminalCapabilities{});
  device.Start();
  ScreenMemoryRecord screen;
  TickingWork work(30, 3);
  AddBackgroundWork(&work);
  int redraws = 0;
  SetBackgroundRedraw([&] {
    ++redraws;
    screen.At(1, 1) = {'Z', 0x07};
  });
  port.Type("q", 200);
  EXPECT_EQ(device.ReadKeyPress(screen), KeyPress::Character('q'));
  EXPECT_EQ(port.Now(), 200) << "the key is not held up by the work";
  EXPECT_EQ(work.served, (std::vector<std::int64_t>{0, 30, 60, 90, 120, 150, 180}));
  EXPECT_EQ(redraws, 1);
  bool shownBeforeTheKey = false;
  for (const std::string& bytes : port.Writes()) {
    if (bytes.find('Z') != std::string::npos) shownBeforeTheKey = true;
  }
  EXPECT_TRUE(shownBeforeTheKey) << "the redrawn screen is sent while the wait goes on";
  port.Type("w");
  EXPECT_EQ(device.ReadKeyPress(screen), KeyPress::Character('w')) << "no key made of the redraw";
}

TEST_F(BackgroundWaitTest, ALookForAKeyServesTheWorkToo) {
  MemoryTerminal port;
  TerminalDevice device(port, TerminalCapabilities{});
  device.Start();
  ScreenMemoryRecord screen;
  TickingWork work(1000, 0);
  AddBackgroundWork(&work);
  port.Type("x", 50);
  EXPECT_EQ(device.PollKeyPress(screen), std::nullopt);
  EXPECT_EQ(work.served, std::vector<std::int64_t>{0});
  EXPECT_EQ(port.Now(), 0) << "a look does not wait, for the work either";
}

}  // namespace
