#include "config/config_lines.h"

std::string LineHead(std::string_view text, int n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string QuotedValue(std::string_view line) {
  const auto first = line.find('"');
  if (first == std::string_view::npos) return {};
  const auto second = line.find('"', first + 1);
  if (second == std::string_view::npos) return {};
  return std::string(line.substr(first + 1, second - first - 1));
}

bool LineBeginsWith(std::string_view line, std::string_view key) {
  return LineHead(line, static_cast<int>(key.size())) == key;
}
