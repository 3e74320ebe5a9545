#include "terminal/standard_output_text.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_glyphs.h"

namespace {

int TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

std::string Glyph(std::uint8_t byte, bool utf8) {
  static const GlyphTable kUtf8 = Utf8Glyphs();
  return utf8 ? std::string(kUtf8[byte].view()) : std::string(1, AsciiGlyph(byte));
}

}  // namespace

TextOutputRecord StandardOutputText() {
  return {TerminalColumns(), LocaleIsUtf8(), Glyph};
}
