// Code page 437, the character set of the PC text screen and of DOS files.
//
// The screen memory and every text of the system hold CP437 bytes. This
// table gives the Unicode character each byte shows as, so that texts can be
// written readably in the source as UTF-8 and turned into CP437 at compile
// time, and so that a terminal can show the bytes as Unicode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The glyph of every byte. Byte 0 shows as a blank on the PC screen.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The CP437 byte that shows `glyph`, if any. The blank maps to 32, not 0.
// Printable ASCII shows as itself; the rest is looked up from 0x80 on first,
// where the line-drawing characters are, to keep compile-time use cheap.
constexpr std::optional<std::uint8_t> ByteOfGlyph(char32_t glyph) {
  if (glyph >= U' ' && glyph <= U'~') return static_cast<std::uint8_t>(glyph);
  for (std::size_t byte = 0x80; byte < kGlyphs.size(); ++byte) {
    if (kGlyphs[byte] == glyph) return static_cast<std::uint8_t>(byte);
  }
  for (std::size_t byte = 1; byte < 0x20; ++byte) {
    if (kGlyphs[byte] == glyph) return static_cast<std::uint8_t>(byte);
  }
  if (glyph == kGlyphs[0x7F]) return std::uint8_t{0x7F};
  return std::nullopt;
}

// The nearest plain ASCII character of a byte, for a terminal that shows no
// more: '+' for corners and joints, '-' '=' '|' for lines, '#' for blocks,
// letters without their accents; printable ASCII as itself. Nothing is ever
// left blank that the PC screen shows, and no byte above 127 results.
constexpr char NearestAscii(std::uint8_t byte) {
  // Stand-ins for bytes 0-31 and 128-255, sixteen to a line.
  constexpr std::string_view kLow = " oo*+**.oOomfdd*><|!PS_|^v><L-^v";
  constexpr std::string_view kHigh =
      "CueaaaaceeeiiiAA"
      "EaAooouuyOUcLYPf"
      "aiounNao?--%%!<>"
      "###|++++++|+++++"
      "++++-++++++++=++"
      "+++++++++++#####"
      "aBgpSsutFTOd8pen"
      "=+><()/~o..vn2# ";
  static_assert(kLow.size() == 32 && kHigh.size() == 128);
  if (byte < 32) return kLow[byte];
  if (byte == 127) return '^';
  if (byte >= 128) return kHigh[byte - 128];
  return static_cast<char>(byte);
}

// Appends the UTF-8 bytes of `glyph` (any CP437 glyph, braille, and the
// rest of the Basic Multilingual Plane) to `out`.
inline void AppendUtf8(std::string& out, char32_t glyph) {
  auto put = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (glyph < 0x80) {
    put(glyph);
  } else if (glyph < 0x800) {
    put(0xC0 | (glyph >> 6));
    put(0x80 | (glyph & 0x3F));
  } else {
    put(0xE0 | (glyph >> 12));
    put(0x80 | ((glyph >> 6) & 0x3F));
    put(0x80 | (glyph & 0x3F));
  }
}

// A CP437 text made at compile time from a UTF-8 literal.
template <std::size_t N>
struct Text {
  std::array<char, N> bytes{};
  std::size_t length = 0;
  constexpr std::string_view view() const { return {bytes.data(), length}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
};

// Decodes one UTF-8 sequence at `utf8[index]`, advancing `index`. Invalid
// input yields U+FFFD, which no CP437 byte shows.
constexpr char32_t DecodeUtf8(std::string_view utf8, std::size_t& index) {
  const auto lead = static_cast<unsigned char>(utf8[index++]);
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  char32_t glyph = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (index >= utf8.size()) return U'\uFFFD';
    const auto next = static_cast<unsigned char>(utf8[index++]);
    if ((next & 0xC0) != 0x80) return U'\uFFFD';
    glyph = (glyph << 6) | (next & 0x3F);
  }
  return glyph;
}

// Turns a UTF-8 literal into CP437 at compile time; a character that CP437
// cannot show makes the compilation fail.
template <std::size_t N>
consteval Text<N> FromUtf8(const char (&utf8)[N]) {
  Text<N> text;
  const std::string_view source(utf8, N - 1);
  for (std::size_t index = 0; index < source.size();) {
    const auto byte = ByteOfGlyph(DecodeUtf8(source, index));
    if (!byte) throw "character not in code page 437";
    text.bytes[text.length++] = static_cast<char>(*byte);
  }
  return text;
}

// Lines of one width made at compile time from UTF-8 literals, for frames:
// each line must show exactly `Width` characters.
template <std::size_t Rows, std::size_t Width>
struct Lines {
  std::array<std::array<char, Width>, Rows> rows{};
  constexpr std::string_view operator[](std::size_t row) const { return {rows[row].data(), Width}; }
};

template <std::size_t Width, std::size_t Rows>
consteval Lines<Rows, Width> LinesFromUtf8(const std::array<std::string_view, Rows>& utf8) {
  Lines<Rows, Width> lines;
  for (std::size_t row = 0; row < Rows; ++row) {
    std::size_t length = 0;
    for (std::size_t index = 0; index < utf8[row].size();) {
      const auto byte = ByteOfGlyph(DecodeUtf8(utf8[row], index));
      if (!byte) throw "character not in code page 437";
      if (length == Width) throw "line longer than its width";
      lines.rows[row][length++] = static_cast<char>(*byte);
    }
    if (length != Width) throw "line shorter than its width";
  }
  return lines;
}

}  // namespace cp437
