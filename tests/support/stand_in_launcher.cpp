/*
 * Shows a test both sides of a launch: a shell script in the launcher's place logs how it was
 * called, and a scripted key source notes when the terminal is given up and taken back. Faults are
 * held in a list until a launch key is read, and only then passed to InjectFault.
 */
#include "support/stand_in_launcher.h"

#include "console/key_codes.h"
#include "dos/seams.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

// Symbolic links are resolved, so the result can be compared with the line that pwd -P writes to
// the log.
std::string CanonicalPath(const TempGameDir& dir) {
  return std::filesystem::canonical(dir.Path()).string();
}

void WriteStandInLauncher(const TempGameDir& dir, const std::string& name, int exitCode,
                          mode_t mode) {
  dir.WriteFile(name,
                "#!/bin/sh\n"
                "{ pwd -P; for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done; } > " +
                    std::string(kLauncherLog) + "\nexit " + std::to_string(exitCode) + "\n");
  // Unlike the mode at a file's creation, chmod is not narrowed by the umask, so the script gets
  // exactly the mode asked for.
  chmod((dir.Path() + "/" + name).c_str(), mode);
}

std::vector<std::string> LauncherRecord(const TempGameDir& dir) {
  std::vector<std::string> lines;
  if (!dir.Exists(std::string(kLauncherLog))) return lines;
  std::istringstream log(dir.ReadFile(std::string(kLauncherLog)));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::string SampleLauncherConfig() {
  return "[Commit]\r\n"
         "COMMTYPE = 1\r\n"
         "VECTOR = 0x65\r\n"
         "NUMPLAYERS = 2\r\n"
         "PAUSE = 0\r\n"
         "\r\n"
         "[Modem]\r\n"
         "INITSTRING = \"ATZ\"\r\n";
}

void LaunchWatchingKeys::FailOnLaunch(FileOp op, int err, int skip) {
  faults_.push_back({op, err, skip});
}

KeyPress LaunchWatchingKeys::ReadKeyPress(const ScreenMemoryRecord& screen) {
  const KeyPress key = ScriptedKeys::ReadKeyPress(screen);
  if (key == KeyPress::Extended(key_code::kF10) || key == KeyPress::Character('D')) {
    for (const Fault& fault : faults_) InjectFault(fault.op, fault.err, fault.skip);
    // Emptied so that a second launch key does not arm the same faults again.
    faults_.clear();
  }
  return key;
}

void LaunchWatchingKeys::Suspend() {
  // Noted before the check runs, so atSuspend already finds its own entry in events.
  events.push_back("suspend");
  if (atSuspend) atSuspend();
}

void LaunchWatchingKeys::Resume() {
  events.push_back("resume");
  if (atResume) atResume();
}
