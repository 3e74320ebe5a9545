// The main menu: the keys of the main screen and the rules that change the
// match options.
//
// Draws: the values (DrawValues) after every extended key, Space and Enter;
// a typed character draws nothing. F1 and F2 clear the screen, run the macro
// editor or the map picker, then clear and draw the main screen again.
// Reads: keys until ESC or F10 (a typed D, which shares its code, too); on
// the name item, Left, Right, Space and Enter run the line editor.
// Leaves: LastKey 27 (quit) or 68 (launch).
#pragma once

#include <string_view>

// Returns when LastKey is 27 or 68. `role` heads the side panel
// (DrawValues), as start-up drew it.
void MainMenuLoop(std::string_view role = {});

// The option rule of the current item for Left, Right, Space or Enter.
void ApplyItemRule(int key);
