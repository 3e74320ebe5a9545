// Standard output and standard error. Standard output carries only the
// runtime error line and the text of the commands that print (--help,
// --list-maps, a dry run, ...); standard error one line of words beside it.
// Standard error that cannot be written loses its text and nothing else;
// standard output that cannot be written (a full disk, a closed stream, a
// pipe whose reader is gone) is remembered, so that the program does not end
// as if it had said what it was asked to. Tests can capture both instead of
// letting them reach the process's streams (dos/seams.h).
#pragma once

#include <string>
#include <string_view>

// At start: a standard stream that is closed gets /dev/null, so that the
// next file the program opens cannot take its descriptor. Standard output
// closed that way counts as failing (EBADF) from its first write.
void GuardStandardStreams();

void WriteStandardOutput(std::string_view text);

// Whether standard output is a terminal (a listing is then aligned for the
// eye, else tab-separated for a program); never while a test captures it.
bool StandardOutputIsTerminal();
void WriteStandardError(std::string_view text);

// What a stream that is a terminal gets instead of `text`: the text as the
// terminal is to show it (main.cpp gives console/shown_name.h's rule, which
// this layer cannot know), so that no control byte of a path or a value in
// a message reaches the terminal. A stream that is no terminal gets the
// bytes as they stand (a dry run's lines stay byte-exact in a pipe). None
// until one is given.
using TerminalTextFilter = std::string (*)(std::string_view text);
void FilterTextForTerminals(TerminalTextFilter filter);

// At the end: closes standard output and returns the errno of its first
// failed write or of the close, or 0 when all it was given reached it. After
// a failure nothing more is written to it.
int CloseStandardOutput();
