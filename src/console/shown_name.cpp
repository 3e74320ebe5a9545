/*
 * Turns each byte of a name into one character, and can then encode that result as UTF-8, so both
 * forms agree.
 */
#include "console/shown_name.h"

#include <cstdint>

#include "console/cp437.h"

std::u32string ShownName(std::string_view name, bool unicode) {
  std::u32string shown;
  for (const char c : name) {
    // Where char is signed, 0x9B would otherwise index the table as a negative number.
    const auto byte = static_cast<std::uint8_t>(c);
    shown += unicode ? cp437::kGlyphs[byte] : static_cast<char32_t>(cp437::NearestAscii(byte));
  }
  return shown;
}

std::string ShownNameUtf8(std::string_view name, bool unicode) {
  std::string shown;
  for (const char32_t glyph : ShownName(name, unicode)) cp437::AppendUtf8(shown, glyph);
  return shown;
}
