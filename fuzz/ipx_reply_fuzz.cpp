// The join's reading of what came back over UDP, on arbitrary datagrams:
// no crash, and what it takes for a registration answer is one: a header
// exactly, from the server's network to the client's, on the echo socket,
// with a node that is not the null one.
#include <algorithm>
#include <span>

#include "fuzz_support.h"
#include "net/ipx_registration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> datagram(data, size);
  const auto node = ParseIpxRegistrationReply(datagram);
  if (!node) return 0;
  FuzzCheck(size == kIpxHeaderBytes, "a header and nothing more");
  FuzzCheck(data[0] == 0xFF && data[1] == 0xFF && data[2] == 0 && data[3] == kIpxHeaderBytes,
            "checksum and length");
  FuzzCheck(data[17] == 2 && data[29] == 2 && data[16] == 0 && data[28] == 0, "echo sockets");
  FuzzCheck(data[21] == 1, "from the server's network");
  FuzzCheck(node->port != 0, "a port assigned");
  const auto request = IpxRegistrationRequest();
  FuzzCheck(!std::equal(request.begin(), request.end(), data), "an echo is no answer");
  return 0;
}
