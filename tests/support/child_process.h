// Runs a piece of a test in a forked child, where it may change what the
// test process must keep (signal dispositions, resource limits, standard
// streams) or end it. The child's words come back through a pipe.
#pragma once

#include <functional>
#include <string>

struct ChildRun {
  int waitStatus = 0;  // as waitpid gives it
  std::string report;  // what the body returned
  bool Exited() const;
  int ExitStatus() const;  // when Exited()
  int Signal() const;      // the signal that ended it, 0 when it exited
};

// Forks; the child runs `body`, writes what it returns to the pipe and exits
// with status 0 (a body may _exit with a status of its own instead). The
// parent reads the report and waits for the child.
ChildRun RunInChild(const std::function<std::string()>& body);
