#include "maps/map_facts.h"

std::string GroupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  const std::string digits = std::to_string(negative ? -static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value));
  // Built left to right, a comma before each group of three from the right.
  std::string grouped;
  if (negative) grouped.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string Counted(std::int64_t count, const char* singular, const char* plural) {
  return GroupedNumber(count) + " " + (count == 1 ? singular : plural);
}
