// The reader of the node a join remembers, on arbitrary text: no crash; a
// node it takes is a real one (an address and a port not null) that reads
// back the same from the text the writer makes of it.
#include <string_view>

#include "fuzz_support.h"
#include "net/join_node_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto node = ParseJoinNode(text, "/games/duke", "10.0.0.2", 21213);
  if (!node) return 0;
  FuzzCheck(node->port != 0, "a node without a port");
  FuzzCheck(node->address != std::array<std::uint8_t, 4>{}, "a node without an address");
  const std::string again = FormatJoinNode("/games/duke", "10.0.0.2", 21213, *node);
  FuzzCheck(ParseJoinNode(again, "/games/duke", "10.0.0.2", 21213) == node, "no round trip");
  FuzzCheck(!ParseJoinNode(text, "/games/duke", "10.0.0.2", 21214), "taken for another port");
  return 0;
}
