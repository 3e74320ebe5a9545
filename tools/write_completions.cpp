// Writes fstarter's shell completions, made from the option table it is
// linked with, into a directory of the build tree:
//   write_completions DIR  ->  DIR/bash/fstarter, DIR/zsh/_fstarter,
//                              DIR/fish/fstarter.fish
// Run by the build, so the installed completions offer exactly the options
// of the program installed beside them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/option_table.h"
#include "completions/bash_completion.h"
#include "completions/fish_completion.h"
#include "completions/zsh_completion.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "write_completions: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_completions DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const auto table = OptionTable();
  const bool written = Write(dir / "bash" / "fstarter", BashCompletion(table)) &&
                       Write(dir / "zsh" / "_fstarter", ZshCompletion(table)) &&
                       Write(dir / "fish" / "fstarter.fish", FishCompletion(table));
  return written ? 0 : 1;
}
