// The one way a number is read from the command line.
#include "match/option_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(OptionNumber, DigitsOnlyWithinTheRange) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"8", 8},      {"1000", 1000}, {"0040", 40},  // leading zeros within the digits
      {"7", {}},     {"1001", {}},   {"", {}},
      {"+12", {}},   {"-12", {}},    {" 12", {}},
      {"12 ", {}},   {"0x10", {}},   {"1e3", {}},
      {"12abc", {}}, {"00040", {}},  {"99999999999999999999", {}},  // no overflow into the range
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(ReadOptionNumber(text, 8, 1000), number) << "'" << text << "'";
  }
}

}  // namespace
