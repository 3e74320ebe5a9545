// How DOS folds the letters of a name: only the ASCII letters a to z; every
// other byte, those above 127 included, is a character as it stands.
//
// Apart from the names' other rules (dos/dos_names.h, which includes this),
// so that the entry look-up can compare names the way DOS does without
// reaching back into the look-up that calls it.
#pragma once

#include <string>
#include <string_view>

// The letter in capitals; every other byte as it is.
char DosUpper(char c);
std::string DosUpperCased(std::string_view text);
// The same in small letters.
char DosLower(char c);
std::string DosLowerCased(std::string_view text);

// Whether `a` and `b` are the same name to DOS: equal regardless of case.
bool SameDosName(std::string_view a, std::string_view b);
