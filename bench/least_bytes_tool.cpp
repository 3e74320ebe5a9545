// Runs the program in the current directory with the keys named on the
// command line (Up Down Left Right F1 F2 PgUp PgDn ESC Enter), then ESC until
// it ends, and prints for the first frame and the frame after each key:
//
//   frame <bytes from the frame writer> <least bytes>
//
// The frame writer's bytes are those it makes in process for the terminal
// $TERM names (xterm-256color where it names none) with UTF-8 glyphs, its
// palette and the operations of its entry (the terminal device adds only
// the set-up around the first frame); the least bytes are those of
// least_encoding.h with the same operations, on a terminal of 80 x 25.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "least_encoding.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_output.h"

namespace {

struct KeyName {
  const char* name;
  KeyPress key;
};
const KeyName kKeys[] = {
    {"Up", KeyPress::Extended(72)},   {"Down", KeyPress::Extended(80)},
    {"Left", KeyPress::Extended(75)}, {"Right", KeyPress::Extended(77)},
    {"F1", KeyPress::Extended(59)},   {"F2", KeyPress::Extended(60)},
    {"PgUp", KeyPress::Extended(73)}, {"PgDn", KeyPress::Extended(81)},
    {"ESC", KeyPress::Character(27)}, {"Enter", KeyPress::Character(13)},
};

// Keeps each frame the program shows while the script lasts.
class RecordingKeys : public ConsoleDevice {
 public:
  explicit RecordingKeys(std::vector<KeyPress> script) : script_(std::move(script)) {}
  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override {
    if (next_ > script_.size()) return KeyPress::Character(27);
    frames.push_back(screen);
    return next_ < script_.size() ? script_[next_++] : (++next_, KeyPress::Character(27));
  }
  std::vector<ScreenMemoryRecord> frames;

 private:
  std::vector<KeyPress> script_;
  std::size_t next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<KeyPress> script;
  for (int i = 1; i < argc; ++i) {
    bool known = false;
    for (const KeyName& key : kKeys) {
      if (std::strcmp(key.name, argv[i]) == 0) {
        script.push_back(key.key);
        known = true;
      }
    }
    if (!known) {
      std::fprintf(stderr, "fstarter_least_bytes: unknown key %s\n", argv[i]);
      return 2;
    }
  }
  RecordingKeys device(script);
  AttachConsoleDevice(&device);
  RunFstarter();
  AttachConsoleDevice(nullptr);

  if (std::getenv("TERM") == nullptr) setenv("TERM", "xterm-256color", 1);
  const int fd = open("/dev/null", O_RDWR);
  const TerminalCapabilities capabilities = ReadTerminalCapabilities(fd);
  close(fd);
  OutputStyle style;  // UTF-8 glyphs, as the pty's figures are taken
  style.palette = PaletteFor(capabilities);
  style.operations = capabilities.operations;
  SentFrame sent;
  sent.terminalColumns = kScreenColumns;  // as the pty is
  sent.terminalRows = kScreenRows;
  LeastState least;
  const ScreenMemoryRecord* before = nullptr;
  int status = 0;
  for (const ScreenMemoryRecord& frame : device.frames) {
    std::string out;
    AppendFrame(frame, style, sent, out);
    const std::size_t bytes =
        LeastFrameBytes(before, frame, least, style.operations, style.palette);
    std::printf("frame %zu %zu\n", out.size(), bytes);
    // The writer's bytes are one encoding the estimate allows: a least above
    // them is a fault of the estimate.
    if (bytes > out.size()) {
      std::fprintf(stderr, "fstarter_least_bytes: least %zu above the writer's %zu\n", bytes,
                   out.size());
      status = 1;
    }
    before = &frame;
  }
  return status;
}
