/*
 * Turns the hosts a search found into text for the caller to print; it keeps no state.
 * FoundHostLine builds one row, in columns or between tabs, and SeveralHostsText sets such rows
 * under a count and, for columns, a head. Head and rows share the same widths, which is what makes
 * them line up.
 */
#include "net/lan_listing.h"

#include <algorithm>

#include "console/shown_name.h"
#include "match/network_settings.h"

namespace {

constexpr std::size_t kAddressColumn = 15;
constexpr std::size_t kPortColumn = 5;
constexpr std::size_t kNameColumn = 12;
constexpr std::size_t kMapColumn = 12;

// Only widens: a longer text is kept whole and pushes the rest of its row along.
std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// A name cut to `width` bytes first, each of which shows as one glyph, then
// padded by what is left.
std::string NameColumn(const std::string& name, std::size_t width, bool utf8) {
  // The padding is counted from the cut bytes, since one glyph may take several bytes in UTF-8: a
  // 5-byte name in 12 columns gets 7 spaces either way.
  const std::string cut = name.substr(0, width);
  return ShownNameUtf8(cut, utf8) + std::string(width - cut.size(), ' ');
}

std::string Players(const LanAnswer& answer, const char* between) {
  return std::to_string(answer.playersIn) + between + std::to_string(answer.playersWanted);
}

}  // namespace

std::string FoundHostsHead() {
  return Padded("ADDRESS", kAddressColumn) + " " + Padded("PORT", kPortColumn) + " " +
         Padded("HOST", kNameColumn) + " " + Padded("MAP", kMapColumn) + " PLAYERS\n";
}

std::string FoundHostLine(const FoundHost& host, bool columns, bool utf8) {
  const LanAnswer& answer = host.answer;
  // A dash keeps the map's field from being empty in both layouts.
  const std::string map = answer.map.empty() ? "-" : answer.map;
  if (!columns) {
    return host.address + "\t" + std::to_string(answer.port) + "\t" +
           ShownNameUtf8(answer.playerName, utf8) + "\t" + ShownNameUtf8(map, utf8) + "\t" +
           Players(answer, "\t") + "\n";
  }
  return Padded(host.address, kAddressColumn) + " " +
         Padded(std::to_string(answer.port), kPortColumn) + " " +
         NameColumn(answer.playerName, kNameColumn, utf8) + " " +
         NameColumn(map, kMapColumn, utf8) + " " + Players(answer, " of ") + "\n";
}

std::string NoHostLine(const std::string& problem) {
  return "fstarter: " + (problem.empty() ? std::string("no host answered on the LAN") : problem) +
         "\n";
}

std::string SeveralHostsText(const std::vector<FoundHost>& hosts, bool columns, bool utf8) {
  std::string text = "fstarter: " + std::to_string(hosts.size()) + " hosts answered on the LAN:\n";
  if (columns) text += FoundHostsHead();
  for (const FoundHost& host : hosts) text += FoundHostLine(host, columns, utf8);
  return text + "type one of: fstarter --join ADDRESS\n";
}

std::string JoinCommandFor(const FoundHost& host, int port) {
  return JoinArgument(host.address, port);
}
