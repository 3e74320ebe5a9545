// What the terminal that standard output goes to takes, for the text the
// program prints instead of drawing its screen (--list-maps, --show-map).
//
// Only main.cpp knows the terminal: it fills TextOutput in before the command
// line is carried out, and the commands read it as values, as the screens
// read the side panel's room from the console, never from the device.
#pragma once

#include <cstdint>
#include <string>

struct TextOutputRecord {
  int columns = 80;   // the terminal's width; 80 when standard output is none
  bool utf8 = false;  // whether it takes UTF-8, as the locale says
  // What a CP437 byte is sent as, so that no byte of a name from the disk
  // (0x9B is a control on some terminals) reaches it as it stands: the
  // byte's glyph in UTF-8 when `utf8`, else the nearest ASCII character.
  // None until main.cpp sets it; a test that prints names sets it too.
  std::string (*glyph)(std::uint8_t byte, bool utf8) = nullptr;
};

extern TextOutputRecord TextOutput;
