/*
 * Collects afresh at each call what printed text must know of its surroundings.
 */
#include "terminal/standard_output_text.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "terminal/terminal_capabilities.h"

namespace {

int TerminalColumns() {
  winsize size{};
  // A terminal that reports 0 columns counts as one without a width.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

TextOutputRecord StandardOutputText() {
  return {TerminalColumns(), LocaleIsUtf8(), AsciiOutlineWanted()};
}
