// The pen: how a PC attribute (text colour, background, blink) becomes the
// parameters of an SGR sequence.
//
// The PC's colour numbers have red and blue the other way round from ANSI's
// (PC 1 blue, 4 red, 6 brown). With the ANSI palette bright text colours 8-15
// are SGR 90-97 where the terminal has them, else bold with 30-37;
// backgrounds are 40-47. Those 16 colours are whatever the terminal's theme
// makes of them, and most themes make the screen's light red, green and cyan
// on blue hard to read (contrast 1.5 to 1.8 where the VGA gives 4.2 and 10).
// Where the terminal has 256 colours the VGA palette is drawn instead with
// the 256-colour cube's and grey ramp's nearest to the VGA's own colours
// (SGR 38;5;N and 48;5;N), which themes leave alone.
//
// Without colours (NO_COLOR) a cell is either plain or, where the PC shows a
// highlight, reverse video (DrawnReversed); blink stays.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

enum class Palette : std::uint8_t {
  Ansi,  // the terminal's 16 colours, as its theme has them
  Vga,   // the 256-colour indices nearest to the VGA's colours
};

// The VGA's 16 colours as 0xRRGGBB, in PC order.
inline constexpr std::array<std::uint32_t, 16> kVgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The index of the 256-colour palette (16-255: the 6x6x6 cube and the grey
// ramp, never the 16 a theme sets) nearest to each of kVgaColours.
inline constexpr std::array<std::uint8_t, 16> kVgaColourIndex = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

// The ANSI colour index of a PC colour 0-7: red and blue swapped.
constexpr int AnsiColour(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

// Whether a cell with this PC attribute is drawn in reverse video when there
// are no colours: the screens stand on blue, and the editing fields and the
// cleared screen on black; any other background (the magenta of the
// highlighted item, the name and the map cursor) marks a highlight.
constexpr bool DrawnReversed(std::uint8_t attribute) {
  const int back = (attribute >> 4) & 0x07;
  return back != 0 && back != 1;
}

// Without colours only two looks are left, plain and reversed, and blink:
// the attribute that stands for the look a pen has.
constexpr std::uint8_t MonochromeAttribute(std::uint8_t attribute) {
  return static_cast<std::uint8_t>((attribute & 0x80) | ((attribute & 0x70) != 0 ? 0x70 : 0x07));
}

struct PenStyle {
  Palette palette = Palette::Ansi;
  bool brightCodes = true;  // ANSI palette: SGR 90-97 for bright text, else bold
  bool monochrome = false;  // NO_COLOR: `pen` is a MonochromeAttribute
};

// The SGR parameters ("0;97;44") that change the terminal's pen from
// `shown` to `pen`; from nothing known (a reset first) when there is no
// `shown`. Empty when nothing changes.
std::string PenParameters(std::uint8_t pen, std::optional<std::uint8_t> shown,
                          const PenStyle& style);
