// How a number is read from the command line (--port, the port of --join,
// --width): one way for every option, so that a form one option takes is
// never refused by another.
#pragma once

#include <optional>
#include <string_view>

// The number `text` is, when it is only decimal digits (no sign, no blank,
// no base prefix), no more of them than `highest` has, and within
// `lowest`..`highest`; none otherwise. The cap on the digits keeps a run of
// leading zeros from passing for a number, and any length from overflowing.
std::optional<int> ReadOptionNumber(std::string_view text, int lowest, int highest);
