// The last word on the exit status: whether what the program printed
// reached standard output.
#pragma once

// As a wrong command line: the run did not do what it was asked.
inline constexpr int kWriteErrorStatus = 2;

// The status to exit with once standard output is closed. A run that would
// end with 0 but whose output did not all get out (a full disk, a closed
// stream) ends with status 2 and one line on standard error, "fstarter:
// write error: No space left on device", as the GNU tools say it: a script
// must not take a listing it never got for a good one. A pipe whose reader
// has gone (`| head -1`) ends it quietly with 128 + SIGPIPE, as the pipe
// ends a tool that does not ignore SIGPIPE. A run that already fails keeps
// its own status and line, which say more.
int ExitStatusAfterOutput(int status);
