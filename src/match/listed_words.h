// A list in words, as the messages name several things: "A", "A or B",
// "A, B or C" (and with "and" as well).
#pragma once

#include <span>
#include <string>
#include <string_view>

// `words` separated by ", ", the last two by " `last` ".
std::string Listed(std::span<const std::string_view> words, std::string_view last);
