// fstarter: sets up a multiplayer match of Duke Nukem 3D and starts the
// game's multiplayer launcher. Run it in the game's directory.
#include "app/options.h"
#include "app/run_fstarter.h"
#include "terminal/run_on_terminal.h"

int main(int argc, char* argv[]) {
  // The command line first: --help, --version and a wrong option need no
  // terminal, and leave the directory as it is.
  if (const auto status = ApplyCommandLine(ParseCommandLine(argc, argv))) return *status;
  return RunOnTerminal(RunFstarter);
}
