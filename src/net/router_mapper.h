// The host's mapping of its match port on the router, in the background of
// the menu. The libraries block for a second or two, so a child process of
// its own asks the router and holds the mapping: it writes one line on a
// pipe when it knows (the descriptor the program's waits watch), renews the
// lease at half its time, and removes the mapping as soon as its other
// pipe reaches its end, which happens when the host lets go of it (DOSBox
// ended) and when the host's process ends in any way at all, SIGKILL too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/background_work.h"
#include "net/router_outcome.h"

class RouterMapper : public BackgroundWork {
 public:
  RouterMapper() = default;
  ~RouterMapper() override;
  RouterMapper(const RouterMapper&) = delete;
  RouterMapper& operator=(const RouterMapper&) = delete;

  // Starts the child for `port`; without the libraries, or when no child
  // can be made, the outcome is Off at once.
  void Start(int port);

  // Lets go of the mapping: the child removes it and ends. Waits up to
  // `patience` for that, so that a test, or a user's next command, finds
  // the router as it was.
  void Finish(int patienceMs = 1000);

  // Waits up to `ms` for the child's line, when it has not come yet.
  void Settle(int ms);

  const RouterOutcome& Outcome() const { return outcome_; }
  pid_t Child() const { return child_; }

  void Watch(std::vector<BackgroundWatch>& watches) override;
  std::optional<std::int64_t> Deadline() override { return std::nullopt; }
  // Reads the child's line: true when the outcome changed (the panel's head).
  bool Serve(std::int64_t nowMs) override;

 private:
  RouterOutcome outcome_;
  std::string partial_;
  pid_t child_ = -1;
  int report_ = -1;   // the child's line comes here
  int control_ = -1;  // its end is the child's signal to let go
};
