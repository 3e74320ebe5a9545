// What the terminal can do, from terminfo (ncurses' tinfo: setupterm,
// tigetstr, tigetnum), the locale and the environment.
//
// Only what terminfo describes reliably is taken from it: the number of
// colours and whether they are direct (RGB, Tc), the alternate screen, the
// line-drawing set and how to enable it, whether the cursor can be placed at
// all, and the key strings. Cursor moves, colours (terminal_colours.h) and
// cursor visibility are the ANSI sequences every supported terminal
// understands. Without a usable entry for $TERM the defaults are those of
// the xterm family. Every string is taken without its padding
// (WithoutPadding), as nothing here sends through tputs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_sequences.h"
#include "terminal/terminal_output.h"

struct TerminalCapabilities {
  std::string name;  // $TERM
  int colours = 8;
  bool directColour = false;       // terminfo RGB or Tc, or COLORTERM=truecolor or 24bit
  std::optional<Palette> palette;  // FSTARTER_PALETTE=ansi or vga: chosen, not found out
  bool utf8 = true;                // the locale's character set is UTF-8
  std::string enterAltScreen = "\x1b[?1049h";  // empty: the terminal has none
  std::string leaveAltScreen = "\x1b[?1049l";
  std::string lineDrawingPairs;   // terminfo acsc
  std::string enterLineDrawing;   // smacs
  std::string leaveLineDrawing;   // rmacs
  std::string enableLineDrawing;  // enacs: puts the line-drawing set where smacs finds it
  bool placesCursor = true;       // the entry has cup: a full screen can be drawn
  bool noColour = false;          // NO_COLOR is set and not empty
  bool asciiOutline = false;      // FSTARTER_OUTLINE=ascii (AsciiOutlineWanted)
  // Found out on the terminal at the start (terminal/ambiguous_width.h): it
  // draws the glyphs of East-Asian ambiguous width two columns wide.
  bool ambiguousWide = false;
  // Found out the same way: the terminal answered the question for colour 19
  // of the 256-colour palette, so it has that palette whatever its entry
  // says (xterm's own TERM=xterm entry has 8 colours).
  bool answersColourQuery = false;
  FrameOperations operations;     // the entry's erase, repeat, tabs and scroll region
  std::vector<KeySequence> keys;  // the entry's key strings
  int escapeDelay = 25;           // milliseconds
};

// Reads terminfo for $TERM on `fd`, the locale's character set, and the
// settings of the environment: ESCDELAY, NO_COLOR, COLORTERM,
// FSTARTER_PALETTE and FSTARTER_OUTLINE.
TerminalCapabilities ReadTerminalCapabilities(int fd);

// The entry's strings for the frame writer's operations, as terminfo has
// them (empty where it has none).
struct EntryOperations {
  bool backgroundErase = false;  // bce
  std::string eraseCharacters;   // ech
  std::string repeat;            // rep
  std::string horizontalTab;     // ht
  int tabWidth = -1;             // it
  std::string scrollRegion;      // csr
  std::string scrollUp;          // indn
  std::string scrollDown;        // rin
};

// What the writer may use: each operation where the entry has it in the
// ANSI form the writer sends, and erasing only where the entry erases in
// the background colour; nothing where the entry says otherwise or nothing.
FrameOperations FrameOperationsOf(const EntryOperations& entry);

// How the frame writer is to encode glyphs and colours for this terminal:
// plain ASCII where ambiguous glyphs are wide.
OutputStyle StyleFor(const TerminalCapabilities& capabilities);

// The VGA's palette where the terminal has 256 colours or direct colour,
// unless FSTARTER_PALETTE chose; the terminal's 16 colours otherwise.
Palette PaletteFor(const TerminalCapabilities& capabilities);

// FSTARTER_PALETTE's value: "ansi" or "vga" (in any case); none for
// anything else, which leaves the choice to the terminal.
std::optional<Palette> PaletteNamed(const char* value);

// FSTARTER_OUTLINE=ascii (in any case): map outlines in ASCII under UTF-8
// too, for a font without braille (DejaVu Sans Mono has none), where they
// would show as boxes or blanks.
bool AsciiOutlineWanted();

// SGR 90-97 for bright text: terminals with 16 colours or more, and the
// xterm-like ones whose entries say 8 (TERM=xterm) but which show 16; bold
// on the others (the Linux console, screen, vt100).
bool UsesBrightColourCodes(std::string_view term, int colours);

// Whether a character set or locale name ("UTF-8", "en_US.utf8") is UTF-8.
bool NamesUtf8(std::string_view name);

// Whether the user's locale is UTF-8, looked up without leaving the locale
// changed (the rest of the program runs in the "C" locale).
bool LocaleIsUtf8();

// A capability string without terminfo's padding ("$<2>", "$<100/>", "$<5*>"):
// on a terminal of today padding only delays, and sent as it stands it shows
// as text. A "$<" that is not padding stays.
std::string WithoutPadding(std::string_view capability);
