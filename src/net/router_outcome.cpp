/*
 * Puts a router outcome into the one line the child sends, reads that line back in the parent, and
 * words the result for the host. RouterReportLine and ReadRouterReport are two halves of one
 * format, so a verb, a field's place or a limit must change in both. The reader gives none for a
 * line that does not fit the format exactly. Addresses are compared as host-order numbers, which
 * HostOrder makes from the text.
 */
#include "net/router_outcome.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "match/network_settings.h"
#include "match/option_number.h"

namespace {

// Counts the newline too, when the line still has one.
constexpr std::size_t kLongestReport = 200;
// The writer cuts a detail to this length and the reader refuses a longer one.
constexpr std::size_t kLongestDetail = 80;

std::optional<std::uint32_t> HostOrder(std::string_view address) {
  const std::string text(address);
  in_addr parsed{};
  // The longest dotted address has 15 characters. inet_pton wants all four parts, so "10.1" is
  // refused.
  if (text.size() > 15 || inet_pton(AF_INET, text.c_str(), &parsed) != 1) return std::nullopt;
  return ntohl(parsed.s_addr);
}

bool In(std::uint32_t address, std::uint32_t network, int bits) {
  const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
  return (address & mask) == network;
}

// Each blank ends a field, so two in a row leave an empty one between them, and an empty line
// gives one empty field: the result is never empty. The fields are views into `line`, whose text
// must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t blank = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return fields;
}

bool KnownProtocol(std::string_view protocol) {
  return protocol == "UPnP" || protocol == "NAT-PMP";
}

}  // namespace

bool IsPublicIpv4(std::string_view address) {
  const std::optional<std::uint32_t> value = HostOrder(address);
  // Text that is no IPv4 address counts as not public.
  if (!value) return false;
  struct Range {
    std::uint32_t network;
    int bits;
  };
  constexpr std::array kNotPublic = {
      Range{0x00000000, 8},  Range{0x0A000000, 8},  Range{0x64400000, 10}, Range{0x7F000000, 8},
      Range{0xA9FE0000, 16}, Range{0xAC100000, 12}, Range{0xC0A80000, 16}, Range{0xC0000000, 24},
      Range{0xC6120000, 15}, Range{0xE0000000, 3},
  };
  for (const Range& range : kNotPublic) {
    if (In(*value, range.network, range.bits)) return false;
  }
  return true;
}

std::string RouterReportLine(const RouterOutcome& outcome) {
  switch (outcome.kind) {
    case RouterOutcome::Open:
      return "open " + outcome.protocol + " " + outcome.external + " " +
             std::to_string(outcome.leaseSeconds) + "\n";
    case RouterOutcome::Taken:
      // The "-" holds the place of an unknown holder, since the reader refuses an empty third
      // field.
      return "taken " + outcome.protocol + " " + (outcome.holder.empty() ? "-" : outcome.holder) +
             "\n";
    case RouterOutcome::CarrierNat:
      return "cgnat " + outcome.protocol + " " + outcome.external + "\n";
    case RouterOutcome::NoGateway:
      return "none\n";
    case RouterOutcome::Failed:
      // The detail may hold blanks, so it comes last, where the reader can take all that is left.
      return "failed " + outcome.protocol + " " + outcome.detail.substr(0, kLongestDetail) + "\n";
    case RouterOutcome::Asking:
    case RouterOutcome::Off:
      // Neither has a line: the child then writes nothing, and the parent sees only the pipe's
      // end.
      break;
  }
  return {};
}

std::optional<RouterOutcome> ReadRouterReport(std::string_view line) {
  if (line.size() > kLongestReport) return std::nullopt;
  // The newline is optional: RouterMapper::Serve cuts it off before calling.
  if (line.ends_with('\n')) line.remove_suffix(1);
  const std::vector<std::string_view> fields = Fields(line);
  RouterOutcome outcome;
  // The one report without a protocol, so it is settled before fields[1] is looked at.
  if (fields.size() == 1 && fields[0] == "none") {
    outcome.kind = RouterOutcome::NoGateway;
    return outcome;
  }
  if (fields.size() < 2 || !KnownProtocol(fields[1])) return std::nullopt;
  outcome.protocol = fields[1];
  const std::string_view verb = fields[0];
  if (verb == "open" && fields.size() == 4 && HostOrder(fields[2])) {
    // The upper bound keeps the lease within an int.
    const std::optional<int> lease = ReadOptionNumber(fields[3], 0, 1 << 30);
    if (!lease) return std::nullopt;
    outcome.kind = RouterOutcome::Open;
    outcome.external = fields[2];
    outcome.leaseSeconds = *lease;
    return outcome;
  }
  if (verb == "taken" && fields.size() == 3 && (fields[2] == "-" || HostOrder(fields[2]))) {
    outcome.kind = RouterOutcome::Taken;
    if (fields[2] != "-") outcome.holder = fields[2];
    return outcome;
  }
  if (verb == "cgnat" && fields.size() == 3 && HostOrder(fields[2])) {
    outcome.kind = RouterOutcome::CarrierNat;
    outcome.external = fields[2];
    return outcome;
  }
  if (verb == "failed" && fields.size() >= 3) {
    // Taken from the line, not from fields[2], which would stop at the detail's first blank. In
    // "failed UPnP not authorised" the blanks are at 6 and 11, so the detail starts at 12. Three
    // fields or more mean that the second blank exists.
    const std::size_t at = line.find(' ', line.find(' ') + 1) + 1;
    const std::string_view detail = line.substr(at);
    // Printed in the host's advice: plain words only.
    if (detail.size() > kLongestDetail ||
        !std::all_of(detail.begin(), detail.end(), [](char c) { return c >= ' ' && c < 0x7F; })) {
      return std::nullopt;
    }
    outcome.kind = RouterOutcome::Failed;
    outcome.detail = detail;
    return outcome;
  }
  return std::nullopt;
}

std::string HostRoleLine(int port, const RouterOutcome& outcome) {
  const std::string head = "Hosting on UDP port " + std::to_string(port);
  switch (outcome.kind) {
    case RouterOutcome::Asking:
      // Nothing is known yet, so the line promises neither the Internet nor LAN only.
      return head;
    case RouterOutcome::Open:
      return head + ", open to the Internet at " + outcome.external;
    default:
      return head + ", LAN only";
  }
}

// Text for the host to read, ending in a newline, or "" while the answer is awaited or the mapping
// is off. Only the Open text is for passing on to players; the others say why the Internet cannot
// get in.
std::string RouterAdvice(int port, const RouterOutcome& outcome) {
  const std::string joinPort = std::to_string(port);
  switch (outcome.kind) {
    case RouterOutcome::Open:
      return "Players on the Internet: fstarter --join " + JoinArgument(outcome.external, port) +
             "\n(the router forwards UDP and TCP port " + joinPort + " here through " +
             outcome.protocol + " until the match ends)\n";
    case RouterOutcome::Taken:
      return "fstarter: the router already forwards port " + joinPort + " to " +
             (outcome.holder.empty() ? std::string("another machine") : outcome.holder) +
             "; it was left to it: players on the Internet cannot reach this host on it.\n";
    case RouterOutcome::CarrierNat: {
      // 100.64/10 is the provider's own; a private range, a second router's.
      const std::optional<std::uint32_t> value = HostOrder(outcome.external);
      const bool provider = value && In(*value, 0x64400000, 10);
      return "fstarter: the router's outside address " + outcome.external + " is not public (" +
             (provider ? "carrier-grade NAT" : "carrier-grade NAT, or another router in front") +
             "): players on the Internet cannot reach this host.\n";
    }
    case RouterOutcome::Failed:
      return "fstarter: the router refused to forward port " + joinPort + " (" + outcome.protocol +
             ": " + outcome.detail + ").\n";
    case RouterOutcome::NoGateway:
      return "fstarter: no router answered UPnP or NAT-PMP.\n";
    case RouterOutcome::Asking:
    case RouterOutcome::Off:
      break;
  }
  return {};
}
