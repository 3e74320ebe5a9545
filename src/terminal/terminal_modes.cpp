#include "terminal/terminal_modes.h"

#include <string_view>

namespace {

// Each off (or, for wrapping, on) by itself: a terminal ignores the ones it
// does not know.
constexpr std::string_view kReportsOff =
    "\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l"  // mouse reporting: clicks, motion
    "\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1016l"  // its encodings: UTF-8, SGR, urxvt, pixels
    "\x1b[?1004l";                                  // focus in and out
constexpr std::string_view kModeDefaults =
    "\x1b[?2004l"    // bracketed paste
    "\x1b[?1l\x1b>"  // cursor keys and keypad: normal, not application
    "\x1b[4l"        // replace, not insert
    "\x1b[?7h"       // wrapping at the last column
    "\x1b[0m"        // colours and attributes
    "\x1b[?25h";     // the cursor shown

}  // namespace

std::string ModesAsFound(const TerminalCapabilities& capabilities) {
  std::string bytes;
  if (!capabilities.enterAltScreen.empty()) {
    bytes += capabilities.enterAltScreen;
    bytes += capabilities.leaveAltScreen;
  }
  bytes += capabilities.leaveLineDrawing;
  bytes += kReportsOff;
  bytes += kModeDefaults;
  return bytes;
}

std::string_view ReportsOff() {
  return kReportsOff;
}
