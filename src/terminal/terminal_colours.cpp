/*
 * Turns a change of pen into the shortest list of SGR codes its palette allows. PenParameters
 * picks one of three encoders, and each works in two ways: with no known pen it starts with 0 and
 * states the whole look, otherwise it adds only what differs. A caller must therefore pass as
 * `shown` what the terminal really has, or the difference comes out wrong.
 */
#include "terminal/terminal_colours.h"

namespace {

void AddParameter(std::string& params, int code) {
  if (!params.empty()) params += ';';
  params += std::to_string(code);
}

// Reverse video and blink only.
std::string MonochromeParameters(std::uint8_t pen, std::optional<std::uint8_t> shown) {
  const bool reverse = (pen & 0x70) != 0;
  const bool blink = (pen & 0x80) != 0;
  std::string params;
  if (!shown) {
    AddParameter(params, 0);
    if (reverse) AddParameter(params, 7);
    if (blink) AddParameter(params, 5);
    return params;
  }
  // No reset here: 27 and 25 switch off reverse and blink singly, so from 0x70 to 0x07 only "27"
  // is sent.
  if (reverse != ((*shown & 0x70) != 0)) AddParameter(params, reverse ? 7 : 27);
  if (blink != ((*shown & 0x80) != 0)) AddParameter(params, blink ? 5 : 25);
  return params;
}

// Selector 38 sets the text colour and 48 the background. Pen 0x1F from nothing known gives
// "0;38;5;231;48;5;19".
void AddIndexed(std::string& params, int selector, int pc) {
  AddParameter(params, selector);
  AddParameter(params, 5);
  AddParameter(params, kVgaColourIndex[static_cast<std::size_t>(pc)]);
}

// Every colour an index: brightness needs no bold.
std::string VgaParameters(std::uint8_t pen, std::optional<std::uint8_t> shown) {
  const int fore = pen & 0x0F;
  const int back = (pen >> 4) & 0x07;
  const bool blink = (pen & 0x80) != 0;
  std::string params;
  if (!shown) AddParameter(params, 0);
  if (shown ? blink != ((*shown & 0x80) != 0) : blink) AddParameter(params, blink ? 5 : 25);
  if (!shown || fore != (*shown & 0x0F)) AddIndexed(params, 38, fore);
  if (!shown || back != ((*shown >> 4) & 0x07)) AddIndexed(params, 48, back);
  return params;
}

std::string AnsiParameters(std::uint8_t pen, std::optional<std::uint8_t> shown, bool brightCodes) {
  const int fore = pen & 0x0F;
  const int back = (pen >> 4) & 0x07;
  const bool blink = (pen & 0x80) != 0;
  const bool bright = fore >= 8;
  // Pen 0x1F has text 15 and background 1: with bright codes "0;97;44", with bold "0;1;37;44".
  const int foreCode = (brightCodes && bright ? 90 : 30) + AnsiColour(fore & 7);
  std::string params;
  if (!shown) {
    AddParameter(params, 0);
    if (bright && !brightCodes) AddParameter(params, 1);
    AddParameter(params, foreCode);
    AddParameter(params, 40 + AnsiColour(back));
    if (blink) AddParameter(params, 5);
    return params;
  }
  const int oldFore = *shown & 0x0F;
  if (blink != ((*shown & 0x80) != 0)) AddParameter(params, blink ? 5 : 25);
  // Bold stands for brightness here, so 22 must end it: from 0x1F to 0x17 the colour code stays 37
  // and only "22" is sent.
  if (!brightCodes && bright != (oldFore >= 8)) AddParameter(params, bright ? 1 : 22);
  // With bold for brightness the colour code is that of the low three bits.
  if (brightCodes ? fore != oldFore : (fore & 7) != (oldFore & 7)) {
    AddParameter(params, foreCode);
  }
  if (back != ((*shown >> 4) & 0x07)) AddParameter(params, 40 + AnsiColour(back));
  return params;
}

}  // namespace

std::string PenParameters(std::uint8_t pen, std::optional<std::uint8_t> shown,
                          const PenStyle& style) {
  // An empty `shown` equals no pen, not even 0, so an unknown state is always written out.
  if (shown == pen) return {};
  if (style.monochrome) return MonochromeParameters(pen, shown);
  if (style.palette == Palette::Vga) return VgaParameters(pen, shown);
  return AnsiParameters(pen, shown, style.brightCodes);
}
