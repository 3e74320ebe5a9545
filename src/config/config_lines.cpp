/*
 * Picks apart a single configuration line: its beginning, compared with a key, and its quoted
 * value.
 */
#include "config/config_lines.h"

#include "match/line_head.h"

std::string QuotedValue(std::string_view line) {
  const auto first = line.find('"');
  if (first == std::string_view::npos) return {};
  const auto second = line.find('"', first + 1);
  if (second == std::string_view::npos) return {};
  // PlayerName = "DUKE" gives DUKE; "" gives an empty string.
  return std::string(line.substr(first + 1, second - first - 1));
}

bool LineBeginsWith(std::string_view line, std::string_view key) {
  return LineHead(line, static_cast<int>(key.size())) == key;
}
