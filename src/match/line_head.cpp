/*
 * Cuts a text to its first n characters, clamping at both ends.
 */
#include "match/line_head.h"

std::string LineHead(std::string_view text, int n) {
  // Cast to size_t, a negative n would turn huge and keep everything.
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}
