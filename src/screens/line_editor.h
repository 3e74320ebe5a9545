// The line editor for text fields: the player's name on the main screen and
// one combat macro on the macro screen. It always starts from an empty text;
// what is typed replaces the old value when Enter is pressed, an empty entry
// becomes a fixed default, and there is no way to cancel.
//
// Draws: nothing until the first key (the caller blanks the field); after
// every key read, the field's blank and then the text typed so far, white
// on black.
// Reads: keys until Enter. An extended key (a 0 and its scan code) types
// nothing, though its scan code shares a code with a character (Up, 72, is
// an H).
// Leaves: LastKey 13; every code read passes through it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct EditFieldVariant {
  std::size_t limit;     // longest text accepted from the keyboard
  std::size_t capacity;  // capacity of the working text
  int column;
  int row;
  std::size_t blankWidth;  // spaces written before the text on every redraw
  std::string_view defaultText;
};

// The loop shared by both variants; returns the text to store (never empty).
std::string EditField(const EditFieldVariant& variant);

// Retypes PlayerName on the name line (kNameColumn, 21).
void EditPlayerName();

// Retypes CombatMacro[k] at (26, row).
void EditMacro(int k, int row);

// Whether the editor takes the typed code as a character of the text.
bool EditorAcceptsCharacter(int code);
