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
