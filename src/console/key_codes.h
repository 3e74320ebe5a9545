// The key codes the system reads, and the PC text colours it draws in.
//
// A typed character arrives as its code; an extended key as 0 followed by
// its scan code. The scan codes equal the codes of some characters (F1 is
// ';', Up is 'H'); each screen says whether it tells them apart.
#pragma once

namespace key_code {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kDoubleQuote = 34;
// Scan codes, read after a 0.
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF10 = 68;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
}  // namespace key_code

namespace pc_colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kMagenta = 5;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kWhite = 15;
}  // namespace pc_colour
