/*
 * Moves the whole process into a scratch game directory for the life of one object and moves it
 * back afterwards. The constructor makes both folders, switches XDG_STATE_HOME and the working
 * directory to them, and then resets the program's state and starts the capture. The environment,
 * the working directory and the global records are shared by the process, so lifetimes that
 * overlap would disturb each other.
 */
#include "support/temp_game_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/console_device.h"
#include "support/program_state.h"

TempGameDir::TempGameDir() {
  // mkdtemp writes the chosen name over the six X in place, which is why the pattern is a string
  // that can be changed.
  std::string pattern = (std::filesystem::temp_directory_path() / "fstarter-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::string statePattern =
      (std::filesystem::temp_directory_path() / "fstarter-state-XXXXXX").string();
  if (mkdtemp(statePattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  stateHome_ = statePattern;
  if (const char* old = std::getenv("XDG_STATE_HOME")) previousStateHome_ = old;
  setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
  previousDirectory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
  ResetProgramState();
  AttachConsoleDevice(nullptr);
  CaptureStandardStreams(&streams);
}

TempGameDir::~TempGameDir() {
  // The capture points at a member of this object, so it has to end before the object is gone.
  CaptureStandardStreams(nullptr);
  AttachConsoleDevice(nullptr);
  ResetProgramState();
  // Errors are collected and passed over, so a failed step neither throws from the destructor nor
  // stops the steps after it.
  std::error_code ignored;
  std::filesystem::current_path(previousDirectory_, ignored);
  // A test may have taken rights away from the folder, and without the owner's write and search
  // rights its entries could not be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
  std::filesystem::permissions(stateHome_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(stateHome_, ignored);
  if (previousStateHome_) {
    setenv("XDG_STATE_HOME", previousStateHome_->c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

void TempGameDir::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempGameDir::ReadFile(const std::string& name) const {
  // A file that cannot be opened reads as empty; Exists tells a missing file from an empty one.
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool TempGameDir::Exists(const std::string& name) const {
  struct stat info {};
  // lstat does not follow links, so a symbolic link counts as existing even when its target does
  // not.
  return lstat((path_ + "/" + name).c_str(), &info) == 0;
}

void TempGameDir::MakeDirectory(const std::string& name) const {
  std::filesystem::create_directories(path_ + "/" + name);
}

std::string SampleGameConfig(std::string_view name) {
  std::string cfg =
      "[Setup]\r\n"
      "SetupVersion = \"1.3\"\r\n"
      "\r\n"
      "[Comm Setup]\r\n"
      "ComPort = 2\r\n"
      "NumberPlayers = 2\r\n"
      "PlayerName = \"" +
      std::string(name) + "\"\r\n";
  // Keys count from 0 and texts from 1: CommbatMacro#0 holds "Macro 1" and CommbatMacro#9 holds
  // "Macro 10".
  for (int d = 0; d <= 9; ++d) {
    cfg += "CommbatMacro#" + std::to_string(d) + " = \"Macro " + std::to_string(d + 1) + "\"\r\n";
  }
  cfg += "PhoneNumber = \"\"\r\n";
  return cfg;
}
