// One way back to the state of a fresh program start, for tests: the global
// records (MatchSettings, MapList, the console, the screen memory, the side
// panel) and, through each layer's seams.h, every test hook and cache.
#pragma once

void ResetProgramState();
