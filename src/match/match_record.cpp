/*
 * Turns the text of the record into recorded matches and back. Parsing runs in two passes: lines
 * are first gathered into raw sections, then MatchOf holds each section to the option rules, so
 * one bad section costs only itself. Writing leaves out exactly the keys that MatchOf expects to
 * be absent, and that agreement is what lets a written record be read back. The newest match
 * stands first in the list, which both the limit on directories and the dropping of old ones rely
 * on.
 */
#include "match/match_record.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr std::string_view kComment =
    "# fstarter: the last match launched from each game directory";

// The keys beyond the match's own, in the order they are written.
constexpr std::array<std::string_view, 4> kNetworkKeys = {"network", "host", "port", "wait"};

bool IsKnownKey(std::string_view key) {
  return std::find(kMatchSettingNames.begin(), kMatchSettingNames.end(), key) !=
             kMatchSettingNames.end() ||
         std::find(kNetworkKeys.begin(), kNetworkKeys.end(), key) != kNetworkKeys.end();
}

// A carriage return is cut at the end only, so a file saved with CRLF line ends reads the same as
// one with plain newlines.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// One section as read, before its values are judged. A broken one is kept rather than dropped, so
// that its directory can still be reported as damaged.
struct Section {
  std::string directory;
  std::map<std::string, std::string, std::less<>> values;
  bool broken = false;  // a line in it is no key of the record, or one twice
};

// The section's match by the options' rules, in menu order; none when a
// key is missing or a value is refused.
std::optional<RecordedMatch> MatchOf(const Section& section, bool root) {
  if (section.broken || section.directory.empty()) return std::nullopt;
  RecordedMatch read{section.directory, {}, {}};
  // The order matters: setting the episode puts the level back to 1, so the level has to be read
  // after it.
  for (std::size_t i = 0; i < kMatchSettingCount; ++i) {
    const auto setting = static_cast<MatchSetting>(i);
    const auto found = section.values.find(kMatchSettingNames[i]);
    if (found == section.values.end()) {
      if (setting == MatchSetting::Map) continue;  // no map chosen
      return std::nullopt;
    }
    if (!SetMatchSetting(setting, found->second, read.match).empty()) return std::nullopt;
  }
  const auto role = section.values.find("network");
  const auto host = section.values.find("host");
  const auto port = section.values.find("port");
  const auto wait = section.values.find("wait");
  const bool waits = wait != section.values.end();
  if (role == section.values.end()) {
    // Without a role, a leftover host, port or wait contradicts the section, which is refused
    // rather than read as a match without a network.
    if (host != section.values.end() || port != section.values.end() || waits) return std::nullopt;
    return read;
  }
  if (role->second != "host" && role->second != "join") return std::nullopt;
  const bool joins = role->second == "join";
  // A host's section names no host and no wait, a join's always a host (a
  // record from before the wait could be set has none: the default).
  if (joins != (host != section.values.end()) || port == section.values.end() ||
      (waits && !joins)) {
    return std::nullopt;
  }
  // The pointers lead into section.values, so the options may be used only while the section
  // lives; null stands for a key the section lacks.
  const NetworkOptions options{!joins, joins ? &host->second : nullptr, &port->second,
                               waits ? &wait->second : nullptr, root};
  if (!ReadNetworkOptions(options, read.network).empty()) return std::nullopt;
  return read;
}

}  // namespace

std::optional<std::vector<RecordedMatch>> ParseMatchRecord(std::string_view text, bool root,
                                                           std::vector<std::string>* damaged) {
  std::vector<Section> sections;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may have no newline: end is then the size of the text, and end + 1 would cut
    // more than is left.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    // A lone "[" fails the second test, so the line has at least two characters and size() - 2
    // cannot wrap below zero.
    if (line.front() == '[' && line.back() == ']') {
      sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    if (sections.empty()) return std::nullopt;  // no record of ours
    const std::size_t equals = line.find('=');
    const std::string_view key = Trimmed(line.substr(0, std::min(equals, line.size())));
    Section& section = sections.back();
    // The order of the tests keeps unknown keys out of the map. The insertion fails for a key
    // already there, so a repeated key marks the section broken and does not replace the first
    // value.
    if (equals == std::string_view::npos || !IsKnownKey(key) ||
        !section.values.emplace(key, Trimmed(line.substr(equals + 1))).second) {
      section.broken = true;
    }
  }
  std::vector<RecordedMatch> matches;
  for (const Section& section : sections) {
    // Only accepted matches are compared, so of two good sections for one directory the first,
    // which is the newer, wins.
    const bool repeated = std::any_of(matches.begin(), matches.end(), [&](const RecordedMatch& m) {
      return m.directory == section.directory;
    });
    std::optional<RecordedMatch> match = MatchOf(section, root);
    // Once the list is full, every later section is reported and left out, however well formed it
    // is.
    if (repeated || !match || matches.size() == kMostRecordedDirectories) {
      if (damaged != nullptr) damaged->push_back(section.directory);
      continue;
    }
    matches.push_back(std::move(*match));
  }
  return matches;
}

std::string FormatMatchRecord(const std::vector<RecordedMatch>& matches) {
  std::string text = std::string(kComment) + "\n";
  for (const RecordedMatch& match : matches) {
    text += "[" + match.directory + "]\n";
    for (std::size_t i = 0; i < kMatchSettingCount; ++i) {
      const std::string value = MatchSettingText(static_cast<MatchSetting>(i), match.match);
      if (value.empty()) continue;  // no map
      text += std::string(kMatchSettingNames[i]) + " = " + value + "\n";
    }
    const NetworkSettingsRecord& network = match.network;
    if (network.role == NetworkSettingsRecord::None) continue;
    text += std::string("network = ") +
            (network.role == NetworkSettingsRecord::Host ? "host" : "join") + "\n";
    // MatchOf refuses a host or a wait in the section of a hosting match, so both are written for
    // a joining one alone.
    if (network.role == NetworkSettingsRecord::Join) text += "host = " + network.host + "\n";
    text += "port = " + std::to_string(network.port) + "\n";
    if (network.role == NetworkSettingsRecord::Join) {
      text += "wait = " + std::to_string(network.waitSeconds) + "\n";
    }
  }
  return text;
}

std::vector<RecordedMatch> WithLatestMatch(std::vector<RecordedMatch> matches,
                                           RecordedMatch latest) {
  // The older entry goes before the new one is inserted; the other way round, the erase would take
  // the new one as well.
  std::erase_if(matches,
                [&](const RecordedMatch& match) { return match.directory == latest.directory; });
  matches.insert(matches.begin(), std::move(latest));
  // The newest is at the front, so shrinking cuts the oldest from the end: 101 entries become 100.
  if (matches.size() > kMostRecordedDirectories) matches.resize(kMostRecordedDirectories);
  return matches;
}
