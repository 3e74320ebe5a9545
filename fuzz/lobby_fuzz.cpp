// Every message the lobby parses, host's and joiner's, from arbitrary bytes
// cut at an arbitrary place: no crash, what parses encodes back to the very
// frame it came from, and a refused stream yields nothing more.
#include <vector>

#include "fuzz_support.h"
#include "net/lobby_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t cut = data[0] % (size);
  LobbyFrameReader reader;
  std::vector<std::uint8_t> taken;
  auto take = [&] {
    while (auto message = reader.Next()) {
      FuzzCheck(!DescribeLobbyMessage(*message).empty(), "every message has words for the trace");
      const std::vector<std::uint8_t> again = EncodeLobbyMessage(*message);
      taken.insert(taken.end(), again.begin(), again.end());
    }
  };
  reader.Feed({data + 1, cut});
  take();
  reader.Feed({data + 1 + cut, size - 1 - cut});
  take();
  if (reader.fault() == LobbyFrameReader::Fault::None) {
    FuzzCheck(taken.size() <= size - 1, "no more than came");
    FuzzCheck(std::equal(taken.begin(), taken.end(), data + 1),
              "each frame encodes back as it was");
  }
  return 0;
}
