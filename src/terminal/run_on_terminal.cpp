#include "terminal/run_on_terminal.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "console/console_device.h"
#include "dos/standard_streams.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_device.h"
#include "terminal/tty_port.h"

namespace {

constexpr int kNoTerminalStatus = 1;

}  // namespace

int RunOnTerminal(const std::function<int()>& program) {
  TtyPort port;
  if (!port.Open()) {
    WriteStandardError(std::string("fstarter: no terminal: cannot open /dev/tty: ") +
                       std::strerror(errno) +
                       "\nfstarter: run it in a terminal window, on the console or over ssh -t\n");
    return kNoTerminalStatus;
  }
  TerminalCapabilities capabilities = ReadTerminalCapabilities(port.Descriptor());
  if (!capabilities.placesCursor) {
    // A dumb terminal (an editor's shell buffer, a printer) would print the
    // escape sequences as text: nothing is sent to it.
    WriteStandardError("fstarter: this terminal (TERM=" + capabilities.name +
                       ") cannot place the cursor\nfstarter: run it in a terminal window, on the "
                       "console or over ssh -t, with TERM naming that terminal\n");
    return kNoTerminalStatus;
  }
  TerminalDevice device(port, std::move(capabilities));
  if (!device.Start()) {
    WriteStandardError(std::string("fstarter: cannot set up the signal handlers: ") +
                       std::strerror(errno) + "\n");
    return kNoTerminalStatus;
  }
  AttachConsoleDevice(&device);
  try {
    const int status = program();
    // The program closes the console on every way it returns, so this close
    // does nothing; it is there for a way out that forgets to.
    device.Close({});
    AttachConsoleDevice(nullptr);
    if (const int signal = device.EndSignalAtClose(); signal != 0) return 128 + signal;
    return status;
  } catch (...) {
    // What escapes the program (an exception nobody expected) still finds
    // the terminal given back.
    device.Close({});
    AttachConsoleDevice(nullptr);
    throw;
  }
}
