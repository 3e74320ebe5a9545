// The search's readers on arbitrary datagrams: no crash; what is taken for
// an answer is one that writes back to exactly the same bytes, with names
// within their limit; what is taken for a query is no shorter than an
// answer can be.
#include <algorithm>
#include <span>

#include "fuzz_support.h"
#include "net/lan_datagram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> datagram(data, size);
  if (ReadLanQuery(datagram)) FuzzCheck(size >= kLanLongestAnswer, "a query no amplifier");
  const auto answer = ReadLanAnswer(datagram);
  if (!answer) return 0;
  FuzzCheck(answer->playerName.size() <= kLanNameLimit && answer->map.size() <= kLanNameLimit,
            "names within their limit");
  FuzzCheck(answer->port >= 1 && answer->port <= 65535, "a port");
  const auto again = LanAnswerBytes(*answer);
  FuzzCheck(again.size() == size && std::equal(again.begin(), again.end(), data),
            "an answer is exactly its fields");
  return 0;
}
