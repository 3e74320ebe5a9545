// What the terminal that standard output goes to takes, for the text the
// program prints instead of drawing its screen (--list-maps, --show-map).
//
// Only main.cpp knows the terminal: it fills TextOutput in before the command
// line is carried out, and the commands read it as values, as the screens
// read the side panel's room from the console, never from the device.
#pragma once

struct TextOutputRecord {
  int columns = 80;           // the terminal's width; 80 when standard output is none
  bool utf8 = false;          // whether it takes UTF-8, as the locale says (names then
                              // go out as their glyphs: console/shown_name.h)
  bool asciiOutline = false;  // FSTARTER_OUTLINE=ascii: a font without braille
};

extern TextOutputRecord TextOutput;
