// Standard output and standard error. Standard output carries only the
// runtime error line; standard error one line of words beside it. A stream
// that cannot be written (a pipe whose reader is gone) loses its text and
// nothing else. Tests can capture both instead of letting them reach the
// process's streams.
#pragma once

#include <string>
#include <string_view>

void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);

struct CapturedStreams {
  std::string output;
  std::string error;
};

// While set, both streams are appended here instead of written out.
void CaptureStandardStreams(CapturedStreams* capture);
