// The line routines every reader and writer of configuration lines uses.
//
// A configuration line is recognised by its beginning alone: the key at the
// first character, compared character for character with letter case
// distinguished. Its value is the text between its first and second
// double-quote characters.
#pragma once

#include <string>
#include <string_view>

// The text strictly between the first and the second double quote; empty
// when the line has fewer than two.
std::string QuotedValue(std::string_view line);

// True when LineHead(line, length of key) equals the key.
bool LineBeginsWith(std::string_view line, std::string_view key);
