#include "terminal/key_sequences.h"

#include <string>

#include "dos/dos_names.h"

namespace {

// A PC key without a character and its scan code alone and with each modifier.
struct PcKey {
  std::uint8_t plain, shift, ctrl, alt;
};

using namespace key_code;

constexpr PcKey kHomeKey{kHome, kHome, 119, 151};
constexpr PcKey kUpKey{kUp, kUp, 141, 152};
constexpr PcKey kPgUpKey{kPgUp, kPgUp, 132, 153};
constexpr PcKey kLeftKey{kLeft, kLeft, kCtrlLeft, 155};
constexpr PcKey kRightKey{kRight, kRight, kCtrlRight, 157};
constexpr PcKey kEndKey{kEnd, kEnd, 117, 159};
constexpr PcKey kDownKey{kDown, kDown, 145, 160};
constexpr PcKey kPgDnKey{kPgDn, kPgDn, 118, 161};
constexpr PcKey kInsKey{kIns, kIns, 146, 162};
constexpr PcKey kDelKey{kDel, kDel, 147, 163};
constexpr PcKey kF11Key{kF11, 135, 137, 139};
constexpr PcKey kF12Key{kF12, 136, 138, 140};

constexpr PcKey FunctionPcKey(int n) {  // F1..F10
  const auto i = static_cast<std::uint8_t>(n - 1);
  return {FunctionKey(n), static_cast<std::uint8_t>(kShiftF1 + i),
          static_cast<std::uint8_t>(kCtrlF1 + i), static_cast<std::uint8_t>(kAltF1 + i)};
}

constexpr std::array<PcKey, 22> kAllPcKeys = {
    kHomeKey,         kUpKey,           kPgUpKey,         kLeftKey,         kRightKey,
    kEndKey,          kDownKey,         kPgDnKey,         kInsKey,          kDelKey,
    kF11Key,          kF12Key,          FunctionPcKey(1), FunctionPcKey(2), FunctionPcKey(3),
    FunctionPcKey(4), FunctionPcKey(5), FunctionPcKey(6), FunctionPcKey(7), FunctionPcKey(8),
    FunctionPcKey(9), FunctionPcKey(10)};

// The xterm modifier parameter m is 1 + (Shift 1 | Alt 2 | Ctrl 4). Ctrl wins
// over Alt, Alt over Shift, as the PC has one code per key and modifier.
KeyPress WithModifier(const PcKey& key, int m) {
  const int bits = m - 1;
  if ((bits & 4) != 0) return KeyPress::Extended(key.ctrl);
  if ((bits & 2) != 0) return KeyPress::Extended(key.alt);
  if ((bits & 1) != 0) return KeyPress::Extended(key.shift);
  return KeyPress::Extended(key.plain);
}

constexpr int kFirstModifier = 2;  // Shift
constexpr int kLastModifier = 8;   // Shift+Alt+Ctrl

// Keys sent as ESC [ n ~ (VT220 style, with the xterm and rxvt modifier forms).
struct TildeKey {
  int number;
  PcKey key;
};
constexpr std::array<TildeKey, 28> kTildeKeys = {{
    {1, kHomeKey},
    {2, kInsKey},
    {3, kDelKey},
    {4, kEndKey},
    {5, kPgUpKey},
    {6, kPgDnKey},
    {7, kHomeKey},
    {8, kEndKey},
    {11, FunctionPcKey(1)},
    {12, FunctionPcKey(2)},
    {13, FunctionPcKey(3)},
    {14, FunctionPcKey(4)},
    {15, FunctionPcKey(5)},
    {17, FunctionPcKey(6)},
    {18, FunctionPcKey(7)},
    {19, FunctionPcKey(8)},
    {20, FunctionPcKey(9)},
    {21, FunctionPcKey(10)},
    {23, kF11Key},
    {24, kF12Key},
    // The Linux console and rxvt send Shift+F3..F10 as F13..F20.
    {25, {86, 0, 0, 0}},
    {26, {87, 0, 0, 0}},
    {28, {88, 0, 0, 0}},
    {29, {89, 0, 0, 0}},
    {31, {90, 0, 0, 0}},
    {32, {91, 0, 0, 0}},
    {33, {92, 0, 0, 0}},
    {34, {93, 0, 0, 0}},
}};

// Keys sent as ESC [ X or ESC O X, and ESC [ 1 ; m X with modifiers.
struct LetterKey {
  char final;
  PcKey key;
  bool alsoCsi;  // F1-F4 come only as ESC O P..S or with a modifier
};
constexpr std::array<LetterKey, 10> kLetterKeys = {{
    {'A', kUpKey, true},
    {'B', kDownKey, true},
    {'C', kRightKey, true},
    {'D', kLeftKey, true},
    {'H', kHomeKey, true},
    {'F', kEndKey, true},
    {'P', FunctionPcKey(1), false},
    {'Q', FunctionPcKey(2), false},
    {'R', FunctionPcKey(3), false},
    {'S', FunctionPcKey(4), false},
}};

const std::string kEsc = "\x1b";
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

void AddTildeKeys(std::vector<KeySequence>& table) {
  for (const auto& [number, key] : kTildeKeys) {
    const std::string n = std::to_string(number);
    const bool onlyPlain = key.shift == 0;
    table.emplace_back(kCsi + n + "~", KeyPress::Extended(key.plain));
    if (onlyPlain) continue;
    for (int m = kFirstModifier; m <= kLastModifier; ++m) {
      table.emplace_back(kCsi + n + ";" + std::to_string(m) + "~", WithModifier(key, m));
    }
    // rxvt: $ for Shift, ^ for Ctrl, @ for Ctrl+Shift.
    table.emplace_back(kCsi + n + "$", KeyPress::Extended(key.shift));
    table.emplace_back(kCsi + n + "^", KeyPress::Extended(key.ctrl));
    table.emplace_back(kCsi + n + "@", KeyPress::Extended(key.ctrl));
  }
}

void AddLetterKeys(std::vector<KeySequence>& table) {
  for (const auto& [final, key, alsoCsi] : kLetterKeys) {
    const std::string f(1, final);
    table.emplace_back(kSs3 + f, KeyPress::Extended(key.plain));
    if (alsoCsi) table.emplace_back(kCsi + f, KeyPress::Extended(key.plain));
    for (int m = kFirstModifier; m <= kLastModifier; ++m) {
      const std::string ms = std::to_string(m);
      table.emplace_back(kCsi + "1;" + ms + f, WithModifier(key, m));
      table.emplace_back(kSs3 + ms + f, WithModifier(key, m));  // older xterm
    }
  }
  // rxvt: Shift+arrows as ESC [ a..d, Ctrl+arrows as ESC O a..d.
  constexpr std::array<PcKey, 4> kArrows = {kUpKey, kDownKey, kRightKey, kLeftKey};
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    const std::string f(1, static_cast<char>('a' + i));
    table.emplace_back(kCsi + f, KeyPress::Extended(kArrows[i].shift));
    table.emplace_back(kSs3 + f, KeyPress::Extended(kArrows[i].ctrl));
  }
}

void AddOtherKeys(std::vector<KeySequence>& table) {
  // The Linux console's F1-F5.
  for (int i = 0; i < 5; ++i) {
    table.emplace_back(kCsi + "[" + std::string(1, static_cast<char>('A' + i)),
                       KeyPress::Extended(FunctionPcKey(i + 1).plain));
  }
  table.emplace_back(kCsi + "Z", KeyPress::Extended(key_code::kShiftTab));
  // The numeric keypad in application mode, left on by an earlier program.
  table.emplace_back(kSs3 + "M", KeyPress::Character(13));
  for (char c : std::string_view("jklmno")) {
    table.emplace_back(kSs3 + c, KeyPress::Character(static_cast<std::uint8_t>("*+,-./"[c - 'j'])));
  }
  for (char c = 'p'; c <= 'y'; ++c) {
    table.emplace_back(kSs3 + c, KeyPress::Character(static_cast<std::uint8_t>('0' + (c - 'p'))));
  }
}

// PuTTY's keyboard modes other than its default (ESC [ 11~): the SCO one and
// VT100+. Only what no other family sends for another key: SCO's Shift+F2
// (ESC [ Z) is Shift+Tab, its Shift+F3..F6 (ESC [ a..d) rxvt's Shift+arrows,
// and its Ctrl+Shift+F-keys end in ESC [ [ (the Linux console's F-keys begin
// so) or carry nothing the PC's Ctrl+F-key does not; its Del is DEL, taken as
// Backspace. ESC [ M, F1 here, also begins an X10 mouse report, and ESC [ I
// and ESC [ O focus reports: those are off while the screen is up
// (ReportsOff in terminal_modes.h), so only a key sends them. ESC [ G is the
// Linux console's keypad 5, which the PC keyboard gives no code for.
void AddPuttyKeys(std::vector<KeySequence>& table) {
  constexpr std::array<PcKey, 12> kFunctionKeys = {
      FunctionPcKey(1), FunctionPcKey(2),  FunctionPcKey(3), FunctionPcKey(4),
      FunctionPcKey(5), FunctionPcKey(6),  FunctionPcKey(7), FunctionPcKey(8),
      FunctionPcKey(9), FunctionPcKey(10), kF11Key,          kF12Key};
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i) {
    const PcKey& key = kFunctionKeys[i];
    table.emplace_back(kCsi + static_cast<char>('M' + i), KeyPress::Extended(key.plain));
    table.emplace_back(kCsi + static_cast<char>('k' + i), KeyPress::Extended(key.ctrl));
    // Shift: ESC [ Y, Z, a .. j; only F1 and F7..F12 are free.
    if (i == 0) table.emplace_back(kCsi + "Y", KeyPress::Extended(key.shift));
    if (i >= 6)
      table.emplace_back(kCsi + static_cast<char>('e' + i - 6), KeyPress::Extended(key.shift));
    // VT100+: F1..F12 as ESC O P .. ESC O [; F1..F4 are xterm's already, and
    // F11 and F12 (ESC O Z, ESC O [) are left out: no screen reads them, and
    // ESC O Z stays an unknown sequence, dropped whole.
    if (i >= 4 && i < 10) {
      table.emplace_back(kSs3 + static_cast<char>('P' + i), KeyPress::Extended(key.plain));
    }
  }
  table.emplace_back(kCsi + "L", KeyPress::Extended(kInsKey.plain));
  table.emplace_back(kCsi + "I", KeyPress::Extended(kPgUpKey.plain));
  table.emplace_back(kCsi + "G", KeyPress::Extended(kPgDnKey.plain));
}

// Alt with a typed character, by the key's place on the US keyboard.
std::optional<std::uint8_t> AltScanOfCharacter(std::uint8_t c) {
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  const char lower = DosLower(static_cast<char>(c));
  for (int row = 0; row < 3; ++row) {
    const auto at = kRows[row].find(lower);
    if (at != std::string_view::npos) {
      return static_cast<std::uint8_t>(kRowStart[row] + at);
    }
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(key_code::kAlt1 + (c - '1'));
  switch (c) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case '[':
      return 26;
    case ']':
      return 27;
    case ';':
      return 39;
    case '\'':
      return 40;
    case '`':
      return 41;
    case '\\':
      return 43;
    case ',':
      return 51;
    case '.':
      return 52;
    case '/':
      return 53;
    case 8:
      return 14;  // Alt+Backspace
    case 13:
      return 28;  // Alt+Enter
    case 9:
      return 165;  // Alt+Tab
    default:
      return std::nullopt;
  }
}

}  // namespace

KeySequence::KeySequence(std::string_view text, KeyPress pressed) : key(pressed) {
  length = static_cast<std::uint8_t>(text.size() < bytes.size() ? text.size() : bytes.size());
  for (std::size_t i = 0; i < length; ++i) bytes[i] = text[i];
}

std::vector<KeySequence> StandardKeySequences() {
  std::vector<KeySequence> table;
  table.reserve(512);
  AddTildeKeys(table);
  AddLetterKeys(table);
  AddOtherKeys(table);
  AddPuttyKeys(table);
  return table;
}

std::optional<KeyPress> AltVariant(KeyPress key) {
  switch (key.kind) {
    case KeyPress::Kind::Character: {
      const auto code = AltScanOfCharacter(key.code);
      if (!code) return std::nullopt;
      return KeyPress::Extended(*code);
    }
    case KeyPress::Kind::Extended:
      for (const PcKey& pc : kAllPcKeys) {
        if (key.code == pc.plain || key.code == pc.shift || key.code == pc.ctrl ||
            key.code == pc.alt) {
          return KeyPress::Extended(pc.alt);
        }
      }
      return std::nullopt;
    case KeyPress::Kind::Break:
      break;
  }
  return std::nullopt;
}
