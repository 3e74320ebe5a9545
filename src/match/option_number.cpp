/*
 * Accepts an option's number by three tests in turn: length, digits, range.
 */
#include "match/option_number.h"

#include <string>

std::optional<int> ReadOptionNumber(std::string_view text, int lowest, int highest) {
  // With a highest of 65535, "000080" is refused here for its six characters, before any
  // arithmetic.
  if (text.empty() || text.size() > std::to_string(highest).size()) return std::nullopt;
  long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < lowest || number > highest) return std::nullopt;
  return static_cast<int>(number);
}
