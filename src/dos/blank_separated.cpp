/*
 * Collects the pieces between blanks as views into the caller's characters, which must outlive the
 * result; nothing is copied.
 */
#include "dos/blank_separated.h"

#include <algorithm>

std::vector<std::string_view> BlankSeparated(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}
