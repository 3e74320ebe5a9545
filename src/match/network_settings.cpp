/*
 * Turns the texts of the network options into a NetworkSettingsRecord, or into one printable line
 * that says what is wrong. Both readers fill a local copy and assign it to the caller's record
 * only after the last check, so an early return leaves that record untouched; an empty string
 * means no complaint. PortRule and ReadWait hold the ranges, so a fresh command line and a
 * repeated match are judged alike. JoinArgument goes the other way, from an address and a port to
 * the text --join reads.
 */
#include "match/network_settings.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "match/option_number.h"

namespace {

std::string Line(const std::string& what) {
  return "fstarter: " + what + "\n";
}

// Joining any port needs no privilege; hosting below 1024 does.
struct PortRule {
  // Both the check and the message use this bound, so the range told is the range applied.
  int lowest;
  std::optional<int> Read(std::string_view text) const {
    return ReadOptionNumber(text, lowest, 65535);
  }
  std::string Bad(std::string_view text) const {
    return Line("port '" + std::string(text) + "' is not a number from " + std::to_string(lowest) +
                " to 65535");
  }
};

// The wait for the host in `read`, or the line of why not.
std::string ReadWait(const std::string& text, NetworkSettingsRecord& read) {
  const std::optional<int> wait = ReadOptionNumber(text, 1, kLongestJoinWait);
  if (!wait) {
    return Line("wait '" + text + "' is not a number of seconds from 1 to " +
                std::to_string(kLongestJoinWait));
  }
  read.waitSeconds = *wait;
  return {};
}

// The cast is needed because isalnum is undefined for a negative value, which a char beyond ASCII
// can be.
bool IsHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

}  // namespace

std::string ReadNetworkOptions(const NetworkOptions& options, NetworkSettingsRecord& settings) {
  if (options.host && options.join != nullptr) {
    return Line("--host and --join cannot be used together: one machine hosts, the others join");
  }
  // --port or --wait with neither role nor --again never gets here: the
  // option table's rules refuse it first (app/option_table.h).
  if (!options.host && options.join == nullptr && !options.lan) return {};
  // Only hosting refuses a wait; with --lan it passes, since that is a join too.
  if (options.host && options.wait != nullptr) return Line("--wait goes with --join");
  NetworkSettingsRecord read;
  read.role = options.host ? NetworkSettingsRecord::Host : NetworkSettingsRecord::Join;
  // A join, or root, may name any port from 1; other hosts start at kLowestHostPort.
  const PortRule rule{options.host && !options.root ? kLowestHostPort : 1};
  if (options.port != nullptr) {
    const std::optional<int> port = rule.Read(*options.port);
    if (!port) return rule.Bad(*options.port);
    read.port = *port;
  }
  if (options.wait != nullptr) {
    if (const std::string wrong = ReadWait(*options.wait, read); !wrong.empty()) return wrong;
  }
  if (options.join != nullptr) {
    const std::string& given = *options.join;
    const std::size_t colons = std::count(given.begin(), given.end(), ':');
    if (colons > 1 || given.starts_with('[')) {
      return Line("'" + given +
                  "' is an IPv6 address; DOSBox's IPX network runs over IPv4 only, give the "
                  "host's IPv4 address or name");
    }
    std::string host = given;
    if (colons == 1) {
      const std::size_t colon = given.find(':');
      host = given.substr(0, colon);
      const std::string_view portText = std::string_view(given).substr(colon + 1);
      const std::optional<int> port = rule.Read(portText);
      if (!port) return rule.Bad(portText);
      // Compared only when --port was given: otherwise read.port still holds the default 21213,
      // and "host:4000" would look like a conflict. The same port given in both places is
      // accepted.
      if (options.port != nullptr && *port != read.port) {
        return Line("two ports given: " + std::to_string(read.port) + " in --port and " +
                    std::to_string(*port) + " in --join");
      }
      read.port = *port;
    }
    // Catches ":4000" as well, where nothing precedes the colon. It has to come before
    // host.front(), which needs a character.
    if (host.empty()) return Line("--join needs the host's name or IPv4 address");
    // 253 characters is the longest a DNS name can be in text.
    if (host.size() > 253 || host.front() == '-' ||
        !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
      return Line("'" + host + "' is not a host name or an IPv4 address");
    }
    read.host = host;
  }
  read.fromLan = options.lan;
  settings = read;
  return {};
}

std::string JoinArgument(std::string_view address, int port) {
  std::string text(address);
  if (port != kDefaultIpxPort) text += ":" + std::to_string(port);
  return text;
}

std::string ReadAgainNetworkOptions(const NetworkOptions& options,
                                    NetworkSettingsRecord& recorded) {
  const bool joins = recorded.role == NetworkSettingsRecord::Join;
  if (options.port != nullptr && recorded.role == NetworkSettingsRecord::None) {
    return Line(
        "--port goes with --host or --join, or --again where the match recorded hosts or "
        "joins");
  }
  if (options.wait != nullptr && !joins) {
    return Line("--wait goes with --join, or --again where the match recorded joins");
  }
  // Starting from the recorded match keeps its role, its host and whichever of port and wait is
  // not given anew.
  NetworkSettingsRecord read = recorded;
  if (options.port != nullptr) {
    // A port without a recorded role was refused above, so not joining means hosting here.
    const PortRule rule{!joins && !options.root ? kLowestHostPort : 1};
    const std::optional<int> port = rule.Read(*options.port);
    if (!port) return rule.Bad(*options.port);
    read.port = *port;
  }
  if (options.wait != nullptr) {
    if (const std::string wrong = ReadWait(*options.wait, read); !wrong.empty()) return wrong;
  }
  recorded = read;
  return {};
}
