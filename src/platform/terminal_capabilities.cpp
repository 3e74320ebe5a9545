/*
 * Finds out what the terminal can do and chooses how to write to it. ReadTerminalCapabilities
 * gathers the terminal's name, its terminfo entry, the character set and the escape delay into one
 * record, and StyleFor derives colour codes and glyphs from that record alone. A terminal without
 * a terminfo entry is no error: the record keeps its defaults there. Reading goes through
 * terminfo's global entry and briefly changes the process-wide locale, so it must not run beside
 * other threads that use either.
 */
#include "platform/terminal_capabilities.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>

#include "platform/key_decoder.h"

// terminfo's header defines many short macros; it comes last.
#include <curses.h>
#include <term.h>

namespace {

struct TermKey {
  const char* capability;
  KeyPress key;
};

// A capability that the terminal's entry lacks is skipped on reading, so the table may name keys a
// terminal does not have.
const std::array<TermKey, 23> kTermKeys = {{
    {"kcuu1", KeyPress::Extended(scan::kUp)},
    {"kcud1", KeyPress::Extended(scan::kDown)},
    {"kcub1", KeyPress::Extended(scan::kLeft)},
    {"kcuf1", KeyPress::Extended(scan::kRight)},
    {"khome", KeyPress::Extended(scan::kHome)},
    {"kend", KeyPress::Extended(scan::kEnd)},
    {"kich1", KeyPress::Extended(scan::kIns)},
    {"kdch1", KeyPress::Extended(scan::kDel)},
    {"kpp", KeyPress::Extended(scan::kPgUp)},
    {"knp", KeyPress::Extended(scan::kPgDn)},
    {"kcbt", KeyPress::Extended(scan::kShiftTab)},
    {"kf1", KeyPress::Extended(59)},
    {"kf2", KeyPress::Extended(60)},
    {"kf3", KeyPress::Extended(61)},
    {"kf4", KeyPress::Extended(62)},
    {"kf5", KeyPress::Extended(63)},
    {"kf6", KeyPress::Extended(64)},
    {"kf7", KeyPress::Extended(65)},
    {"kf8", KeyPress::Extended(66)},
    {"kf9", KeyPress::Extended(67)},
    {"kf10", KeyPress::Extended(68)},
    {"kf11", KeyPress::Extended(scan::kF11)},
    {"kf12", KeyPress::Extended(scan::kF12)},
}};

// tigetstr returns null for an absent capability and -1 for a name that is not a string
// capability. Both become an empty string, so callers need only one test. The result is a copy,
// which outlives the terminfo entry.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

void ReadTerminfo(int fd, TerminalCapabilities& capabilities) {
  int status = 0;
  // With a status pointer setupterm returns its error; with a null one it would print a message
  // and end the program.
  if (setupterm(nullptr, fd, &status) != OK) return;  // keep the xterm-like defaults
  const int colours = tigetnum(const_cast<char*>("colors"));
  // tigetnum reports a missing number as negative, which counts as 8 colours here.
  capabilities.colours = colours > 0 ? colours : 8;
  capabilities.enterAltScreen = StringCapability("smcup");
  capabilities.leaveAltScreen = StringCapability("rmcup");
  // The two sequences are kept only as a pair: entering the alternate screen without a way to
  // leave it would strand the user there.
  if (capabilities.enterAltScreen.empty() || capabilities.leaveAltScreen.empty()) {
    capabilities.enterAltScreen.clear();
    capabilities.leaveAltScreen.clear();
  }
  capabilities.lineDrawingPairs = StringCapability("acsc");
  capabilities.enterLineDrawing = StringCapability("smacs");
  capabilities.leaveLineDrawing = StringCapability("rmacs");
  for (const auto& [capability, key] : kTermKeys) {
    const std::string sequence = StringCapability(capability);
    if (!sequence.empty()) capabilities.keys.emplace_back(sequence, key);
  }
  // Everything needed is copied: the entry's memory goes back to the heap.
  del_curterm(cur_term);
}

// The locale's character set, looked up without leaving the locale changed:
// the rest of the program runs in the "C" locale.
bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied because a later setlocale call may overwrite the text that `current` points to.
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // nl_langinfo answers for the locale now in force, so it must be asked before the old one is
    // restored.
    utf8 = NamesUtf8(nl_langinfo(CODESET));
  } else {
    // A locale that is not installed still tells what the terminal expects.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      // The first variable that is set and not empty decides, even against a later one:
      // LC_ALL=xx_XX with LANG=de_DE.UTF-8 gives false.
      if (value != nullptr && *value != '\0') {
        utf8 = NamesUtf8(value);
        break;
      }
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

std::string Lowered(std::string_view text) {
  // The lambda below takes unsigned char because std::tolower is undefined for negative values,
  // which bytes above 127 can be as plain char.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

TerminalCapabilities ReadTerminalCapabilities(int fd) {
  TerminalCapabilities capabilities;
  const char* term = std::getenv("TERM");
  capabilities.name = term != nullptr ? term : "";
  ReadTerminfo(fd, capabilities);
  capabilities.utf8 = LocaleIsUtf8();
  capabilities.escapeDelay = EscapeDelayFrom(std::getenv("ESCDELAY"));
  return capabilities;
}

OutputStyle StyleFor(const TerminalCapabilities& capabilities) {
  OutputStyle style;
  style.brightCodes = UsesBrightColourCodes(capabilities.name, capabilities.colours);
  if (!capabilities.utf8) {
    // Line drawing needs both switches; with only one, the pairs are withheld and neither switch
    // reaches the style.
    const bool lineDrawing =
        !capabilities.enterLineDrawing.empty() && !capabilities.leaveLineDrawing.empty();
    style.glyphs = FallbackGlyphs(lineDrawing ? capabilities.lineDrawingPairs : "");
    if (lineDrawing) {
      style.enterLineDrawing = capabilities.enterLineDrawing;
      style.leaveLineDrawing = capabilities.leaveLineDrawing;
    }
  }
  return style;
}

bool UsesBrightColourCodes(std::string_view term, int colours) {
  if (colours >= 16) return true;
  const std::string name = Lowered(term);
  for (std::string_view family : {"xterm", "rxvt", "tmux", "putty", "gnome", "konsole", "vte",
                                  "alacritty", "kitty", "foot", "st-", "iterm"}) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "xterm-color" passes with 8 colours, "screen" does not.
    if (name.rfind(family, 0) == 0) return true;
  }
  return false;
}

// Takes a bare character set such as "UTF-8" as well as a whole locale name such as "en_US.utf8".
bool NamesUtf8(std::string_view name) {
  const std::string lower = Lowered(name);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}
