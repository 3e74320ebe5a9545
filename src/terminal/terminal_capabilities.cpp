/*
 * Gathers what is known of the terminal into one record, then derives from it how frames are to be
 * written. ReadTerminalCapabilities starts from the record's defaults, lets the terminfo entry
 * overwrite them, and then adds what the locale and the environment say. StyleFor and PaletteFor
 * work from the record alone, so the device can call StyleFor again once the terminal's own
 * answers have changed it. The remaining functions are small tests on names and strings that these
 * steps rest on.
 */
#include "terminal/terminal_capabilities.h"

#include <langinfo.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>

#include "dos/dos_names.h"
#include "terminal/key_decoder.h"

// terminfo's header defines many short macros; it comes last.
#include <curses.h>
#include <term.h>

namespace {

struct TermKey {
  const char* capability;
  KeyPress key;
};

// Raise the count with each row added: more rows than it states do not compile.
const std::array<TermKey, 23> kTermKeys = {{
    {"kcuu1", KeyPress::Extended(key_code::kUp)},
    {"kcud1", KeyPress::Extended(key_code::kDown)},
    {"kcub1", KeyPress::Extended(key_code::kLeft)},
    {"kcuf1", KeyPress::Extended(key_code::kRight)},
    {"khome", KeyPress::Extended(key_code::kHome)},
    {"kend", KeyPress::Extended(key_code::kEnd)},
    {"kich1", KeyPress::Extended(key_code::kIns)},
    {"kdch1", KeyPress::Extended(key_code::kDel)},
    {"kpp", KeyPress::Extended(key_code::kPgUp)},
    {"knp", KeyPress::Extended(key_code::kPgDn)},
    {"kcbt", KeyPress::Extended(key_code::kShiftTab)},
    {"kf1", KeyPress::Extended(key_code::FunctionKey(1))},
    {"kf2", KeyPress::Extended(key_code::FunctionKey(2))},
    {"kf3", KeyPress::Extended(key_code::FunctionKey(3))},
    {"kf4", KeyPress::Extended(key_code::FunctionKey(4))},
    {"kf5", KeyPress::Extended(key_code::FunctionKey(5))},
    {"kf6", KeyPress::Extended(key_code::FunctionKey(6))},
    {"kf7", KeyPress::Extended(key_code::FunctionKey(7))},
    {"kf8", KeyPress::Extended(key_code::FunctionKey(8))},
    {"kf9", KeyPress::Extended(key_code::FunctionKey(9))},
    {"kf10", KeyPress::Extended(key_code::FunctionKey(10))},
    {"kf11", KeyPress::Extended(key_code::kF11)},
    {"kf12", KeyPress::Extended(key_code::kF12)},
}};

// Works on terminfo's current entry, so setupterm must have succeeded first. The result is a copy
// and outlives that entry.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  // tigetstr returns null for a capability the entry lacks and -1 for a name that is no string
  // capability; both become an empty string.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

void ReadTerminfo(int fd, TerminalCapabilities& capabilities) {
  int status = 0;
  // With a place for the status, setupterm returns its error; given null there, it would print a
  // message and exit the program.
  if (setupterm(nullptr, fd, &status) != OK) return;  // keep the xterm-like defaults
  const int colours = tigetnum(const_cast<char*>("colors"));
  // tigetnum gives a negative number where the entry has no count, so such an entry is taken as
  // having 8 colours.
  capabilities.colours = colours > 0 ? colours : 8;
  // RGB is a number or a string in some entries; only the flag says direct colour.
  capabilities.directColour =
      tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
  capabilities.enterAltScreen = StringCapability("smcup");
  capabilities.leaveAltScreen = StringCapability("rmcup");
  // The two strings work only as a pair: with one missing, the other is dropped and the terminal
  // counts as having no alternate screen.
  if (capabilities.enterAltScreen.empty() || capabilities.leaveAltScreen.empty()) {
    capabilities.enterAltScreen.clear();
    capabilities.leaveAltScreen.clear();
  }
  capabilities.lineDrawingPairs = StringCapability("acsc");
  capabilities.enterLineDrawing = StringCapability("smacs");
  capabilities.leaveLineDrawing = StringCapability("rmacs");
  capabilities.enableLineDrawing = StringCapability("enacs");
  capabilities.placesCursor = !StringCapability("cup").empty();
  // The values stand in the order of EntryOperations' members; several are strings side by side,
  // so a swap would still compile.
  capabilities.operations = FrameOperationsOf(
      {tigetflag(const_cast<char*>("bce")) > 0, StringCapability("ech"), StringCapability("rep"),
       StringCapability("ht"), tigetnum(const_cast<char*>("it")), StringCapability("csr"),
       StringCapability("indn"), StringCapability("rin")});
  for (const auto& [capability, key] : kTermKeys) {
    const std::string sequence = StringCapability(capability);
    if (!sequence.empty()) capabilities.keys.emplace_back(sequence, key);
  }
  // Everything needed is copied: the entry's memory goes back to the heap.
  del_curterm(cur_term);
}

}  // namespace

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because the next setlocale call may overwrite the string that the pointer leads to.
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // nl_langinfo answers for the locale in force, so it must be asked before the previous one is
    // put back.
    utf8 = NamesUtf8(nl_langinfo(CODESET));
  } else {
    // A locale that is not installed still tells what the terminal expects.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      // The first variable that is set and not empty decides alone, as in the locale's own lookup:
      // with LC_ALL=xx_XX not installed and LANG=en_US.UTF-8, the answer is false.
      if (value != nullptr && *value != '\0') {
        utf8 = NamesUtf8(value);
        break;
      }
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

TerminalCapabilities ReadTerminalCapabilities(int fd) {
  TerminalCapabilities capabilities;
  const char* term = std::getenv("TERM");
  capabilities.name = term != nullptr ? term : "";
  ReadTerminfo(fd, capabilities);
  capabilities.utf8 = LocaleIsUtf8();
  capabilities.escapeDelay = EscapeDelayFrom(std::getenv("ESCDELAY"));
  const char* noColour = std::getenv("NO_COLOR");
  capabilities.noColour = noColour != nullptr && *noColour != '\0';
  // COLORTERM is what a terminal says of itself, whatever entry TERM names.
  const char* colourTerm = std::getenv("COLORTERM");
  const std::string said = DosLowerCased(colourTerm != nullptr ? colourTerm : "");
  // This can only add direct colour; any other value leaves what terminfo said.
  if (said == "truecolor" || said == "24bit") capabilities.directColour = true;
  capabilities.palette = PaletteNamed(std::getenv("FSTARTER_PALETTE"));
  capabilities.asciiOutline = AsciiOutlineWanted();
  return capabilities;
}

// The entry's strings are compared whole, parameters included, so one that does the same in
// another spelling leaves the operation off.
FrameOperations FrameOperationsOf(const EntryOperations& entry) {
  FrameOperations operations;
  operations.eraseCharacters = entry.backgroundErase && entry.eraseCharacters == "\x1b[%p1%dX";
  // The count sent is one less than the length of the run, as the character itself goes first: ten
  // dashes are a dash and ESC [ 9 b.
  operations.repeat = entry.repeat == "%p1%c\x1b[%p2%{1}%-%db";
  operations.tabs = entry.horizontalTab == "\t" && entry.tabWidth == 8;
  operations.scrollRegion = entry.scrollRegion == "\x1b[%i%p1%d;%p2%dr" &&
                            entry.scrollUp == "\x1b[%p1%dS" && entry.scrollDown == "\x1b[%p1%dT";
  return operations;
}

OutputStyle StyleFor(const TerminalCapabilities& capabilities) {
  OutputStyle style;
  style.operations = capabilities.operations;
  style.brightCodes = UsesBrightColourCodes(capabilities.name, capabilities.colours);
  // Tested before the locale, so wide glyphs mean ASCII under UTF-8 too.
  if (capabilities.ambiguousWide) {
    // The line-drawing set may be drawn as wide as box drawing: ASCII only.
    style.glyphs = FallbackGlyphs("");
  } else if (!capabilities.utf8) {
    // Without the string that leaves the set, later text would stay in line drawing, so both are
    // required before the pairs are used.
    const bool lineDrawing =
        !capabilities.enterLineDrawing.empty() && !capabilities.leaveLineDrawing.empty();
    style.glyphs = FallbackGlyphs(lineDrawing ? capabilities.lineDrawingPairs : "");
    if (lineDrawing) {
      style.enterLineDrawing = capabilities.enterLineDrawing;
      style.leaveLineDrawing = capabilities.leaveLineDrawing;
      style.enableLineDrawing = capabilities.enableLineDrawing;
    }
  }
  style.monochrome = capabilities.noColour;
  style.palette = PaletteFor(capabilities);
  return style;
}

// A TERM=xterm entry with 8 colours gives Ansi at first, and Vga once answersColourQuery is set.
// The device also uses an Ansi result to decide whether to ask the terminal that question.
Palette PaletteFor(const TerminalCapabilities& capabilities) {
  if (capabilities.palette) return *capabilities.palette;
  return capabilities.colours >= 256 || capabilities.directColour || capabilities.answersColourQuery
             ? Palette::Vga
             : Palette::Ansi;
}

std::optional<Palette> PaletteNamed(const char* value) {
  const std::string name = DosLowerCased(value != nullptr ? value : "");
  if (name == "ansi") return Palette::Ansi;
  if (name == "vga") return Palette::Vga;
  return std::nullopt;
}

bool AsciiOutlineWanted() {
  const char* value = std::getenv("FSTARTER_OUTLINE");
  return value != nullptr && DosLowerCased(value) == "ascii";
}

// The colour count settles it first; the name matters only below 16. A family must stand at the
// start of the name: "xterm-color" matches, "screen.xterm" does not.
bool UsesBrightColourCodes(std::string_view term, int colours) {
  if (colours >= 16) return true;
  const std::string name = DosLowerCased(term);
  for (std::string_view family : {"xterm", "rxvt", "tmux", "putty", "gnome", "konsole", "vte",
                                  "alacritty", "kitty", "foot", "st-", "iterm"}) {
    if (name.rfind(family, 0) == 0) return true;
  }
  return false;
}

bool NamesUtf8(std::string_view name) {
  const std::string lower = DosLowerCased(name);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// Copies byte by byte and skips a padding mark only once it has been read through to its ">".
// "A$<5*>B" becomes "AB", while "$<>" and "$<x>" stay, having no number.
std::string WithoutPadding(std::string_view capability) {
  std::string out;
  out.reserve(capability.size());
  // The bound is checked here, so the scans below may run up to the end of a string that breaks
  // off. The cast is needed because isdigit is undefined for negative values.
  const auto digit = [&capability](std::size_t at) {
    return at < capability.size() && std::isdigit(static_cast<unsigned char>(capability[at]));
  };
  for (std::size_t i = 0; i < capability.size();) {
    if (capability.substr(i, 2) == "$<") {
      // $<delay> with the delay a number (a tenth allowed), then * and / in any order.
      std::size_t end = i + 2;
      bool number = false;
      for (; digit(end); ++end) number = true;
      if (end < capability.size() && capability[end] == '.') {
        for (++end; digit(end); ++end) number = true;
      }
      while (end < capability.size() && (capability[end] == '*' || capability[end] == '/')) ++end;
      if (number && end < capability.size() && capability[end] == '>') {
        i = end + 1;
        continue;
      }
    }
    // After a "$<" that is not padding, only the "$" is copied and the scan goes on from the "<",
    // so real padding further on is still found.
    out += capability[i++];
  }
  return out;
}
