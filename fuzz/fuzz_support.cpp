/*
 * Gives a fuzz target one scratch directory per process, whole-file access by relative name and a
 * check that aborts; the directory must be entered before files are written.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

void EnterFuzzDirectory() {
  static bool entered = false;
  if (entered) return;
  char pattern[] = "/tmp/fstarter-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
  entered = true;
}

void WriteFuzzFile(const std::string& name, std::string_view bytes) {
  // Truncated, so a shorter input keeps no tail of the one before.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFuzzFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void FuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}
