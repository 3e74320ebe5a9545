// The line routines every reader and writer of configuration lines uses.
//
// A configuration line is recognised by its beginning alone: the key at the
// first character, compared character for character with letter case
// distinguished. Its value is the text between its first and second
// double-quote characters.
#pragma once

#include <string>
#include <string_view>

// The first n characters of a text; the whole text when n is at least its
// length, the empty text for n of 0 or below.
std::string LineHead(std::string_view text, int n);

// The text strictly between the first and the second double quote; empty
// when the line has fewer than two.
std::string QuotedValue(std::string_view line);

// True when LineHead(line, length of key) equals the key.
bool LineBeginsWith(std::string_view line, std::string_view key);
