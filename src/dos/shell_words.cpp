#include "dos/shell_words.h"

namespace {

// Characters no POSIX shell treats specially anywhere in a word. A word
// that begins with ~ or holds #, =, *, ?, [, $, a blank or a quote is
// quoted, however harmless it would be where it stands.
bool PlainInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,-./:@_").find(c) != std::string_view::npos;
}

}  // namespace

std::string ShellQuoted(std::string_view word) {
  bool plain = !word.empty();
  for (const char c : word) plain = plain && PlainInShell(c);
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += ShellQuoted(word);
  }
  return line;
}
