// The trace: a file of timestamped lines saying what the program decided
// (the files it read and wrote, the programs it ran and their arguments),
// for a maintainer, or a player filing a bug, to see afterwards what
// happened. Off unless FSTARTER_LOG or --log names the file; never the
// terminal, which belongs to the screen.
#pragma once

#include <string>

// Opens `path` for the trace: appended to, created with the permissions
// 0600 when missing; a symbolic link, a terminal or anything but a regular
// file is refused. "" on success, else what is wrong ("Too many levels of
// symbolic links"). An open trace is closed first.
std::string OpenTraceLog(const std::string& path);

// Ends the trace; later TraceLog calls write nothing.
void CloseTraceLog();

// Whether a trace is open: a caller that must build costly arguments asks
// first.
bool TraceOn();

// One line of the trace, formatted as printf does, after the time (UTC, to
// the millisecond) and the process's id. Every byte that is not printable
// ASCII, a control byte from a file name or a configuration line included,
// is written as \xNN, so a line from outside input stays one line and never
// reaches a terminal that shows the file as a command. Nothing when off.
void TraceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
