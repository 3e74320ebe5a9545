// The search's datagrams: what a host answers and what a finder lists must
// be exactly what was sent, and anything else is nothing at all.
#include "net/lan_datagram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

LanAnswer Sample() {
  return {0xA1B2C3D4, 0x01020304, 21213, 3, 8, "Duke", "CTF.MAP"};
}

TEST(LanDatagram, AnAnswerReadsBackAsItWasAndAQueryIsNoShorterThanAnyAnswer) {
  const LanAnswer sent = Sample();
  const Bytes bytes = LanAnswerBytes(sent);
  EXPECT_EQ(ReadLanAnswer(bytes), sent);
  LanAnswer longest = sent;
  // The names and the count are all over what an answer holds, so LanAnswerBytes has to clip them:
  // the name reads back as kLanNameLimit characters, 999 as 255, and the datagram comes to exactly
  // kLanLongestAnswer bytes.
  longest.playerName.assign(200, 'n');
  longest.map.assign(200, 'm');
  longest.playersIn = 999;
  const Bytes cut = LanAnswerBytes(longest);
  EXPECT_EQ(cut.size(), kLanLongestAnswer);
  const std::optional<LanAnswer> read = ReadLanAnswer(cut);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->playerName, std::string(kLanNameLimit, 'n'));
  EXPECT_EQ(read->playersIn, 255);
  // A host's answer is thus never longer than the query that asked for it.
  EXPECT_GE(LanQuery(1).size(), kLanLongestAnswer);
  EXPECT_EQ(ReadLanQuery(LanQuery(0xDEADBEEF)), 0xDEADBEEFu);
}

TEST(LanDatagram, AnythingButAWholeAnswerIsNone) {
  const Bytes good = LanAnswerBytes(Sample());
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const auto query = LanQuery(1);
  // Each case below starts from the same good bytes and spoils one thing, so a refusal can only
  // come from that.
  std::vector<Case> cases = {{"empty", {}}, {"a query", Bytes(query.begin(), query.end())}};
  Bytes shorter(good.begin(), good.end() - 1);
  cases.push_back({"one byte short", shorter});
  Bytes longer = good;
  longer.push_back(0);
  cases.push_back({"one byte more", longer});
  Bytes magic = good;
  magic[0] = 'X';
  cases.push_back({"another magic", magic});
  Bytes version = good;
  version[4] = 2;
  cases.push_back({"another version", version});
  Bytes reserved = good;
  reserved[6] = 1;
  cases.push_back({"the zero bytes not zero", reserved});
  Bytes port = good;
  // Both bytes go to zero, as 21213 is 0x52DD and clearing one alone would leave a port other than
  // 0.
  port[16] = port[17] = 0;
  cases.push_back({"port 0", port});
  Bytes name = good;
  name[20] = 200;  // the name's length, past the end
  cases.push_back({"a name past the end", name});
  // These 19 bytes end before index 20, where the name's length stands, so the reader must check
  // the size before it looks there.
  Bytes header(good.begin(), good.begin() + 19);
  cases.push_back({"the fixed fields cut", header});
  for (const Case& c : cases) EXPECT_FALSE(ReadLanAnswer(c.bytes)) << c.what;
}

TEST(LanDatagram, AQueryIsTakenWholeOrFromALaterVersionButNeverShort) {
  const auto query = LanQuery(7);
  const Bytes whole(query.begin(), query.end());
  EXPECT_FALSE(ReadLanQuery(Bytes(whole.begin(), whole.end() - 1))) << "shorter than an answer";
  Bytes later = whole;
  later[4] = 9;
  // Bytes added here are 0xEE, unknown to this version; the reader must still find the 7 in its
  // place.
  later.resize(200, 0xEE);
  EXPECT_EQ(ReadLanQuery(later), 7u);
  Bytes answerKind = whole;
  answerKind[5] = 'A';
  EXPECT_FALSE(ReadLanQuery(answerKind));
  Bytes zeroVersion = whole;
  zeroVersion[4] = 0;
  EXPECT_FALSE(ReadLanQuery(zeroVersion));
}

}  // namespace
