// Runs the program in the current directory with a keyboard that presses ESC
// at once: start-up, the main screen, the farewell. For measuring the peak
// heap of a start-up: valgrind --tool=massif fstarter_startup_heap
#include "app/run_fstarter.h"
#include "console/console_device.h"

namespace {
class EscapeAtOnce : public ConsoleDevice {
 public:
  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override { return KeyPress::Character(27); }
};
}  // namespace

int main() {
  EscapeAtOnce device;
  AttachConsoleDevice(&device);
  return RunFstarter();
}
