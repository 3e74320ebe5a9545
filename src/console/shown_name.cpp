/*
 * Turns bytes of any value into text for a terminal, by two routes. A name is mapped byte by byte,
 * to glyphs or to ASCII. A message or path goes through one loop that asks, at each position, how
 * many bytes may pass unchanged, and maps a single byte when the answer is none.
 */
#include "console/shown_name.h"

#include <cstdint>

#include "console/cp437.h"

std::u32string ShownName(std::string_view name, bool unicode) {
  std::u32string shown;
  for (const char c : name) {
    // char may be signed; the cast keeps bytes from 0x80 up from becoming negative indexes.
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

namespace {

void AppendShownByte(std::string& shown, std::uint8_t byte, bool unicode) {
  if (unicode) {
    cp437::AppendUtf8(shown, cp437::kGlyphs[byte]);
  } else {
    shown += cp437::NearestAscii(byte);
  }
}

// The length of the character at `text[at]` to keep as it stands; 0 when
// its first byte is to be shown as a name's byte.
std::size_t KeptLength(std::string_view text, std::size_t at, bool unicode, bool lines) {
  const auto byte = static_cast<std::uint8_t>(text[at]);
  if (lines && (byte == '\n' || byte == '\t')) return 1;
  // A carriage return stays only as half of a line end; alone it would let later text overwrite
  // the line.
  if (lines && byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return 1;
  if (byte < 0x20 || byte == 0x7F) return 0;
  if (byte < 0x80) return 1;
  if (!unicode) return byte < 0xA0 ? 0 : 1;
  std::size_t next = at;
  const char32_t glyph = cp437::DecodeUtf8(text, next);
  return glyph == U'\uFFFD' || (glyph >= 0x80 && glyph <= 0x9F) ? 0 : next - at;
}

std::string Shown(std::string_view text, bool unicode, bool lines) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t kept = KeptLength(text, at, unicode, lines);
    if (kept == 0) {
      AppendShownByte(shown, static_cast<std::uint8_t>(text[at]), unicode);
      // One byte only, so that the byte after it is judged afresh and may still be kept.
      ++at;
    } else {
      shown.append(text.substr(at, kept));
      at += kept;
    }
  }
  return shown;
}

}  // namespace

std::string ShownText(std::string_view text, bool unicode) {
  return Shown(text, unicode, false);
}

std::string ShownLines(std::string_view text, bool unicode) {
  return Shown(text, unicode, true);
}
