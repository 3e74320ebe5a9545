// The program's entry: start-up from the game's files, the main menu's key
// loop, and its two ways out (ESC quits, F10 or a typed D launches).
//
// Every way the program ends, normal or not, comes back to RunFstarter as a
// ProgramEnd or RuntimeError exception, so the console device always restores
// the terminal before the status is returned.
#pragma once

// Runs the whole program on the attached console device in the current
// directory; returns the exit status.
int RunFstarter();

// The parts of RunFstarter, for tests.
void StartUp();
void MainMenuLoop();  // returns when LastKey is 27 or 68
void ApplyItemRule(int key);
