// The launch: rewrites the configuration files, runs the game's multiplayer
// launcher and ends the program. It never returns to the menu.
#pragma once

[[noreturn]] void LaunchGame();
