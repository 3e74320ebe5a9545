#include "launch/launch_game.h"

#include "platform/failure.h"

void LaunchGame() {
  throw ProgramEnd{0};
}
