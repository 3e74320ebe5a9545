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

#include <functional>
#include <string>
#include <string_view>

// What a network match's lobby shows in the menu, asked anew at each draw:
// the side panel's heading (the role and the lobby's lines, one a line), and
// whether the settings are the host's, when the keys that change a match
// setting, and F2, do nothing. While the menu waits for a key, work in the
// background (console/background_work.h) that changed what it shows makes it
// draw the values again; LastKey stays as it was.
struct MenuLobbyView {
  std::function<std::string()> heading;
  std::function<bool()> settingsFromHost;
};

// Returns when LastKey is 27 or 68. `role` heads the side panel
// (DrawValues), as start-up drew it.
void MainMenuLoop(std::string_view role = {});
void MainMenuLoop(const MenuLobbyView& lobby);

// The option rule of the current item for Left, Right, Space or Enter.
void ApplyItemRule(int key);
