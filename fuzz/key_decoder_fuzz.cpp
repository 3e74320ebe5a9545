// The key decoder on arbitrary bytes arriving at arbitrary times.
//
// Properties beyond "no crash":
// - every key is one ReadKey can return: a character 1..255, the Break key,
//   or an extended code some sequence, an Alt form or Ctrl-@ stands for;
// - a waiting sequence is always settled by its deadline;
// - a complete key sent after the garbage, once the escape delay has passed,
//   comes out whole, and nothing else with it; but a typed letter is dropped
//   while the remains of a sequence cut off after its wait are.
//
// The input: one byte of set-up (UTF-8 or not, which $TERM key strings, the
// escape delay), then chunks: a byte whose low half is the chunk's length and
// whose high half the milliseconds before it arrives, then the chunk. Its
// last byte picks the key sent at the end.
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "terminal/key_decoder.h"
#include "terminal/key_sequences.h"

namespace {

KeyPress Ext(std::uint8_t scan) {
  return KeyPress::Extended(scan);
}

// Key strings as terminfo entries give them: none, the xterm family's, the
// Linux console's, and a VT52-like entry whose ESC-letter keys collide with
// Alt and a letter.
std::vector<KeySequence> TermKeys(int which) {
  switch (which) {
    case 1:
      return {{"\x1bOA", Ext(key_code::kUp)},
              {"\x1bOB", Ext(key_code::kDown)},
              {"\x1bOH", Ext(key_code::kHome)},
              {"\x1bOF", Ext(key_code::kEnd)},
              {"\x1bOP", Ext(key_code::kF1)},
              {"\x1b[3~", Ext(key_code::kDel)},
              {"\x1b[21~", Ext(68)},
              {"\x1b[Z", Ext(key_code::kShiftTab)}};
    case 2:
      return {{"\x1b[[A", Ext(key_code::kF1)},
              {"\x1b[1~", Ext(key_code::kHome)},
              {"\x1b[4~", Ext(key_code::kEnd)},
              {"\x1b[G", Ext(key_code::kPgDn)}};
    case 3:
      return {{"\x1b"
               "A",
               Ext(key_code::kUp)},
              {"\x1b"
               "B",
               Ext(key_code::kDown)},
              {"\x1bP", Ext(key_code::kF1)},
              {"\x1b[11~", Ext(60)},
              {"\x1b[", Ext(key_code::kPgUp)}};
    default:
      return {};
  }
}

// The extended codes the decoder may return with these key strings.
std::bitset<256> ProducibleCodes(const std::vector<KeySequence>& termKeys) {
  std::bitset<256> codes;
  auto add = [&codes](const KeyPress& key) {
    if (key.kind == KeyPress::Kind::Extended) codes.set(key.code);
    if (const auto alt = AltVariant(key)) codes.set(alt->code);
  };
  for (const KeySequence& entry : StandardKeySequences()) add(entry.key);
  for (const KeySequence& entry : termKeys) add(entry.key);
  for (int c = 0; c < 256; ++c) add(KeyPress::Character(static_cast<std::uint8_t>(c)));
  codes.set(3);  // Ctrl-@
  return codes;
}

struct FinalKey {
  std::string_view bytes;
  KeyPress key;
  bool utf8Only;
};
const std::array<FinalKey, 8> kFinalKeys = {{
    {"\x1b[B", Ext(key_code::kDown), false},
    {"\x1bOP", Ext(key_code::kF1), false},
    {"\x1b[21~", Ext(68), false},
    {"\x1b[1;5D", Ext(key_code::kCtrlLeft), false},
    {"a", KeyPress::Character('a'), false},
    {"\r", KeyPress::Character(13), false},
    {"\x1b", KeyPress::Character(27), false},
    {"\xc3\xa9", KeyPress::Character(0x82), true},  // é
}};

struct Run {
  const std::bitset<256>& producible;
  KeyPress last{};
  int count = 0;

  void Drain(KeyDecoder& decoder) {
    while (decoder.HasKey()) {
      const KeyPress key = decoder.TakeKey();
      switch (key.kind) {
        case KeyPress::Kind::Character:
          FuzzCheck(key.code != 0, "no character 0");
          break;
        case KeyPress::Kind::Extended:
          FuzzCheck(producible.test(key.code), "an extended code a key stands for");
          break;
        case KeyPress::Kind::Break:
          FuzzCheck(key.code == 0, "the Break key carries no code");
          break;
        default:
          FuzzCheck(false, "a known kind of key");
      }
      last = key;
      ++count;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const int termKeys = (data[0] >> 1) & 3;
  const int escapeDelay = data[0] >> 3;  // 0..31 ms
  static const std::array<std::vector<KeySequence>, 4> kTermKeys = {TermKeys(0), TermKeys(1),
                                                                    TermKeys(2), TermKeys(3)};
  static const std::array<std::bitset<256>, 4> kProducible = {
      ProducibleCodes(kTermKeys[0]), ProducibleCodes(kTermKeys[1]), ProducibleCodes(kTermKeys[2]),
      ProducibleCodes(kTermKeys[3])};
  // A fresh decoder per run, copied from one made once per set-up: building
  // the sequence table would cost more than the run itself.
  static std::array<std::optional<KeyDecoder>, 256> made;
  std::optional<KeyDecoder>& prototype = made[data[0]];
  if (!prototype)
    prototype.emplace(kTermKeys[static_cast<std::size_t>(termKeys)], utf8, escapeDelay);
  KeyDecoder decoder = *prototype;
  Run run{kProducible[static_cast<std::size_t>(termKeys)]};

  Milliseconds now = 0;
  std::size_t at = 1;
  const std::size_t end = size - 1;
  while (at < end) {
    const std::uint8_t step = data[at++];
    now += (step >> 4) * 3;
    const std::size_t length = std::min<std::size_t>(step & 0x0F, end - at);
    if (length == 0) {
      decoder.Expire(now);  // the wait timed out with nothing read
    } else {
      decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
      at += length;
    }
    run.Drain(decoder);
    if (const auto deadline = decoder.Deadline()) {
      FuzzCheck(*deadline >= now, "a waiting sequence's deadline is still ahead");
    }
  }

  // Whatever waits is settled by its deadline.
  if (const auto deadline = decoder.Deadline()) {
    decoder.Expire(*deadline);
    FuzzCheck(!decoder.Deadline(), "nothing waits past its deadline");
    now = std::max(now, *deadline);
    run.Drain(decoder);
  }

  const FinalKey* final = &kFinalKeys[data[size - 1] % kFinalKeys.size()];
  if (final->utf8Only && !utf8) final = &kFinalKeys[0];
  now += escapeDelay + 1;
  const bool dropped = decoder.DroppingRemains() && final->bytes == "a";
  decoder.Feed(final->bytes, now);
  decoder.Expire(now + escapeDelay + 1);
  FuzzCheck(!decoder.Deadline(), "the key after the garbage is settled");
  run.count = 0;
  run.Drain(decoder);
  if (dropped) {
    FuzzCheck(run.count == 0, "a letter after a cut-off sequence goes with its remains");
    return 0;
  }
  FuzzCheck(run.count == 1 && run.last == final->key,
            "the key sent after the garbage comes out, alone and whole");
  return 0;
}
