// Words separated by blanks, as DOS splits a command tail into a program's
// arguments and as the option table writes its lists of names: runs of
// blanks are one separator, and no word is empty. No quoting: a DOS command
// tail has none.
#pragma once

#include <string_view>
#include <vector>

std::vector<std::string_view> BlankSeparated(std::string_view text);
