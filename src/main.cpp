// fstarter: sets up a multiplayer match of Duke Nukem 3D and starts the
// game's multiplayer launcher. Run it in the game's directory.
#include "menu/main_menu.h"
#include "platform/terminal_device.h"

int main() {
  return RunOnTerminal(RunFstarter);
}
