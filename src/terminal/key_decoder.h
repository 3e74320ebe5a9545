// Turns the bytes a terminal sends into PC key presses.
//
// Escape sequences are matched longest first against the table of what real
// terminals send (key_sequences.h) and the $TERM entry's own key strings. A
// sequence that could still grow into a longer one waits for more bytes, but
// not past the escape delay, counted from the last byte that arrived: when a
// wait for input has timed out with nothing to read, the longest complete
// match is taken, and a lone ESC is the ESC key. ESC followed at once by a
// key is Alt with that key. An unknown sequence is dropped whole, so its
// bytes never arrive as stray characters.
//
// A control sequence begun (ESC [ or ESC O, with or without parameters)
// waits for its final byte longer, kSequencePatience: a link that stalls
// between its pieces (a lost segment on ssh) still delivers one key, and
// never Alt+[ and then the sequence's last letter as a typed key (the D of
// Left launches the game). After that wait ESC [ and ESC O alone are Alt+[
// and Alt+O, a longer one is dropped, and what is left of it that comes
// later (parameters up to and including the next final byte) is dropped too.
//
// A terminal's string answer (OSC: ESC ] and a number, up to BEL or ESC \,
// as a colour query's answer comes) waits as long for its end and is dropped
// whole; it is never Alt+] and a line of typed characters.
//
// The decoder never reads a clock: every call is told the time, so a test
// can play bytes and delays without sleeping.
//
// Plain bytes: Ctrl-C (3) is the Break key; DEL (127) and ^H are Backspace
// (8); other control bytes are their own codes; Ctrl-@ (0) is the PC's 0, 3.
// A non-ASCII character (UTF-8, or Latin-1 without a UTF-8 locale) arrives as
// its CP437 byte when code page 437 has one, and is dropped otherwise.
//
// The Break key empties the typed-ahead keys, as Ctrl-Break empties the PC's
// keyboard buffer: the keys decoded before it are dropped, so none of them
// acts. This is that rule's one home: the terminal device keeps the keys it
// holds back here, and passes SIGINT on as a typed Ctrl-C.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "terminal/key_sequences.h"
#include "terminal/monotonic_clock.h"

inline constexpr int kDefaultEscapeDelay = 25;
// How long a control sequence begun waits for its final byte.
inline constexpr int kSequencePatience = 1000;

class KeyDecoder {
 public:
  // `termKeys` are the $TERM entry's key strings; where one equals a built-in
  // sequence, the entry's meaning wins.
  KeyDecoder(const std::vector<KeySequence>& termKeys, bool utf8,
             int escapeDelay = kDefaultEscapeDelay);

  // Bytes read from the terminal at `now`, after what waits before them,
  // whose delay may have passed meanwhile: the reader may have looked late.
  void Feed(std::string_view bytes, Milliseconds now);

  // Settles a waiting sequence whose delay has passed by `now`. Called only
  // when a wait for input timed out and nothing was there to read.
  void Expire(Milliseconds now);

  // When the waiting sequence's delay ends; nothing when none waits.
  std::optional<Milliseconds> Deadline() const;

  // Whether what is left of a control sequence cut off after its wait is
  // still being dropped: a parameter or final byte that comes next (a typed
  // letter too) goes with it; any other byte ends that.
  bool DroppingRemains() const { return swallowing_; }

  bool HasKey() const { return !keys_.empty(); }
  const KeyPress& NextKey() const { return keys_.front(); }
  KeyPress TakeKey();
  // Takes the first `key` out of the keys decoded, wherever it stands; false
  // when there is none.
  bool TakeFirst(KeyPress key);

 private:
  struct Match {
    std::size_t length = 0;  // of the longest complete match; 0 for none
    KeyPress key;
    bool canGrow = false;  // a longer sequence starts with all the bytes
  };
  Match Lookup(std::string_view bytes) const;
  void Process(bool timedOut);
  bool DecodeOne(bool timedOut);
  bool DecodeEscape(bool timedOut);
  bool DecodeAltEscape(bool timedOut);
  bool DecodeUnknownEscape(bool timedOut);
  bool DecodePlain(bool timedOut);
  std::optional<std::size_t> Utf8Length(std::string_view bytes, bool timedOut) const;
  void Emit(std::optional<KeyPress> key, std::size_t consumed);
  void CutOff(std::size_t length);
  bool SwallowContinuation();
  bool AwaitsFinalByte(std::string_view bytes) const;
  bool DecodeStringAnswer(bool timedOut);
  int Patience() const;

  std::vector<KeySequence> table_;  // sorted by bytes
  bool utf8_;
  int escapeDelay_;
  std::string pending_;
  Milliseconds pendingSince_ = 0;
  bool swallowing_ = false;      // the rest of a broken-off sequence may follow
  bool swallowBracket_ = false;  // and it was broken off right after ESC [
  std::deque<KeyPress> keys_;
};

// The escape delay: ESCDELAY from the environment (milliseconds, as with
// ncurses) when it is a number from 0 to 10000, else 25.
int EscapeDelayFrom(const char* escdelayVariable);
