/*
 * Folds byte by byte with plain range tests, so the C locale has no say, and builds the string
 * forms and the name comparison on that.
 */
#include "dos/dos_letter_case.h"

namespace {
std::string EachByte(std::string_view text, char (*fold)(char)) {
  std::string folded(text);
  for (char& c : folded) c = fold(c);
  return folded;
}
}  // namespace

char DosUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char DosLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string DosUpperCased(std::string_view text) {
  return EachByte(text, DosUpper);
}

std::string DosLowerCased(std::string_view text) {
  return EachByte(text, DosLower);
}

bool SameDosName(std::string_view a, std::string_view b) {
  // Folding never changes a length, so names of unequal size cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  }
  return true;
}
