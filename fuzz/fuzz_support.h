// Shared set-up of the fuzz targets: each runs in its own scratch directory,
// where the input is written as the file under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Enters a scratch directory made on the first call (kept for the run).
void EnterFuzzDirectory();

// Writes `bytes` to `name` in the current directory.
void WriteFuzzFile(const std::string& name, std::string_view bytes);

// Reads a whole file of the current directory.
std::string ReadFuzzFile(const std::string& name);

// Fails the run (libFuzzer reports it as a crash) when `holds` is false.
void FuzzCheck(bool holds, const char* what);
