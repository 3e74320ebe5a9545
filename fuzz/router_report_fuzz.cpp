// The host's reading of its router child's line, on arbitrary text: no
// crash, and what it takes for a report writes back as the same line.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "net/router_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto outcome = ReadRouterReport(line);
  if (!outcome) return 0;
  FuzzCheck(outcome->kind != RouterOutcome::Asking && outcome->kind != RouterOutcome::Off,
            "a report says what came of it");
  const auto again = ReadRouterReport(RouterReportLine(*outcome));
  FuzzCheck(again && *again == *outcome, "a report reads back as itself");
  if (outcome->kind == RouterOutcome::Open) {
    FuzzCheck(IsPublicIpv4(outcome->external) || !outcome->external.empty(), "an address");
  }
  return 0;
}
