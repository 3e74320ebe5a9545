// A scratch directory that a test runs in: made fresh, entered, and removed
// with everything in it when the test ends. Also resets the program's state
// and captures the standard streams, and points XDG_STATE_HOME at a scratch
// folder of its own beside it, so that the record of the last match that
// every F10 writes never reaches a real home; the old value comes back after.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/seams.h"

class TempGameDir {
 public:
  TempGameDir();
  ~TempGameDir();
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;

  const std::string& Path() const { return path_; }
  // XDG_STATE_HOME while the directory lives: made fresh, removed after.
  const std::string& StateHome() const { return stateHome_; }
  void WriteFile(const std::string& name, std::string_view bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void MakeDirectory(const std::string& name) const;

  CapturedStreams streams;

 private:
  std::string path_;
  std::string stateHome_;
  std::string previousDirectory_;
  std::optional<std::string> previousStateHome_;
};

// A duke3d.cfg for tests: a name line, ten macro lines and some others.
std::string SampleGameConfig(std::string_view name = "Tester");
