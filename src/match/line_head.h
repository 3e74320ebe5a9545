// The head of a text, as the DOS program cuts one: the configuration lines
// are recognised by their beginnings, and the line editor's Backspace keeps
// all but the last character. It stands in match/, the lowest layer both the
// configuration files and the screens reach, so that neither reaches the other.
#pragma once

#include <string>
#include <string_view>

// The first n characters of a text; the whole text when n is at least its
// length, the empty text for n of 0 or below.
std::string LineHead(std::string_view text, int n);
