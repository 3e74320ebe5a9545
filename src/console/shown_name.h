// A name from the disk as the terminal is to show it. A name is CP437 bytes
// of any value: each shows as its glyph where the terminal has Unicode, and
// otherwise as the nearest ASCII character (cp437::NearestAscii), as the
// screen's own cells do, so that the map picker, the map panel, --list-maps
// and --show-map show one name alike and no byte of a name reaches the
// terminal as it stands (0x9B is a control on some terminals).
#pragma once

#include <string>
#include <string_view>

// As glyphs, for the side panel.
std::u32string ShownName(std::string_view name, bool unicode);

// As UTF-8 (plain ASCII without Unicode), for standard output.
std::string ShownNameUtf8(std::string_view name, bool unicode);

// A path or a value from a file in a message, as the terminal is to show
// it: its text as it stands (UTF-8 where the terminal has Unicode), but each
// C0 control (the line feed too), DEL, C1 control (U+0080-U+009F, or a raw
// byte 0x80-0x9F without Unicode) and byte that is no UTF-8 shows as a name
// from the disk shows it (ShownName), so that none reaches the terminal as a
// control: an OSC in a folder's name would retitle it, one left open swallow
// the rest of the line.
std::string ShownText(std::string_view text, bool unicode);

// The same for lines the program prints whole to a terminal (a message, a
// listing): their line ends ("\n", "\r\n") and tabs stay.
std::string ShownLines(std::string_view text, bool unicode);
