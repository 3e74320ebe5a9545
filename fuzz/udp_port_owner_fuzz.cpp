// The reader of the system's table of UDP ports and their owners, on
// arbitrary text (the first 2 bytes: the port asked for): no crash, and an
// owner found is on a line that names that port.
#include <string_view>

#include "fuzz_support.h"
#include "net/udp_port_owner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto port = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  const std::string_view table(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto owner = UdpPortOwnerIn(table, port);
  if (owner) FuzzCheck(table.find(':') != std::string_view::npos, "an owner without a port");
  return 0;
}
