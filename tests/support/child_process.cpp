/*
 * Reads a forked child's report to end of file before waiting for it, since a child blocked on a
 * full pipe would never exit.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

bool ChildRun::Exited() const {
  return WIFEXITED(waitStatus);
}
int ChildRun::ExitStatus() const {
  return WEXITSTATUS(waitStatus);
}
int ChildRun::Signal() const {
  return WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
}

ChildRun RunInChild(const std::function<std::string()>& body) {
  int report[2];
  if (pipe(report) != 0) std::abort();
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    close(report[0]);
    const std::string words = body();
    (void)!write(report[1], words.data(), words.size());
    // Skips the exit handlers and unflushed stdio buffers copied from the parent.
    _exit(0);
  }
  // Left open here, this end would keep the read loop from ever seeing end of file.
  close(report[1]);
  ChildRun run;
  char chunk[256];
  for (ssize_t got; (got = read(report[0], chunk, sizeof chunk)) > 0;) {
    run.report.append(chunk, static_cast<std::size_t>(got));
  }
  close(report[0]);
  while (waitpid(child, &run.waitStatus, 0) < 0) {
  }
  return run;
}
