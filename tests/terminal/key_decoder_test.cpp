// The key decoder: bytes and the times they arrive in, PC key codes out.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_sequences.h"
#include "terminal/terminal_capabilities.h"

namespace {

KeyPress Ext(int scan) {
  return KeyPress::Extended(static_cast<std::uint8_t>(scan));
}
KeyPress Chr(int code) {
  return KeyPress::Character(static_cast<std::uint8_t>(code));
}

std::string Name(const KeyPress& key) {
  switch (key.kind) {
    case KeyPress::Kind::Character:
      return "char " + std::to_string(key.code);
    case KeyPress::Kind::Extended:
      return "0," + std::to_string(key.code);
    case KeyPress::Kind::Break:
      return "break";
  }
  return "?";
}

std::string Names(const std::vector<KeyPress>& keys) {
  std::string names;
  for (const KeyPress& key : keys) names += (names.empty() ? "" : " ") + Name(key);
  return names;
}

// Bytes for a failure message: ESC and other controls as ^[ and the like.
std::string Shown(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) < 32) {
      text += '^';
      text += static_cast<char>(c + 64);
    } else {
      text += c;
    }
  }
  return text;
}

struct Arrival {
  std::string bytes;
  Milliseconds at = 0;      // when the bytes reached the terminal's buffer
  Milliseconds readAt = 0;  // when the busy reader took them, if later
};

// Plays the arrivals as the terminal device meets them: between two reads
// it waits for input until the decoder's deadline, and a wait that times
// out with nothing to read expires what waits; bytes that arrived before the
// reader looked again are read at once, however late. Then the clock runs to
// `settle` with nothing more typed, and every key is taken.
std::vector<KeyPress> Decode(KeyDecoder& decoder, const std::vector<Arrival>& arrivals,
                             Milliseconds settle) {
  for (const Arrival& arrival : arrivals) {
    const bool busy = arrival.readAt > arrival.at;
    const auto deadline = decoder.Deadline();
    if (!busy && deadline && *deadline < arrival.at) decoder.Expire(*deadline);
    decoder.Feed(arrival.bytes, busy ? arrival.readAt : arrival.at);
  }
  decoder.Expire(settle);
  std::vector<KeyPress> keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

std::vector<KeyPress> Decode(const std::vector<Arrival>& arrivals, Milliseconds settle = 1000) {
  KeyDecoder decoder({}, true);
  return Decode(decoder, arrivals, settle);
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<KeyPress> keys;
};

// Everything arriving in one read, then the delay passing.
void ExpectKeys(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Names(Decode({{c.bytes, 0}})), Names(c.keys)) << c.what;
}

TEST(KeyDecoder, FunctionKeysOfEachTerminalFamily) {
  ExpectKeys({
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
      {"xterm F5-F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {Ext(63), Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
      {"F11 F12", "\x1b[23~\x1b[24~", {Ext(133), Ext(134)}},
      {"PuTTY and rxvt F1-F4",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {Ext(59), Ext(60), Ext(61), Ext(62)}},
      {"Linux console F1-F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
      {"Linux console Shift+F3, Shift+F10", "\x1b[25~\x1b[34~", {Ext(86), Ext(93)}},
  });
}

// PuTTY's other keyboard modes, as its entries putty-sco and putty-vt100
// give them, known whatever TERM says; and the other families' keys that
// share their bytes keep their meaning.
TEST(KeyDecoder, PuttyScoAndVt100PlusKeys) {
  ExpectKeys({
      {"SCO F1-F12",
       "\x1b[M\x1b[N\x1b[O\x1b[P\x1b[Q\x1b[R\x1b[S\x1b[T\x1b[U\x1b[V\x1b[W\x1b[X",
       {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63), Ext(64), Ext(65), Ext(66), Ext(67), Ext(68),
        Ext(133), Ext(134)}},
      {"SCO Ins PgUp PgDn Home End",
       "\x1b[L\x1b[I\x1b[G\x1b[H\x1b[F",
       {Ext(82), Ext(73), Ext(81), Ext(71), Ext(79)}},
      {"SCO Shift+F1, Shift+F7, Shift+F10, Shift+F12",
       "\x1b[Y\x1b[e\x1b[h\x1b[j",
       {Ext(84), Ext(90), Ext(93), Ext(136)}},
      {"SCO Ctrl+F1, Ctrl+F10, Ctrl+F12", "\x1b[k\x1b[t\x1b[v", {Ext(94), Ext(103), Ext(138)}},
      {"SCO Alt+F1 as ESC and the key", "\x1b\x1b[M", {Ext(104)}},
      {"VT100+ F5-F10",
       "\x1bOT\x1bOU\x1bOV\x1bOW\x1bOX\x1bOY",
       {Ext(63), Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
      {"Shift+Tab, not SCO Shift+F2", "\x1b[Z", {Ext(15)}},
      {"rxvt Shift+Up and Shift+Right, not SCO Shift+F3, F5", "\x1b[a\x1b[c", {Ext(72), Ext(77)}},
      {"the Linux console's F1, not SCO Ctrl+Shift+F6 and A", "\x1b[[A", {Ext(59)}},
      {"keypad 9 and 8 in application mode, not VT100+ keys", "\x1bOy\x1bOx", {Chr('9'), Chr('8')}},
  });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
  ExpectKeys({
      {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"arrows, application mode",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", {Ext(71), Ext(79), Ext(71), Ext(79)}},
      {"VT220 Home End (Linux, screen, tmux, PuTTY)", "\x1b[1~\x1b[4~", {Ext(71), Ext(79)}},
      {"rxvt Home End", "\x1b[7~\x1b[8~", {Ext(71), Ext(79)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Ext(82), Ext(83), Ext(73), Ext(81)}},
      {"Shift+Tab", "\x1b[Z", {Ext(15)}},
      {"keypad Enter and digits left in application mode",
       "\x1bOM\x1bOq\x1bOk",
       {Chr(13), Chr('1'), Chr('+')}},
  });
}

TEST(KeyDecoder, Modifiers) {
  ExpectKeys({
      {"xterm Ctrl+Left, Ctrl+Right", "\x1b[1;5D\x1b[1;5C", {Ext(115), Ext(116)}},
      {"xterm Shift+Up is Up", "\x1b[1;2A", {Ext(72)}},
      {"xterm Shift/Ctrl/Alt+F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {Ext(84), Ext(94), Ext(104)}},
      {"xterm Shift/Ctrl/Alt+F10", "\x1b[21;2~\x1b[21;5~\x1b[21;3~", {Ext(93), Ext(103), Ext(113)}},
      {"xterm Shift+F12, Alt+F11", "\x1b[24;2~\x1b[23;3~", {Ext(136), Ext(139)}},
      {"older xterm Ctrl+F2", "\x1bO5Q", {Ext(95)}},
      {"rxvt Ctrl+F1, Shift+F5", "\x1b[11^\x1b[15$", {Ext(94), Ext(88)}},
      {"rxvt Shift+Up, Ctrl+Left", "\x1b[a\x1bOd", {Ext(72), Ext(115)}},
      {"Alt+Up as ESC and the key", "\x1b\x1b[A", {Ext(152)}},
      {"Alt+F1 as ESC and the key", "\x1b\x1bOP", {Ext(104)}},
  });
}

TEST(KeyDecoder, AltWithTypedKeys) {
  ExpectKeys({
      {"Alt+Q, Alt+D, Alt+M",
       "\x1bq\x1b"
       "d\x1bm",
       {Ext(16), Ext(32), Ext(50)}},
      {"Alt with a capital", "\x1bX", {Ext(45)}},
      {"Alt+1, Alt+9, Alt+0",
       "\x1b"
       "1\x1b"
       "9\x1b"
       "0",
       {Ext(120), Ext(128), Ext(129)}},
      {"Alt+Enter, Alt+Backspace", "\x1b\r\x1b\x7f", {Ext(28), Ext(14)}},
      {"Alt with a key the PC has no code for", "\x1b!a", {Chr('a')}},
      {"ESC then Ctrl-C: the break empties the buffer", "\x1b\x03", {KeyPress::Break()}},
  });
}

TEST(KeyDecoder, TypedCharacters) {
  ExpectKeys({
      {"letters and digits", "aZ9 ", {Chr('a'), Chr('Z'), Chr('9'), Chr(' ')}},
      {"Enter, Tab", "\r\t", {Chr(13), Chr(9)}},
      {"Backspace from DEL and ^H", "\x7f\x08", {Chr(8), Chr(8)}},
      {"Ctrl+letters", "\x01\x1a", {Chr(1), Chr(26)}},
      {"Ctrl-C is Break", "\x03", {KeyPress::Break()}},
      {"Ctrl-@", std::string("\0", 1), {Ext(3)}},
      {"UTF-8 with a CP437 byte", "\xc3\xa9\xc3\x84\xc2\xa3", {Chr(0x82), Chr(0x8E), Chr(0x9C)}},
      {"UTF-8 without one",
       "\xe2\x82\xac"
       "a",
       {Chr('a')}},
      {"a glyph CP437 shows for a control code", "\xe2\x98\xba", {}},
      {"broken UTF-8", "\xa9\xc3(", {Chr('(')}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  ExpectKeys({
      {"unknown CSI, then a key", "\x1b[99~\x1b[A", {Ext(72)}},
      {"long parameters", "\x1b[1;2;3;4Qa", {Chr('a')}},
      {"unknown SS3", "\x1bOZ\x1b[B", {Ext(80)}},
      {"unknown Linux form", "\x1b[[Zk", {Chr('k')}},
      {"a mouse report", "\x1b[<0;10;5M\r", {Chr(13)}},
      {"a sequence broken off by a control", "\x1b[12\x03", {KeyPress::Break()}},
  });
}

// A terminal's string answer (a colour query's) is no key, nor Alt+] and a
// line of typed characters, whichever way it ends and however it arrives.
TEST(KeyDecoder, StringAnswersAreDroppedWhole) {
  struct TimedCase {
    const char* what;
    std::vector<Arrival> arrivals;
    std::vector<KeyPress> keys;
  };
  const std::vector<TimedCase> cases = {
      {"ended by BEL", {{"\x1b]4;19;rgb:0000/0000/afaf\x07x", 0}}, {Chr('x')}},
      {"ended by ESC \\", {{"\x1b]4;19;rgb:0000/0000/afaf\x1b\\x", 0}}, {Chr('x')}},
      {"in two pieces 600 ms apart",
       {{"\x1b]4;19;rgb:00", 0}, {"00/0000/afaf\x07x", 600}},
       {Chr('x')}},
      {"never ended: dropped after the wait", {{"\x1b]4;19;rgb:00", 0}, {"x", 1500}}, {Chr('x')}},
      {"Alt+] stays a key", {{"\x1b]", 0}, {"x", 100}}, {Ext(27), Chr('x')}},
      {"broken off by a control key", {{"\x1b]4;19;rgb:00\rx", 0}}, {Chr(13), Chr('x')}},
      {"as long as the longest answer", {{"\x1b]1" + std::string(253, 'a'), 0}}, {}},
  };
  for (const TimedCase& c : cases) EXPECT_EQ(Names(Decode(c.arrivals)), Names(c.keys)) << c.what;
}

TEST(KeyDecoder, EscapeAndTime) {
  struct TimedCase {
    const char* what;
    std::vector<Arrival> arrivals;
    Milliseconds settle;
    std::vector<KeyPress> keys;
  };
  const std::vector<TimedCase> cases = {
      {"lone ESC after the delay", {{"\x1b", 0}}, 25, {Chr(27)}},
      {"lone ESC not before", {{"\x1b", 0}}, 24, {}},
      {"ESC, a key within the delay: Alt", {{"\x1b", 0}, {"x", 10}}, 100, {Ext(45)}},
      {"ESC, a key after the delay: both", {{"\x1b", 0}, {"x", 30}}, 100, {Chr(27), Chr('x')}},
      {"two ESCs", {{"\x1b\x1b", 0}}, 100, {Chr(27), Chr(27)}},
      {"a sequence split across reads", {{"\x1b[", 0}, {"1;5", 5}, {"C", 10}}, 100, {Ext(116)}},
      // The delay counts from the last byte, so short gaps keep a sequence whole.
      {"a sequence in pieces with short gaps",
       {{"\x1b[", 0}, {"1;5", 20}, {"D", 40}},
       100,
       {Ext(115)}},
      // A control sequence begun waits a second for its final byte; the
      // rest of one broken off then is dropped with it, whenever it comes,
      // never typed: its D would launch the game. A byte that is no part of
      // one (a control key, an ESC) ends that.
      {"a sequence stalled past the delay", {{"\x1b[1;", 0}, {"5D", 600}}, 2000, {Ext(115)}},
      {"not cut off before a second", {{"\x1b[1;", 0}}, 999, {}},
      {"a sequence cut off after a second", {{"\x1b[1;", 0}, {"5D", 1500}}, 5000, {}},
      {"typing after a cut-off sequence's rest", {{"\x1b[1;", 0}, {"5Dx", 1500}}, 5000, {Chr('x')}},
      {"a 3-byte sequence cut off leaves no ~", {{"\x1b[2", 0}, {"~", 1500}}, 5000, {}},
      {"a key after a cut-off sequence",
       {{"\x1b[1;", 0}, {"\r5", 9000}},
       10000,
       {Chr(13), Chr('5')}},
      {"an unknown ESC O breaks off before an ESC", {{"\x1bO\x1b[A", 0}}, 100, {Ext(72)}},
      {"Ctrl-C drops the keys typed before it",
       {{"ab\x1b[A\x03"
         "c",
         0}},
       100,
       {KeyPress::Break(), Chr('c')}},
      {"ESC O alone is Alt+O, after a second", {{"\x1bO", 0}}, 1000, {Ext(24)}},
      {"ESC [ alone is Alt+[, after a second", {{"\x1b[", 0}}, 1000, {Ext(26)}},
      {"ESC [ alone not before", {{"\x1b[", 0}}, 999, {}},
      {"and its D later is dropped", {{"\x1b[", 0}, {"D", 1500}}, 5000, {Ext(26)}},
      {"ESC Tab is Alt+Tab", {{"\x1b\t", 0}}, 100, {Ext(165)}},
      {"UTF-8 split across reads", {{"\xc3", 0}, {"\xa9", 5}}, 100, {Chr(0x82)}},
      {"a key after a complete one starts its own delay",
       {{"\x1b[A\x1b", 0}, {"[B", 10}},
       100,
       {Ext(72), Ext(80)}},
      // A read of held keys that ends on an ESC: the rest was in the buffer
      // while the program drew the frames of the keys before it.
      {"the rest read after a frame that took 100 ms",
       {{"\x1b[B\x1b", 0}, {"[B", 1, 100}},
       1000,
       {Ext(80), Ext(80)}},
      {"the rest arrived after the deadline, before the next look",
       {{"\x1b", 0}, {"[D", 35, 100}},
       1000,
       {Ext(75)}},
      {"a lone ESC read late is still Alt with the next key",
       {{"\x1b", 0}, {"x", 1, 100}},
       1000,
       {Ext(45)}},
  };
  for (const TimedCase& c : cases) {
    EXPECT_EQ(Names(Decode(c.arrivals, c.settle)), Names(c.keys)) << c.what;
  }
}

// Every sequence the decoder knows, and its Alt form, split at each point
// into two reads: the key is the same as when the bytes come in one read,
// whether the rest comes in time or is read long after the delay because
// the reader was busy; and so it is byte by byte with short gaps.
TEST(KeyDecoder, EverySplitOfEverySequenceIsOneKey) {
  int splits = 0;  // the figure doc/reliability.md gives
  for (const KeySequence& sequence : StandardKeySequences()) {
    const std::string plain(sequence.view());
    for (const std::string& bytes : {plain, "\x1b" + plain}) {
      const std::string whole = Names(Decode({{bytes, 0}}));
      // The PC has no Alt form of some keys (Shift+Tab): nothing comes of them.
      if (whole.empty() && bytes != plain) continue;
      ASSERT_FALSE(whole.empty()) << Shown(bytes);
      for (std::size_t split = 1; split < bytes.size(); ++split) {
        const std::string head = bytes.substr(0, split);
        const std::string rest = bytes.substr(split);
        EXPECT_EQ(Names(Decode({{head, 0}, {rest, 10}})), whole) << Shown(bytes) << " " << split;
        EXPECT_EQ(Names(Decode({{head, 0}, {rest, 1, 200}})), whole)
            << Shown(bytes) << " read late at " << split;
        ++splits;
      }
      std::vector<Arrival> byteByByte;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        byteByByte.push_back({bytes.substr(i, 1), static_cast<Milliseconds>(20 * i)});
      }
      EXPECT_EQ(Names(Decode(byteByByte)), whole) << Shown(bytes) << " byte by byte";
    }
  }
  RecordProperty("splits", splits);
}

// A link that stalls right after a sequence's ESC [ or ESC O (a segment
// lost on ssh): whatever the escape delay, within a second the rest still
// makes the one key; after it the rest is dropped, and at most Alt+[ or
// Alt+O comes. Never a typed letter (the D of Left launches the game) nor
// ESC (which quits).
TEST(KeyDecoder, ASequenceStalledAfterItsBracketIsOneKeyOrNone) {
  for (const int delay : {kDefaultEscapeDelay, 100}) {
    for (const KeySequence& sequence : StandardKeySequences()) {
      const std::string plain(sequence.view());
      if (plain[1] != '[' && plain[1] != 'O') continue;
      for (const std::string& bytes : {plain, "\x1b" + plain}) {
        const std::size_t headLength = bytes.size() - plain.size() + 2;
        if (bytes.size() == headLength) continue;
        KeyDecoder whole({}, true, delay);
        const std::string key = Names(Decode(whole, {{bytes, 0}}, 1000));
        for (const Milliseconds stall : {30, 120, 600, 1500}) {
          KeyDecoder decoder({}, true, delay);
          const std::vector<KeyPress> keys =
              Decode(decoder, {{bytes.substr(0, headLength), 0}, {bytes.substr(headLength), stall}},
                     stall + 5000);
          const std::string what = Shown(bytes) + " after " + std::to_string(stall) + " ms";
          if (stall < kSequencePatience) {
            EXPECT_EQ(Names(keys), key) << what;
            continue;
          }
          for (const KeyPress& got : keys) {
            EXPECT_TRUE(got == Ext(26) || got == Ext(24)) << what << ": " << Names({got});
          }
        }
      }
    }
  }
}

TEST(KeyDecoder, DeadlineAndOtherDelays) {
  KeyDecoder decoder({}, true);
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b", 100);
  EXPECT_EQ(decoder.Deadline(), 125);
  decoder.Feed("[A", 110);
  EXPECT_FALSE(decoder.Deadline());
  // A control sequence begun waits a second for its final byte.
  decoder.Feed("\x1b[1;", 200);
  EXPECT_EQ(decoder.Deadline(), 200 + kSequencePatience);
  decoder.Expire(200 + kSequencePatience);
  EXPECT_FALSE(decoder.Deadline());
  EXPECT_TRUE(decoder.DroppingRemains());
  decoder.Feed("\r", 5000);
  EXPECT_FALSE(decoder.DroppingRemains());

  KeyDecoder slow({}, true, 100);
  EXPECT_EQ(Names(Decode(slow, {{"\x1b", 0}, {"x", 60}}, 1000)), Names({Ext(45)}));
  KeyDecoder instant({}, true, 0);
  EXPECT_EQ(Names(Decode(instant, {{"\x1b", 0}}, 0)), Names({Chr(27)}));
}

TEST(KeyDecoder, TermEntryAndCharacterSet) {
  // The $TERM entry's strings come first where they differ from the table.
  KeyDecoder fromEntry({KeySequence("\x1b[23~", Ext(84)), KeySequence("\x1b[M", Ext(63))}, true);
  EXPECT_EQ(Names(Decode(fromEntry, {{"\x1b[23~\x1b[M\x1b[24~", 0}}, 1000)),
            Names({Ext(84), Ext(63), Ext(134)}));
  // Without a UTF-8 locale a byte above 127 is Latin-1.
  KeyDecoder latin1({}, false);
  EXPECT_EQ(Names(Decode(latin1, {{"\xe9\xa3", 0}}, 1000)), Names({Chr(0x82), Chr(0x9C)}));
}

// What the device does with SIGINT: the keys and the bytes waiting go.
TEST(KeyDecoder, CtrlCAfterTypedAheadKeys) {
  KeyDecoder decoder({}, true);
  decoder.Feed("ab\x1b[", 0);
  decoder.Feed("\x03", 1);
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.TakeKey(), KeyPress::Break());
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.Deadline());
}

TEST(TerminalSettings, FromTheEnvironment) {
  const std::vector<std::pair<const char*, int>> delays = {
      {nullptr, 25}, {"10", 10},   {"0", 0},       {"", 25},         {"abc", 25},  {"-5", 25},
      {"20000", 25}, {"12ms", 25}, {"1001", 1001}, {"10000", 10000}, {"10001", 25}};
  for (const auto& [text, delay] : delays) {
    EXPECT_EQ(EscapeDelayFrom(text), delay) << (text ? text : "unset");
  }
  struct Term {
    const char* name;
    int colours;
    bool bright;
  };
  const std::vector<Term> terms = {
      {"xterm", 8, true},   {"xterm-256color", 256, true},  {"linux", 8, false},
      {"screen", 8, false}, {"screen-256color", 256, true}, {"tmux-256color", 256, true},
      {"putty", 8, true},   {"rxvt-unicode", 88, true},     {"vt100", 8, false},
      {"", 8, false}};
  for (const Term& t : terms) {
    EXPECT_EQ(UsesBrightColourCodes(t.name, t.colours), t.bright) << t.name;
  }
  for (const char* utf8 : {"UTF-8", "utf8", "en_US.UTF-8", "C.utf8"}) EXPECT_TRUE(NamesUtf8(utf8));
  for (const char* other : {"ANSI_X3.4-1968", "C", "ISO-8859-1", ""}) {
    EXPECT_FALSE(NamesUtf8(other));
  }
}

}  // namespace
