// Words as a POSIX shell reads them back: a line that a user can paste into
// a shell to start the same program with the same arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The word itself when no character in it means anything to a shell, else
// the word in single quotes (a single quote in it written '\'').
std::string ShellQuoted(std::string_view word);

// The words, each quoted so, with one blank between them.
std::string ShellLine(const std::vector<std::string>& words);
