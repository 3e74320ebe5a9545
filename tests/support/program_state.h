// One way back to the state of a fresh program start, for tests: every
// global record, the console, the screen memory and the fault injection seam.
#pragma once

void ResetProgramState();
