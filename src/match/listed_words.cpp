/*
 * Joins words into one phrase, choosing the separator before each word by its position.
 */
#include "match/listed_words.h"

std::string Listed(std::span<const std::string_view> words, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " " + std::string(last) + " " : ", ";
    text += words[i];
  }
  return text;
}
