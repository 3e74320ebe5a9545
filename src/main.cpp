// fstarter: sets up a multiplayer match of Duke Nukem 3D and starts the
// game's multiplayer launcher. Run it in the game's directory.
#include "app/run_fstarter.h"
#include "terminal/run_on_terminal.h"

int main() {
  return RunOnTerminal(RunFstarter);
}
