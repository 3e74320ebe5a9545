// The main screen: the double-lined box of match options (DrawMainScreen)
// and the values of the match settings inside it (DrawValues). Both draw
// only through WriteAt; neither clears anything beyond what it writes.
#pragma once

// The frame of columns 18..62, rows 1..24, with title and key legend.
void DrawMainScreen();

// Every value of the match settings, the current item highlighted.
void DrawValues();
