#include "terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/cp437.h"
#include "console/key_codes.h"

namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestSequence = sizeof(KeySequence::bytes);

bool Before(const KeySequence& a, const KeySequence& b) {
  return a.view() < b.view();
}

bool IsFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool IsParameterOrIntermediate(char c) {
  return c >= 0x20 && c <= 0x3F;
}

// Where the control sequence at the front of `bytes` (ESC [ or ESC O) would
// end, by its syntax: the index of its final byte, or of the byte that
// breaks it off; bytes.size() when neither has come. SS3 takes digits before
// its final byte; CSI parameters and intermediates (and the Linux console's
// ESC [ [ x).
std::size_t ControlSequenceEnd(std::string_view bytes) {
  std::size_t end = 2;
  if (bytes[1] == 'O') {
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  } else {
    if (bytes.size() > 2 && bytes[2] == '[') ++end;
    while (end < bytes.size() && IsParameterOrIntermediate(bytes[end])) ++end;
  }
  return end;
}

// Whether `bytes` are a control sequence whose final byte has not come.
bool UnfinishedControlSequence(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[0] == kEsc && (bytes[1] == '[' || bytes[1] == 'O') &&
         ControlSequenceEnd(bytes) == bytes.size();
}

// The CP437 byte of a typed character that is not ASCII. Glyphs CP437 shows
// for control codes (the smiley is byte 1) are not typed characters.
std::optional<KeyPress> Cp437Key(char32_t glyph) {
  const auto byte = cp437::ByteOfGlyph(glyph);
  if (!byte || *byte < 0x80) return std::nullopt;
  return KeyPress::Character(*byte);
}

// An operating system command's string (ESC ] and a number), as terminals
// answer a colour query; a user's Alt+] is never followed at once by digits.
bool BeginsStringAnswer(std::string_view bytes) {
  return bytes.size() >= 3 && bytes[0] == kEsc && bytes[1] == ']' && bytes[2] >= '0' &&
         bytes[2] <= '9';
}

struct StringAnswerEnd {
  std::size_t length;  // of the answer's bytes, its end included
};

// Where the string answer at the front ends: at its BEL or ESC \, or before a
// control byte, which no answer holds and which is a key of its own; nothing
// while neither has come.
std::optional<StringAnswerEnd> EndOfStringAnswer(std::string_view bytes) {
  for (std::size_t at = 2; at < bytes.size(); ++at) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c == '\a') return StringAnswerEnd{at + 1};
    if (c == kEsc) {
      if (at + 1 == bytes.size()) return std::nullopt;
      return StringAnswerEnd{bytes[at + 1] == '\\' ? at + 2 : at};
    }
    if (c < 0x20 || c == 0x7F) return StringAnswerEnd{at};
  }
  return std::nullopt;
}

// No answer is longer; what grows past it is no answer, and is dropped.
constexpr std::size_t kLongestStringAnswer = 256;

}  // namespace

KeyDecoder::KeyDecoder(const std::vector<KeySequence>& termKeys, bool utf8, int escapeDelay)
    : utf8_(utf8), escapeDelay_(escapeDelay) {
  for (const KeySequence& entry : termKeys) {
    if (entry.length >= 2 && entry.bytes[0] == kEsc) table_.push_back(entry);
  }
  const std::vector<KeySequence> standard = StandardKeySequences();
  table_.insert(table_.end(), standard.begin(), standard.end());
  // Stable, so of equal sequences the $TERM entry's one stays first and is kept.
  std::stable_sort(table_.begin(), table_.end(), Before);
  table_.erase(
      std::unique(table_.begin(), table_.end(),
                  [](const KeySequence& a, const KeySequence& b) { return a.view() == b.view(); }),
      table_.end());
  table_.shrink_to_fit();
}

// Bytes that arrive never settle what waits before them, however late the
// reader looked: they may be the rest of it, read late because the program
// was busy drawing (a read of held keys can end on an ESC whose "[B" is
// already in the terminal's buffer). Only a wait that found nothing settles.
void KeyDecoder::Feed(std::string_view bytes, Milliseconds now) {
  pending_.append(bytes);
  Process(false);
  // The delay counts from the last byte that arrived, as with ncurses: a
  // sequence that comes in pieces with short gaps is still one key.
  if (!bytes.empty()) pendingSince_ = now;
}

void KeyDecoder::Expire(Milliseconds now) {
  if (!pending_.empty() && now >= pendingSince_ + Patience()) Process(true);
}

std::optional<Milliseconds> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + Patience();
}

// Whether `bytes` begin a control sequence, alone or after the ESC of Alt,
// that is no key yet: rxvt ends some keys with an intermediate byte ($).
bool KeyDecoder::AwaitsFinalByte(std::string_view bytes) const {
  if (bytes.size() >= 2 && bytes[0] == kEsc && bytes[1] == kEsc) bytes.remove_prefix(1);
  return UnfinishedControlSequence(bytes) && Lookup(bytes).length < bytes.size();
}

// Only what waits at the front settles at a deadline: Process stops there.
int KeyDecoder::Patience() const {
  return AwaitsFinalByte(pending_) || BeginsStringAnswer(pending_) ? kSequencePatience
                                                                   : escapeDelay_;
}

KeyPress KeyDecoder::TakeKey() {
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

bool KeyDecoder::TakeFirst(KeyPress key) {
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  if (found == keys_.end()) return false;
  keys_.erase(found);
  return true;
}

KeyDecoder::Match KeyDecoder::Lookup(std::string_view bytes) const {
  Match match;
  const KeySequence probe(bytes.substr(0, kLongestSequence), KeyPress{});
  auto at = std::lower_bound(table_.begin(), table_.end(), probe, Before);
  if (at != table_.end() && at->view() == probe.view()) ++at;
  match.canGrow = bytes.size() < kLongestSequence && at != table_.end() &&
                  at->view().substr(0, bytes.size()) == bytes;
  for (std::size_t length = std::min(bytes.size(), kLongestSequence); length >= 2; --length) {
    const KeySequence prefix(bytes.substr(0, length), KeyPress{});
    const auto found = std::lower_bound(table_.begin(), table_.end(), prefix, Before);
    if (found != table_.end() && found->view() == prefix.view()) {
      match.length = length;
      match.key = found->key;
      break;
    }
  }
  return match;
}

void KeyDecoder::Process(bool timedOut) {
  while (!pending_.empty() && DecodeOne(timedOut)) {
  }
}

void KeyDecoder::Emit(std::optional<KeyPress> key, std::size_t consumed) {
  // Ctrl-Break empties the keyboard buffer: keys typed before it do not act.
  if (key && key->kind == KeyPress::Kind::Break) keys_.clear();
  if (key) keys_.push_back(*key);
  pending_.erase(0, std::min(consumed, pending_.size()));
}

// Each Decode... takes one key's bytes from the front of pending_ and returns
// true, or returns false to wait for more bytes. Told the delay is over, it
// never waits.
bool KeyDecoder::DecodeOne(bool timedOut) {
  if (SwallowContinuation()) return true;
  return pending_[0] == kEsc ? DecodeEscape(timedOut) : DecodePlain(timedOut);
}

bool KeyDecoder::DecodeEscape(bool timedOut) {
  if (pending_.size() == 1) {
    if (!timedOut) return false;
    Emit(KeyPress::Character(27), 1);
    return true;
  }
  if (pending_[1] == kEsc) return DecodeAltEscape(timedOut);
  const Match match = Lookup(pending_);
  if (match.canGrow && !timedOut) return false;
  if (match.length > 0) {
    Emit(match.key, match.length);
    return true;
  }
  return DecodeUnknownEscape(timedOut);
}

// ESC ESC: Alt with the key whose sequence follows (rxvt sends Alt+Up so),
// else the first ESC is a key of its own.
bool KeyDecoder::DecodeAltEscape(bool timedOut) {
  const std::string_view sequence = std::string_view(pending_).substr(1);
  const Match match = Lookup(sequence);
  if ((match.canGrow || AwaitsFinalByte(sequence)) && !timedOut) return false;
  if (match.length > 0) {
    Emit(AltVariant(match.key), 1 + match.length);
  } else if (AwaitsFinalByte(sequence)) {
    CutOff(pending_.size());
  } else {
    Emit(KeyPress::Character(27), 1);
  }
  return true;
}

// ESC and bytes that are no known sequence: a control sequence's syntax says
// where it ends, and it is dropped; ESC with a plain key is Alt with that key.
bool KeyDecoder::DecodeUnknownEscape(bool timedOut) {
  if (BeginsStringAnswer(pending_)) return DecodeStringAnswer(timedOut);
  const std::string_view bytes = pending_;
  const char second = bytes[1];
  if (second == '[' || second == 'O') {
    const std::size_t end = ControlSequenceEnd(bytes);
    if (end == bytes.size()) {
      if (!timedOut) return false;
      CutOff(end);
      // Only after the sequence's wait: typed as Alt+[ or Alt+O.
      if (end == 2) Emit(AltVariant(KeyPress::Character(static_cast<std::uint8_t>(second))), 0);
      return true;
    }
    // A final byte ends the sequence; any other byte (an ESC, a control)
    // breaks it off before itself.
    Emit(std::nullopt, IsFinalByte(bytes[end]) ? end + 1 : end);
    return true;
  }
  const auto byte = static_cast<unsigned char>(second);
  if (byte >= 0x80) {  // Alt with a non-ASCII character: the PC has no code
    const auto length = Utf8Length(bytes.substr(1), timedOut);
    if (!length) return false;
    Emit(std::nullopt, 1 + *length);
    return true;
  }
  const std::uint8_t code = byte == 127 ? 8 : byte;
  if (code < 32 && code != 8 && code != 9 && code != 13) {
    Emit(KeyPress::Character(27), 1);  // ESC, then the control key itself
    return true;
  }
  Emit(AltVariant(KeyPress::Character(code)), 2);
  return true;
}

// A string answer is dropped at its end; broken off by a control key, cut
// short by the wait or grown too long, what there is of it is dropped.
bool KeyDecoder::DecodeStringAnswer(bool timedOut) {
  if (const auto end = EndOfStringAnswer(pending_)) {
    Emit(std::nullopt, end->length);
    return true;
  }
  if (!timedOut && pending_.size() < kLongestStringAnswer) return false;
  Emit(std::nullopt, std::min(pending_.size(), kLongestStringAnswer));
  return true;
}

// How many bytes the UTF-8 character at the front takes (1 for a byte that
// starts none); nothing while it is incomplete and the delay not over.
std::optional<std::size_t> KeyDecoder::Utf8Length(std::string_view bytes, bool timedOut) const {
  if (!utf8_) return 1;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 1;
  std::size_t have = 1;
  while (have < length && have < bytes.size() &&
         (static_cast<unsigned char>(bytes[have]) & 0xC0) == 0x80) {
    ++have;
  }
  if (have == length) return length;
  if (have == bytes.size() && !timedOut) return std::nullopt;
  return have;  // broken off: drop what there is
}

// A control sequence whose wait for its final byte ended: dropped, and what
// is left of it (parameters and a final byte), whenever it comes, is dropped
// too rather than arriving as typed characters (the "D" of Ctrl+Left would
// launch the game). Any other byte (an ESC, a control key) ends that.
void KeyDecoder::CutOff(std::size_t length) {
  // The Linux console's ESC [ [ A: its second [ is no final byte yet.
  swallowBracket_ = std::string_view(pending_).substr(0, length).ends_with("\x1b[");
  Emit(std::nullopt, length);
  swallowing_ = true;
}

bool KeyDecoder::SwallowContinuation() {
  if (!swallowing_) return false;
  const char c = pending_[0];
  if (!(IsParameterOrIntermediate(c) || IsFinalByte(c))) {
    swallowing_ = false;
    return false;
  }
  if (IsFinalByte(c) && !(c == '[' && swallowBracket_)) swallowing_ = false;
  swallowBracket_ = false;
  Emit(std::nullopt, 1);
  return true;
}

bool KeyDecoder::DecodePlain(bool timedOut) {
  const auto byte = static_cast<unsigned char>(pending_[0]);
  if (byte < 0x80) {
    switch (byte) {
      case key_code::kCtrlC:
        Emit(KeyPress::Break(), 1);
        break;
      case 127:
        Emit(KeyPress::Character(8), 1);
        break;
      case 0:
        Emit(KeyPress::Extended(3), 1);
        break;
      default:
        Emit(KeyPress::Character(byte), 1);
    }
    return true;
  }
  if (!utf8_) {
    Emit(Cp437Key(static_cast<char32_t>(byte)), 1);  // Latin-1
    return true;
  }
  const auto length = Utf8Length(pending_, timedOut);
  if (!length) return false;
  std::size_t index = 0;
  const char32_t glyph = cp437::DecodeUtf8(std::string_view(pending_).substr(0, *length), index);
  Emit(index == *length ? Cp437Key(glyph) : std::nullopt, *length);
  return true;
}

int EscapeDelayFrom(const char* escdelayVariable) {
  if (escdelayVariable == nullptr) return kDefaultEscapeDelay;
  const char* end = escdelayVariable + std::strlen(escdelayVariable);
  int value = 0;
  const auto [stop, error] = std::from_chars(escdelayVariable, end, value);
  if (error != std::errc{} || stop != end || value < 0 || value > 10000) {
    return kDefaultEscapeDelay;
  }
  return value;
}
