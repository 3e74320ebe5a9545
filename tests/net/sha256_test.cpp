// SHA-256 against the known vectors of FIPS 180-4 and NIST's examples, and
// the same digest whether the bytes come at once or a byte at a time (the
// block boundary at 55, 56 and 64 bytes is where padding goes wrong).
#include "net/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Sha256, KnownVectors) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexOf(Sha256Of(Bytes(c.input))), c.digest) << c.input.size() << " bytes";
  }
}

TEST(Sha256, ByteAtATimeIsTheSameAtEveryBlockBoundary) {
  for (const std::size_t size : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u}) {
    std::string input;
    for (std::size_t i = 0; i < size; ++i) input += static_cast<char>('A' + i % 26);
    Sha256 pieces;
    for (const char c : input) pieces.Add(Bytes(std::string(1, c)));
    EXPECT_EQ(HexOf(pieces.Finish()), HexOf(Sha256Of(Bytes(input)))) << size;
  }
}

}  // namespace
